#include "recordview/weak_spots_view.h"

#include "drills/review/stamp_card.h"
#include "platform/forms/plain_text.h"
#include "recordview/look.h"
#include "recordview/practice_sheet.h"
#include "recordview/record_text.h"
#include "windows/windows.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>

namespace recordview {

using namespace forms;
using learning::Table;

namespace {

constexpr const char* TimesTableTitle = "九九";
// A fact timed in ふくしゅう: answered fast, or not yet.
constexpr const char* FastMark = "◎";
constexpr const char* LearningMark = "△";

// The table: cells of one hue, from light (rarely missed) to dark (the worst shown), so it
// reads in black and white and for colour-blind eyes; misses and tries are written in each cell.
constexpr int CellLeft = 240, CellTop = 1140, CellWidth = 440, CellHeight = 300;
constexpr int AsideLeft = CellLeft + WeakSpotsView::CellsAcross * CellWidth + 160;
constexpr int AsideWidth = 9360 - AsideLeft;
constexpr Color Untried = White;
constexpr Color HeaderBack = 0x00E0E0E0;
constexpr int Light[3] = {0xDE, 0xEB, 0xF7}; // red, green, blue
constexpr int Dark[3] = {0x08, 0x30, 0x6B};
constexpr int MostMissedHeight = 1620;

// A colour's relative luminance, as contrast is measured for the web's accessibility rules.
double luminance(Color c) {
    const auto channel = [](int v) {
        const double x = v / 255.0;
        return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(int(c & 0xFF)) + 0.7152 * channel(int(c >> 8 & 0xFF)) +
           0.0722 * channel(int(c >> 16 & 0xFF));
}

} // namespace

Color ShadeOf(double weight) {
    weight = std::clamp(weight, 0.0, 1.0);
    int rgb[3];
    for (int i = 0; i < 3; ++i)
        rgb[i] = int(std::lround(Light[i] + (Dark[i] - Light[i]) * weight));
    return Color(rgb[0]) | Color(rgb[1]) << 8 | Color(rgb[2]) << 16;
}

double Contrast(Color a, Color b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Color WritingOn(Color back) {
    return Contrast(Black, back) >= Contrast(White, back) ? Black : White;
}

std::string CellCaption(const learning::Cell& c) {
    return c.Tries == 0 ? std::string() : std::to_string(c.Missed) + "/" + std::to_string(c.Tries);
}

namespace {

// Tries and misses as a cell's description says them: "10かい 3かい まちがい".
std::string triesText(int tries, int missed) {
    return std::to_string(tries) + "かい " + std::to_string(missed) + "かい まちがい";
}

// A typed answer as the lists show it.
std::string typedText(const learning::Problem& p) {
    return p.Typed.empty() || p.Mark == learning::Verdict::Empty ? std::string("（なし）")
                                                                 : p.Typed;
}

// A line of a cell's tries: when, who, the problem, what was typed, right or not.
std::string tryLine(const learning::Try& t, bool withName) {
    std::string line = shortTime(t.When) + "  ";
    if (withName) line += shownName(t.Name) + "  ";
    line += t.Of.Key + "  " + typedText(t.Of) + "  ";
    line += t.Of.Mark == learning::Verdict::Right ? "○" : "×（こたえ " + t.Of.Answer + "）";
    return line;
}

LabelProps hidden(LabelProps p) {
    p.Visible = false;
    return p;
}

} // namespace

WeakSpotsView::WeakSpotsView(Form* owner, Host& host) : owner_(owner), host_(host) {
    periodCaption.layout(hidden({.Caption = "いつ",
                                 .At = {240, 720, 480, 300},
                                 .Font = Gothic(10.5, Bold),
                                 .BackColor = Paper}));
    periodChooser.layout({.At = {720, 660, 1455, 375}, .Font = Gothic(10.5), .Visible = false});
    tableCaption.layout(hidden({.Caption = "ひょう",
                                .At = {2400, 720, 600, 300},
                                .Font = Gothic(10.5, Bold),
                                .BackColor = Paper}));
    tableChooser.layout({.At = {3000, 660, 1455, 375}, .Font = Gothic(10.5), .Visible = false});
    practiceButton.layout({.Caption = "れんしゅうプリント",
                           .At = {7200, 660, 2160, 375},
                           .Font = Gothic(9, Bold),
                           .BackColor = ButtonBlue,
                           .Graphical = true,
                           .Visible = false});
    cardButton.layout({.Caption = "がんばりカード",
                       .At = {4680, 660, 2280, 375},
                       .Font = Gothic(9, Bold),
                       .BackColor = ButtonBlue,
                       .Graphical = true,
                       .Visible = false});
    for (int row = 0; row < CellsAcross; ++row)
        for (int column = 0; column < CellsAcross; ++column) {
            const bool side = row == 0 || column == 0;
            cells.add(row * CellsAcross + column,
                      hidden({.At = {CellLeft + column * CellWidth, CellTop + row * CellHeight,
                                     CellWidth, CellHeight},
                              .Font = Gothic(side ? 9 : 8, side ? Bold : Weight::Regular),
                              .BackColor = side ? HeaderBack : Untried,
                              .ForeColor = Black,
                              .Alignment = Align::Center,
                              .BorderStyle = Border::Single,
                              .TabStop = !side,
                              .Fitting = Fit::Shrink}));
        }
    triesCaption.layout(hidden(
        {.At = {AsideLeft, 1140, AsideWidth, 270}, .Font = Gothic(9, Bold), .BackColor = Paper}));
    triesList.layout({.At = {AsideLeft, 1440, AsideWidth, 1260},
                      .Font = Gothic(9),
                      .Visible = false,
                      .Name = "えらんだ ますの さいきんの こたえ"});
    legendLabel.layout(
        hidden({.At = {AsideLeft, 2760, AsideWidth, 1740}, .Font = Gothic(9), .BackColor = Paper}));
    mostMissedCaption.layout(
        hidden({.Caption = "よく まちがえる もんだい（まちがいの おおい じゅんに " +
                           std::to_string(MostMissedShown) + "こまで）",
                .At = {240, 4560, 6000, 270},
                .Font = Gothic(9, Bold),
                .BackColor = Paper}));
    mostMissedList.layout({.At = {240, 4860, 9120, MostMissedHeight},
                           .Font = Gothic(9),
                           .Visible = false,
                           .Name = "よく まちがえる もんだい"});

    periodChooser.Click = [this] { periodChosen(); };
    tableChooser.Click = [this] { tableChosen(); };
    practiceButton.Click = [this] { practiceClicked(); };
    cardButton.Click = [this] { cardClicked(); };
    cells.Click = [this](int index) { cellClicked(index); };
}

void WeakSpotsView::fill() {
    periodChooser.clear();
    for (const char* period : {"きょう", "こんしゅう", "こんげつ", "ぜんぶ"})
        periodChooser.addItem(period);
    periodChooser.setListIndex(3);
    tableChooser.clear();
    for (const char* table : {TimesTableTitle, "たしざん", "ひきざん"})
        tableChooser.addItem(table);
    tableChooser.setListIndex(0);
}

void WeakSpotsView::setVisible(bool on) {
    for (Control* c : std::initializer_list<Control*>{&periodCaption, &periodChooser, &tableCaption,
                                                      &tableChooser, &practiceButton, &cardButton,
                                                      &triesCaption, &triesList, &mostMissedCaption,
                                                      &mostMissedList, &legendLabel})
        c->setVisible(on);
    if (!on)
        for (auto& [index, cell] : cells)
            cell->setVisible(false);
}

void WeakSpotsView::makeRoom(int twips) {
    mostMissedList.setHeight(MostMissedHeight - twips);
}

learning::Period WeakSpotsView::shownPeriod() const {
    switch (periodChooser.listIndex()) {
    case 0:
        return learning::Period::Today;
    case 1:
        return learning::Period::ThisWeek;
    case 2:
        return learning::Period::ThisMonth;
    default:
        return learning::Period::Everything;
    }
}

Table WeakSpotsView::shownTable() const {
    switch (tableChooser.listIndex()) {
    case 1:
        return Table::Plus;
    case 2:
        return Table::Minus;
    default:
        return Table::Times;
    }
}

void WeakSpotsView::periodChosen() {
    refresh();
}

void WeakSpotsView::tableChosen() {
    showTable();
    showPracticeState();
}

void WeakSpotsView::refresh() {
    // A stamp card is one child's.
    cardButton.setEnabled(host_.shown().Who == learning::Filter::Names::One);
    facts_ = host_.source().facts(host_.shown(), shownPeriod());
    timings_ = learning::review::timingsOf(host_.source().timed(host_.shown(), shownPeriod()));
    // Written sums and differences, read column by column: their one-digit facts count in the
    // tables, their forgotten carries and borrows are listed beside.
    const learning::Filter shown = host_.shown();
    std::vector<learning::Try> worked;
    for (const std::string_view drill :
         {windows::Addition, windows::Subtraction, windows::Elevator}) {
        if (!shown.Window.empty() && shown.Window != drill) continue;
        learning::Filter f = shown;
        f.Window = std::string(drill);
        f.Within = shownPeriod();
        for (learning::Try& t : host_.source().problems(f))
            worked.push_back(std::move(t));
    }
    std::stable_sort(
        worked.begin(), worked.end(),
        [](const learning::Try& x, const learning::Try& y) { return x.When > y.When; });
    written_ = learning::readWritten(worked);
    showTable();
    showMostMissed();
    showPracticeState();
}

void WeakSpotsView::showTable() {
    std::vector<learning::Fact> counted = facts_;
    if (shownTable() != Table::Times)
        counted.insert(counted.end(), written_.ColumnFacts.begin(), written_.ColumnFacts.end());
    const learning::FactTable table = learning::tableOf(shownTable(), counted);
    const std::string sign = table.Of == Table::Times ? "×" : table.Of == Table::Plus ? "＋" : "−";
    const int shown = table.side() + 1; // with the numbers along the sides
    // The darkest shade is the worst fact shown, however rarely the class as a whole misses it.
    double worst = 0;
    for (const learning::Cell& c : table.Cells)
        worst = std::max(worst, learning::missWeight(c));
    for (int row = 0; row < CellsAcross; ++row)
        for (int column = 0; column < CellsAcross; ++column) {
            Label& cell = cells[row * CellsAcross + column];
            cell.setVisible(row < shown && column < shown);
            if (row >= shown || column >= shown) continue;
            if (row == 0 || column == 0) {
                const int n = table.First + (row == 0 ? column : row) - 1;
                cell.setCaption(row == 0 && column == 0 ? sign : std::to_string(n));
                continue;
            }
            const int a = table.First + row - 1, b = table.First + column - 1;
            const learning::Cell& c = table.at(a, b);
            const std::string name = learning::cellName(table.Of, a, b);
            if (c.Tries == 0) {
                cell.setCaption("");
                cell.setBackColor(Untried);
                cell.setDescription(name + " まだ やっていない");
                continue;
            }
            const Color back = ShadeOf(worst > 0 ? learning::missWeight(c) / worst : 0.0);
            const auto timing = timings_.find(name);
            const std::string mark = timing == timings_.end() ? ""
                                     : timing->second.Fast    ? FastMark
                                                              : LearningMark;
            cell.setCaption(mark + CellCaption(c));
            cell.setBackColor(back);
            cell.setForeColor(WritingOn(back));
            cell.setDescription(name + " " + triesText(c.Tries, c.Missed) + timingText(name));
        }
    triesCaption.setCaption("ますを おすと さいきんの こたえが でます");
    triesList.clear();
    showWritten(table.Of);
    legendLabel.setCaption("ますは まちがい/やった かいすう。こいほど よく まちがえる（いちばん "
                           "こいのが この ひょうで いちばん にがて。しろは まだ やっていない）。" +
                           std::string(FastMark) + "は ふくしゅうで はやい（" +
                           std::to_string(learning::review::DefaultFastMs / 1000) +
                           "びょう いない）、" + LearningMark + "は まだ はやくない。" +
                           std::string(table.Of == Table::Times
                                           ? "九九の ドリル（九九、九九 けいさん、ずけい）から。"
                                           : "どの ドリルの 1けたの けいさんも、ひっさんの "
                                             "くらいごとの けいさんも かぞえます。"));
}

void WeakSpotsView::showWritten(Table t) {
    if (t == Table::Times) return;
    const std::vector<std::string>& slips =
        t == Table::Plus ? written_.CarrySlips : written_.BorrowSlips;
    if (slips.empty()) return;
    triesCaption.setCaption("ひっさん: " +
                            std::string(t == Table::Plus ? learning::CarryForgottenName
                                                         : learning::BorrowForgottenName) +
                            " " + std::to_string(slips.size()) + "かい");
    for (size_t i = 0; i < slips.size() && i < size_t(TriesShown); ++i)
        triesList.addItem(slips[i]);
}

std::string WeakSpotsView::timingText(const std::string& factKey) const {
    const auto it = timings_.find(factKey);
    if (it == timings_.end()) return {};
    const learning::review::Timing& t = it->second;
    std::string text = t.Fast ? "、はやい" : "、まだ はやくない";
    if (t.MedianMs >= 0) {
        const int tenths = (t.MedianMs + 50) / 100;
        text += "（まんなか " + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) +
                "びょう）";
    }
    return text;
}

void WeakSpotsView::cellClicked(int index) {
    const int row = index / CellsAcross, column = index % CellsAcross;
    if (row == 0 || column == 0) return;
    const Table t = shownTable();
    const int first = t == Table::Times ? 1 : 0;
    const int a = first + row - 1, b = first + column - 1;
    const learning::FactTable table = learning::tableOf(t, facts_);
    const learning::Cell& c = table.at(a, b);
    const learning::Filter shown = host_.shown();
    const std::vector<learning::Try> tries = host_.source().tries(
        shown, shownPeriod(), learning::cellKeys(t, a, b), learning::cellWindows(t), TriesShown);
    triesCaption.setCaption(learning::cellName(t, a, b) + "  " + triesText(c.Tries, c.Missed) +
                            timingText(learning::cellName(t, a, b)));
    triesList.clear();
    const bool everyone = shown.Who == learning::Filter::Names::Everyone;
    for (const learning::Try& each : tries)
        triesList.addItem(tryLine(each, everyone));
    if (tries.empty()) triesList.addItem("まだ やっていません");
}

void WeakSpotsView::showMostMissed() {
    // The worst problems over every drill, the most misses first, with their last answers.
    std::vector<std::string> drills;
    for (const learning::Fact& f : facts_)
        if (f.Missed > 0 && std::find(drills.begin(), drills.end(), f.Window) == drills.end())
            drills.push_back(f.Window);
    std::vector<learning::Fact> worst;
    for (const std::string& w : drills)
        for (learning::Fact& f : learning::mostMissed(facts_, w, MostMissedShown))
            worst.push_back(std::move(f));
    std::stable_sort(worst.begin(), worst.end(),
                     [this](const learning::Fact& x, const learning::Fact& y) {
                         if (x.Missed != y.Missed) return x.Missed > y.Missed;
                         // As many misses in fewer tries is worse.
                         if (x.Tries != y.Tries) return x.Tries < y.Tries;
                         return host_.placeOf(x.Window) < host_.placeOf(y.Window);
                     });
    if (worst.size() > size_t(MostMissedShown)) worst.resize(size_t(MostMissedShown));
    // The last three answers of each, in any of its forms: a read per problem through the
    // key's index, which stays small however many children and days the record holds.
    const learning::Filter shown = host_.shown();
    mostMissedList.clear();
    for (const learning::Fact& f : worst) {
        std::string line =
            host_.titleOf(f.Window) + "  " + f.Key + "  " + triesText(f.Tries, f.Missed);
        const std::vector<learning::Try> last =
            host_.source().tries(shown, shownPeriod(), learning::formsOfKey(f.Key), {f.Window}, 3);
        if (!last.empty()) {
            line += "  さいきんの こたえ:";
            for (const learning::Try& t : last)
                line += " " + typedText(t.Of) + (t.Of.Mark == learning::Verdict::Right ? "○" : "×");
        }
        mostMissedList.addItem(line);
    }
    if (worst.empty()) mostMissedList.addItem("まちがえた もんだいは ありません");
}

learning::PracticeOf WeakSpotsView::practiceKind() const {
    if (!host_.shown().Window.empty()) return learning::PracticeOf::TheDrill;
    switch (shownTable()) {
    case Table::Plus:
        return learning::PracticeOf::Sums;
    case Table::Minus:
        return learning::PracticeOf::Differences;
    default:
        return learning::PracticeOf::TimesTable;
    }
}

std::string WeakSpotsView::practiceTitle() const {
    const std::string w = host_.shown().Window;
    if (!w.empty()) return host_.titleOf(w);
    switch (shownTable()) {
    case Table::Plus:
        return "たしざん";
    case Table::Minus:
        return "ひきざん";
    default:
        return TimesTableTitle;
    }
}

std::vector<learning::Fact> WeakSpotsView::practiceFactsShown() const {
    std::vector<learning::Fact> facts = facts_;
    const learning::PracticeOf kind = practiceKind();
    if (kind == learning::PracticeOf::Sums || kind == learning::PracticeOf::Differences)
        facts.insert(facts.end(), written_.ColumnFacts.begin(), written_.ColumnFacts.end());
    return facts;
}

void WeakSpotsView::showPracticeState() {
    const std::string w = host_.shown().Window;
    const learning::PracticeOf kind = practiceKind();
    bool missed = false;
    for (const learning::Fact& f : practiceFactsShown())
        missed = missed || (f.Missed > 0 && learning::onPracticeSheet(f, kind));
    // A drill whose results hold no arithmetic (the clock, the word problems) has no sheet.
    const bool noFacts = !w.empty() && windows::factsOf(w) == windows::Facts::None;
    practiceButton.setEnabled(!noFacts && missed);
    const std::string note = legendLabel.caption();
    const std::string practice =
        noFacts ? "とけいと ぶんしょうだいは れんしゅうプリントに できません。"
        : !missed
            ? practiceTitle() + "で まちがえた けいさんが ないので、" + practiceTitle() +
                  "の れんしゅうプリントは まだ つくれません。"
            : "れんしゅうプリント: " + practiceTitle() + "の よく まちがえる もんだい 20もん" +
                  (kind == learning::PracticeOf::Sums || kind == learning::PracticeOf::Differences
                       ? "（1けたの けいさんと ひっさん）。"
                       : "。");
    legendLabel.setCaption(note + "\n" + practice);
}

std::optional<forms::Document> WeakSpotsView::practiceSheet() {
    const learning::Filter shown = host_.shown();
    const learning::PracticeOf kind = practiceKind();
    const std::vector<std::string> drills =
        kind == learning::PracticeOf::TimesTable ? learning::timesTableWindows()
        : kind == learning::PracticeOf::TheDrill ? std::vector<std::string>{shown.Window}
                                                 : learning::cellWindows(Table::Plus);
    const std::vector<learning::Fact> facts = practiceFactsShown();
    // The last two tries of every fact missed at least twice, in any of its forms and drills:
    // those missed both times must be on the sheet. A read per fact, each taking only its
    // newest two through the key's index, costs far less than one read of all their tries.
    std::vector<learning::Try> last;
    for (const learning::Fact& f : learning::practiceFacts(facts, kind))
        if (f.Missed >= 2)
            for (learning::Try& t :
                 host_.source().tries(shown, shownPeriod(), learning::formsOfKey(f.Key), drills, 2))
                last.push_back(std::move(t));
    std::stable_sort(last.begin(), last.end(), [](const learning::Try& x, const learning::Try& y) {
        return x.When > y.When;
    });
    std::vector<learning::SheetProblem> sheet = learning::choosePractice(facts, last, kind);
    // A sums or differences sheet ends with the written problems whose carry or borrow was
    // forgotten, a few of them, to work again in columns.
    const std::vector<std::string>& slips = kind == learning::PracticeOf::Sums ? written_.CarrySlips
                                            : kind == learning::PracticeOf::Differences
                                                ? written_.BorrowSlips
                                                : std::vector<std::string>{};
    std::vector<learning::SheetProblem> written;
    for (const std::string& seen : slips) {
        const std::string key = seen.substr(0, seen.find("→"));
        const std::optional<learning::Arithmetic> a = learning::readKey(key);
        if (!a || written.size() >= 4 ||
            std::any_of(written.begin(), written.end(),
                        [&](const learning::SheetProblem& p) { return p.Key == key; }))
            continue;
        written.push_back({learning::practiceQuestion(*a), learning::answerOf(*a), key});
    }
    if (sheet.empty() && written.empty()) return std::nullopt;
    const size_t keep = std::min(sheet.size(), size_t(20) - written.size());
    if (sheet.size() > keep) sheet.resize(keep);
    sheet.insert(sheet.end(), written.begin(), written.end());
    const std::string who =
        shown.Who == learning::Filter::Names::One ? shownName(shown.Name) : std::string();
    return recordview::practiceSheet(practiceTitle(), who, sheet);
}

void WeakSpotsView::practiceClicked() {
    std::optional<forms::Document> sheet = practiceSheet();
    if (!sheet) {
        host_.say(practiceTitle() + "で まちがえた けいさんが ないので、れんしゅうプリントは "
                                    "つくれません");
        return;
    }
    host_.say(host_.print(std::move(*sheet))
                  ? "れんしゅうプリントを いんさつします"
                  : "いま いんさつちゅうです。おわってから もういちど おしてください");
}

void WeakSpotsView::cardClicked() {
    learning::Filter child = host_.shown();
    if (child.Who != learning::Filter::Names::One) return;
    drills::StampCard card =
        drills::stampCardOf(host_.source(), child, forms::today().text());
    card.Name = shownName(child.Name);
    host_.say(host_.print(drills::stampCardDocument(card))
                  ? "がんばりカードを いんさつします"
                  : "いま いんさつちゅうです。おわってから もういちど おしてください");
}

} // namespace recordview
