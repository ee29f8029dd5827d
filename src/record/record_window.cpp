/*
 * Builds and runs the record window. The constructor lays out every control and wires its events,
 * and Form_Load fills the choosers and shows either the charts with the latest list or the にがて
 * view. Every read goes through source(): the class reader once ReadClass has set one, otherwise
 * the application's recorder. Shown() turns the two choosers into a filter through names_,
 * windows_ and titles_, which mirror the choosers' items, so FillChoosers must run before an index
 * can be mapped back. The にがて view reads facts_ once per change of filter or period, and
 * ShowTable, ShowMostMissed and ShowPracticeState all draw from that copy.
 */
#include "record/record_window.h"

#include "platform/forms/application.h"
#include "record/look.h"
#include "record/practice_sheet.h"
#include "workbook/window_names.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace records {

using namespace forms;

namespace {

// Item 0 of the name chooser, meaning no name filter; EveryDrill plays the same part in the drill
// chooser.
constexpr const char* Everyone = "みんな";
constexpr const char* EveryDrill = "ぜんぶ";
// Stands for a result saved with an empty name, so that name can still be chosen and listed.
constexpr const char* NoName = "（なまえなし）";
constexpr const char* TimesTableTitle = "九九";

// The にがて table: cells of one hue, from light (rarely missed) to dark (mostly missed), so
// it reads in black and white and for colour-blind eyes; the tries are written in each cell.
constexpr int CellLeft = 240, CellTop = 1140, CellWidth = 390, CellHeight = 300;
// Cells with no tries stay white, which Label11's key names as not yet tried.
constexpr Color Untried = White;
constexpr Color HeaderBack = 0x00E0E0E0;
// The two ends of the shading scale, one value per channel; shade packs them with red in the low
// byte, then green, then blue.
constexpr int Light[3] = {0xDE, 0xEB, 0xF7}; // red, green, blue
constexpr int Dark[3] = {0x08, 0x30, 0x6B};

// Blends each channel linearly from Light at share 0 to Dark at share 1, rounded to the nearest
// integer. At share 0.5, red is 222 + (8 − 222) × 0.5 = 115.
Color shade(double share) {
    int rgb[3];
    for (int i = 0; i < 3; ++i)
        rgb[i] = int(std::lround(Light[i] + (Dark[i] - Light[i]) * share));
    return Color(rgb[0]) | Color(rgb[1]) << 8 | Color(rgb[2]) << 16;
}
// White writing on the darker half of the scale, black on the lighter.
Color writingOn(double share) {
    return share >= 0.45 ? White : Black;
}

// Tries and misses as a cell's description says them: "10かい 3かい まちがい".
std::string triesText(int tries, int missed) {
    return std::to_string(tries) + "かい " + std::to_string(missed) + "かい まちがい";
}

// Every bottom-row button shares the top 7020, the height 375, a bold 9-point font and the blue
// face; only the caption, left edge, width and visibility differ.
ButtonProps button(std::string caption, int left, int width = 1095, bool visible = true) {
    return {.Caption = std::move(caption),
            .At = {left, 7020, width, 375},
            .Font = Gothic(9, Bold),
            .BackColor = ButtonBlue,
            .Graphical = true,
            .Visible = visible};
}

// A typed answer as the lists show it.
std::string typedText(const record::Problem& p) {
    // A try marked Empty shows （なし） even when something was typed, the same as an empty typed
    // text.
    return p.Typed.empty() || p.Mark == record::Verdict::Empty ? std::string("（なし）") : p.Typed;
}

// A line of a cell's tries: when, who, the problem, what was typed, right or not.
std::string tryLine(const record::Try& t, bool withName) {
    // Parts are separated by two spaces, and a wrong try also gives the right answer.
    std::string line = record::shortTime(t.When) + "  ";
    // A name is added only when several children's tries are mixed in one list.
    if (withName) line += (t.Name.empty() ? std::string(NoName) : t.Name) + "  ";
    line += t.Of.Key + "  " + typedText(t.Of) + "  ";
    line += t.Of.Mark == record::Verdict::Right ? "○" : "×（こたえ " + t.Of.Answer + "）";
    return line;
}

} // namespace

// Exercise and level are left out when empty, so a plain drill's line has no doubled gaps; the
// score reads as score／full points.
std::string ListLine(const record::Entry& e) {
    const record::Result& r = e.Of;
    std::string line = record::shortTime(e.When) + "  " + r.Title;
    if (!r.Exercise.empty()) line += "  " + r.Exercise;
    if (!r.Level.empty()) line += "  " + r.Level;
    line += "  " + std::to_string(r.Score) + "／" + std::to_string(r.FullScore) + "てん  " +
            std::to_string(r.Seconds) + "びょう  " + (r.Name.empty() ? NoName : r.Name);
    return line;
}

// Positions are in the form's own units within a 9600 by 7560 client area. The にがて controls take
// the same space as the charts and lists, so they start hidden.
frmRecord::frmRecord(Application& app) : Form(app, "frmRecord") {
    window({.Caption = "きろく", .ClientWidth = 9600, .ClientHeight = 7560, .BackColor = Paper});

    Label1.layout({.Caption = "きろく",
                   .At = {240, 120, 1335, 435},
                   .Font = Gothic(16, Bold),
                   .BackColor = Paper,
                   .ForeColor = TitleGreen});
    Label2.layout({.Caption = "なまえ",
                   .At = {1800, 210, 735, 300},
                   .Font = Gothic(10.5, Bold),
                   .BackColor = Paper});
    Combo1.layout({.At = {2520, 150, 2175, 375}, .Font = Gothic(10.5)});
    Label3.layout({.Caption = "ドリル",
                   .At = {4920, 210, 735, 300},
                   .Font = Gothic(10.5, Bold),
                   .BackColor = Paper});
    Combo2.layout({.At = {5640, 150, 3720, 375}, .Font = Gothic(10.5)});
    // The score chart is fixed to 0 to 100 because its points are percentages; the time chart has
    // no bounds set.
    Chart1.layout({.Title = "てんすう（100てん まんてんで）",
                   .At = {240, 660, 4500, 3240},
                   .Font = Gothic(9),
                   .LineColor = 0x00C00000,
                   .Min = 0,
                   .Max = 100});
    Chart2.layout({.Title = "かかった じかん（びょう）",
                   .At = {4860, 660, 4500, 3240},
                   .Font = Gothic(9),
                   .LineColor = 0x00C00000}); // each child in the same colour on both charts
    Label4.layout({.Caption = "あたらしい けっか",
                   .At = {240, 4020, 4000, 270},
                   .Font = Gothic(9, Bold),
                   .BackColor = Paper});
    List1.layout({.At = {240, 4320, 9120, 2160}, .Font = Gothic(9)});
    Label5.layout({.Caption = "",
                   .At = {240, 6600, 9120, 300},
                   .Font = Gothic(9),
                   .BackColor = Paper,
                   .ForeColor = StatusRed});
    // Label12 takes the strip just above the status line, which Form_Load frees by shortening the
    // lists when there is a class server.
    Label12.layout({.Caption = "",
                    .At = {240, 6090, 9120, 480},
                    .Font = Gothic(9),
                    .BackColor = Paper,
                    .Visible = false});
    // Stays off until Form_Load finds a class line to refresh every two seconds.
    Timer1.layout({.Interval = 2000, .Enabled = false});
    Command1.layout(button("いんさつ", 240));
    Command2.layout(button("CSVでほぞん", 1440, 1335));
    Command3.layout(button("けす", 2880));
    // はい and いいえ start hidden; AskToErase shows them only while an erase waits for an answer.
    Command5.layout(button("はい", 4080, 855, false));
    Command6.layout(button("いいえ", 5040, 855, false));
    Command7.layout(button("にがて", 6960));
    Command4.layout(button("とじる", 8265));

    // Takes the props by value and returns them with Visible cleared, so each にがて control is laid
    // out in place but starts hidden.
    const auto hidden = [](LabelProps p) {
        p.Visible = false;
        return p;
    };
    Label6.layout(hidden({.Caption = "いつ",
                          .At = {240, 720, 480, 300},
                          .Font = Gothic(10.5, Bold),
                          .BackColor = Paper}));
    Combo3.layout({.At = {720, 660, 1455, 375}, .Font = Gothic(10.5), .Visible = false});
    Label7.layout(hidden({.Caption = "ひょう",
                          .At = {2400, 720, 600, 300},
                          .Font = Gothic(10.5, Bold),
                          .BackColor = Paper}));
    Combo4.layout({.At = {3000, 660, 1455, 375}, .Font = Gothic(10.5), .Visible = false});
    Command8.layout({.Caption = "れんしゅうプリント",
                     .At = {7200, 660, 2160, 375},
                     .Font = Gothic(9, Bold),
                     .BackColor = ButtonBlue,
                     .Graphical = true,
                     .Visible = false});
    // Lays out all 11 × 11 cells at index row * CellsAcross + column; index 25 is row 2, column 3.
    // Row 0 and column 0 are bold grey side cells, and ShowTable later hides the cells the chosen
    // table does not use.
    for (int row = 0; row < CellsAcross; ++row)
        for (int column = 0; column < CellsAcross; ++column) {
            const bool side = row == 0 || column == 0;
            Label8.add(row * CellsAcross + column,
                       hidden({.At = {CellLeft + column * CellWidth, CellTop + row * CellHeight,
                                      CellWidth, CellHeight},
                               .Font = Gothic(9, side ? Bold : Weight::Regular),
                               .BackColor = side ? HeaderBack : Untried,
                               .ForeColor = Black,
                               .Alignment = Align::Center,
                               .BorderStyle = Border::Single}));
        }
    Label9.layout(
        hidden({.At = {4740, 1140, 4620, 270}, .Font = Gothic(9, Bold), .BackColor = Paper}));
    List2.layout({.At = {4740, 1440, 4620, 1800}, .Font = Gothic(9), .Visible = false});
    Label11.layout(hidden({.At = {4740, 3330, 4620, 1110}, .Font = Gothic(9), .BackColor = Paper}));
    Label10.layout(hidden({.Caption = "よく まちがえる もんだい（ドリルごとに 10こまで）",
                           .At = {240, 4560, 6000, 270},
                           .Font = Gothic(9, Bold),
                           .BackColor = Paper}));
    List3.layout({.At = {240, 4860, 9120, 1620}, .Font = Gothic(9), .Visible = false});

    // Each event forwards to the handler of the same name; Label8's click passes the cell's index.
    Combo1.Click = [this] { Combo1_Click(); };
    Combo2.Click = [this] { Combo2_Click(); };
    Command1.Click = [this] { Command1_Click(); };
    Timer1.Tick = [this] { Timer1_Timer(); };
    Command2.Click = [this] { Command2_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    Command4.Click = [this] { Command4_Click(); };
    Command5.Click = [this] { Command5_Click(); };
    Command6.Click = [this] { Command6_Click(); };
    Command7.Click = [this] { Command7_Click(); };
    Command8.Click = [this] { Command8_Click(); };
    Combo3.Click = [this] { Combo3_Click(); };
    Combo4.Click = [this] { Combo4_Click(); };
    Label8.Click = [this](int index) { Label8_Click(index); };
}

// Only stores the reader pointer and the choices; reading the class starts at the next Form_Load.
void frmRecord::ReadClass(record::ClassReader& reader, std::string account, bool weakSpots) {
    class_ = &reader;
    chosenAccount_ = std::move(account);
    weakFirst_ = weakSpots;
}

record::Source& frmRecord::source() {
    // With a class reader set, every read goes to it; otherwise it goes to this computer's
    // recorder.
    if (class_) return *class_;
    return app().recorder();
}

void frmRecord::Form_Load() {
    // A result graded a moment ago is still on its way to the file: let it arrive first.
    if (!class_) app().recorder().flush(std::chrono::milliseconds(500));
    Label1.setCaption(class_ ? "クラス" : "きろく");
    // The class server's rows are the pupils' own: the teacher reads them and erases none.
    Command3.setEnabled(!class_);
    // Reset so that the toggle in Command7_Click below lands on the にがて view and not on the
    // charts.
    weakView_ = false;
    Combo3.clear();
    for (const char* period : {"こんしゅう", "こんげつ", "ぜんぶ"})
        Combo3.addItem(period);
    // Index 2 is ぜんぶ, so the にがて view starts over all time; index 0 of the table chooser is the
    // 九九.
    Combo3.setListIndex(2);
    Combo4.clear();
    for (const char* table : {TimesTableTitle, "たしざん", "ひきざん"})
        Combo4.addItem(table);
    Combo4.setListIndex(0);
    if (class_) {
        // Chosen before the choosers are filled, which keep a choice that is still there.
        names_ = {chosenAccount_};
        Combo1.clear();
        Combo1.addItem(Everyone);
        Combo1.addItem(chosenAccount_);
        // An empty account selects みんな at index 0; otherwise index 1 is selected, so the Shown()
        // call inside FillChoosers returns that account as the choice to keep. Drill index 0 means
        // every drill.
        Combo1.setListIndex(chosenAccount_.empty() ? 0 : 1);
        Combo2.setListIndex(0);
    }
    // On a computer that sends to a class server, a line says whether the server has every
    // result, above the record's own line; the list of results makes room for it.
    const bool classLine = !class_ && app().recorder().hasClassServer();
    // Both lists are made shorter so the class line fits above the status line.
    List1.setHeight(classLine ? 1710 : 2160);
    List3.setHeight(classLine ? 1170 : 1620);
    Label12.setVisible(classLine);
    Timer1.setEnabled(classLine);
    // Called once right away, so the class line has text before the timer's first tick two seconds
    // later.
    Timer1_Timer();
    // Must come before either view is drawn, since Shown() maps chooser indices through names_ and
    // windows_.
    FillChoosers();
    if (weakFirst_) {
        Command7_Click(); // shows the にがて view
    } else {
        ShowResults();
    }
    ShowStatus();
}

record::Filter frmRecord::Shown() const {
    record::Filter f;
    const int who = Combo1.listIndex();
    // Index 0 (みんな), and any index outside the mirrored names such as −1 with nothing chosen,
    // leaves the filter on everyone; index i picks names_[i − 1].
    if (who > 0 && size_t(who) <= names_.size()) {
        f.Who = record::Filter::Names::One;
        f.Name = names_[size_t(who - 1)];
    }
    const int drill = Combo2.listIndex();
    // Drills follow the same rule: index i picks windows_[i − 1], and anything else means every
    // drill.
    if (drill > 0 && size_t(drill) <= windows_.size()) f.Window = windows_[size_t(drill - 1)];
    return f;
}

void frmRecord::FillChoosers() {
    record::Source& store = source();
    // The current choice is read before the lists are rebuilt, so a name or drill that is still
    // present is chosen again. With "b" chosen and new names {"a", "b"}, Combo1 is set to index 2;
    // a choice that has gone falls back to index 0.
    const record::Filter before = Shown();
    names_ = store.names();
    Combo1.clear();
    Combo1.addItem(Everyone);
    int who = 0;
    for (size_t i = 0; i < names_.size(); ++i) {
        Combo1.addItem(names_[i].empty() ? NoName : names_[i]);
        if (before.Who == record::Filter::Names::One && names_[i] == before.Name) who = int(i) + 1;
    }
    Combo1.setListIndex(who);

    windows_.clear();
    titles_.clear();
    Combo2.clear();
    Combo2.addItem(EveryDrill);
    int drill = 0;
    // windows_ keeps the id the filter needs, while titles_ and the chooser fall back to that id
    // when a drill has no title.
    for (const record::Drill& d : store.drills()) {
        windows_.push_back(d.Window);
        titles_.push_back(d.Title.empty() ? d.Window : d.Title);
        Combo2.addItem(d.Title.empty() ? d.Window : d.Title);
        if (d.Window == before.Window) drill = int(windows_.size());
    }
    Combo2.setListIndex(drill);
}

void frmRecord::ShowResults() {
    record::Source& store = source();
    const record::Filter f = Shown();
    // Everyone's results: a line for each child, so one child's progress is not drawn as a
    // zigzag through another's.
    std::vector<record::Recorder::NamedSeries> children;
    // Gives one series per name only when everyone is shown and there is more than one name;
    // otherwise there is a single unnamed series.
    if (f.Who == record::Filter::Names::Everyone && names_.size() > 1)
        children = store.seriesByName(f);
    else
        children.push_back({std::string(), store.series(f)});
    std::vector<ChartLine> scores, times;
    bool daily = false;
    for (const auto& [name, s] : children) {
        // If any series holds daily means, both chart titles say so.
        daily = daily || s.DailyMeans;
        // A lone line gets no legend name; among several lines, an empty name is shown as （なまえなし）.
        const std::string shown = children.size() == 1 ? std::string()
                                  : name.empty()       ? std::string(NoName)
                                                       : name;
        ChartLine score{shown, {}}, time{shown, {}};
        for (const record::Point& p : s.Points) {
            score.Points.push_back({p.When, p.Percent});
            time.Points.push_back({p.When, p.Seconds});
        }
        scores.push_back(std::move(score));
        times.push_back(std::move(time));
    }
    const std::string means = daily ? "  1にちの へいきん" : "";
    Chart1.setTitle("てんすう（100てん まんてんで）" + means);
    Chart2.setTitle("かかった じかん（びょう）" + means);
    Chart1.setLines(std::move(scores));
    Chart2.setLines(std::move(times));

    List1.clear();
    // The list shows at most LatestShown results, while Label4 gives the total count under the
    // same filter.
    for (const record::Entry& e : store.latest(f, LatestShown))
        List1.addItem(ListLine(e));
    Label4.setCaption("あたらしい けっか（ぜんぶで " + std::to_string(store.count(f)) + " こ）");
}

void frmRecord::Timer1_Timer() {
    // Refreshes only while the class line is shown, taking the recorder's current text each tick.
    if (Label12.visible()) Label12.setCaption(app().recorder().classStatus());
}

void frmRecord::ShowStatus(const std::string& news) {
    const std::string problem = class_ ? class_->status() : app().recorder().status();
    // News, when given, replaces the source's own status; with no news the status is shown, and it
    // may be empty.
    Label5.setCaption(news.empty() ? problem : news);
}

void frmRecord::Combo1_Click() {
    // Changing a chooser withdraws a pending erase, so はい can only erase what the question
    // counted.
    AskToErase(Erasing::NotAsking);
    ShowView();
}

void frmRecord::Combo2_Click() {
    AskToErase(Erasing::NotAsking);
    ShowView();
}

void frmRecord::ShowView() {
    if (weakView_)
        ShowWeakSpots();
    else
        ShowResults();
}

void frmRecord::Command1_Click() {
    PrintForm();
}

void frmRecord::Command2_Click() {
    const std::string path =
        class_ ? record::writeCsv(*class_, Shown(), app().documentsFolder(), "クラス")
               : app().recorder().writeCsv(Shown(), app().documentsFolder());
    // This computer's record says itself why it failed; the class's file is written here.
    ShowStatus(path.empty() ? (class_ ? "CSVが かけません: " + app().documentsFolder() : "")
                            : "CSVを ほぞんしました: " + path);
}

void frmRecord::Command3_Click() {
    // Erasing is refused while a class is being read.
    if (class_) return;
    AskToErase(Erasing::Asking);
    // The count comes from the same Shown() filter that Command5_Click erases by.
    Label5.setCaption("みえている " + std::to_string(source().count(Shown())) +
                      " こを けしますか？");
}

void frmRecord::Command5_Click() {
    AskToErase(Erasing::NotAsking);
    if (class_) return;
    // Erases by the filter as it stands at the answer. That filter equals the counted one, because
    // any chooser change hides はい.
    const long long erased = app().recorder().erase(Shown());
    // The choosers are refilled before the redraw, since an erased name or drill may no longer
    // exist.
    FillChoosers();
    ShowView();
    // A negative count means the erase failed, and the empty news then shows the recorder's
    // status.
    ShowStatus(erased < 0 ? std::string() : std::to_string(erased) + " こ けしました");
}

void frmRecord::Command6_Click() {
    AskToErase(Erasing::NotAsking);
    ShowStatus();
}

void frmRecord::AskToErase(Erasing state) {
    const bool asking = state == Erasing::Asking;
    Command5.setVisible(asking);
    Command6.setVisible(asking);
}

void frmRecord::Command4_Click() {
    // Opens the class view or the menu before unloading this window.
    Show(class_ ? windows::Class : windows::Menu);
    Unload();
}

// ---- にがて

record::Period frmRecord::ShownPeriod() const {
    // Indexes 0 and 1 are this week and this month; 2, and −1 with nothing chosen, mean
    // everything.
    switch (Combo3.listIndex()) {
    case 0:
        return record::Period::ThisWeek;
    case 1:
        return record::Period::ThisMonth;
    default:
        return record::Period::Everything;
    }
}

Table frmRecord::ShownTable() const {
    // Follows the order of Combo4's items; any other index gives the 九九.
    switch (Combo4.listIndex()) {
    case 1:
        return Table::Plus;
    case 2:
        return Table::Minus;
    default:
        return Table::Times;
    }
}

void frmRecord::Command7_Click() {
    // Toggles between the charts and the にがて view, showing one set of controls and hiding the
    // other.
    weakView_ = !weakView_;
    for (Control* c : std::initializer_list<Control*>{&Chart1, &Chart2, &Label4, &List1})
        c->setVisible(!weakView_);
    for (Control* c : std::initializer_list<Control*>{&Label6, &Combo3, &Label7, &Combo4, &Command8,
                                                      &Label9, &List2, &Label10, &List3, &Label11})
        c->setVisible(weakView_);
    Command7.setCaption(weakView_ ? "グラフ" : "にがて");
    // The cells are left out of the lists above because ShowTable sets each cell's visibility
    // itself, so leaving the view has to hide every one of them.
    if (!weakView_)
        for (auto& [index, cell] : Label8)
            cell->setVisible(false);
    ShowView();
}

void frmRecord::Combo3_Click() {
    // A new period needs a fresh read of facts_.
    ShowWeakSpots();
}

void frmRecord::Combo4_Click() {
    // A new table only changes how facts_ is laid out, so nothing is read again. ShowPracticeState
    // runs after ShowTable because it appends to the Label11 text that ShowTable resets; the other
    // order would stack the notes.
    ShowTable();
    ShowPracticeState();
}

void frmRecord::ShowWeakSpots() {
    // Reads facts_ once for this filter and period; the three steps below use only that copy, in
    // an order that keeps Label11's text from growing.
    facts_ = source().facts(Shown(), ShownPeriod());
    ShowTable();
    ShowMostMissed();
    ShowPracticeState();
}

void frmRecord::ShowTable() {
    const FactTable table = tableOf(ShownTable(), facts_);
    const std::string sign = table.Of == Table::Times ? "×" : table.Of == Table::Plus ? "＋" : "−";
    const int shown = table.side() + 1; // with the numbers along the sides
    // Cells past shown are hidden and skipped: with a side of 9, row 10 and column 10 stay hidden.
    for (int row = 0; row < CellsAcross; ++row)
        for (int column = 0; column < CellsAcross; ++column) {
            Label& cell = Label8[row * CellsAcross + column];
            cell.setVisible(row < shown && column < shown);
            if (row >= shown || column >= shown) continue;
            if (row == 0 || column == 0) {
                // Side numbers start at table.First, so with First 1, column 3 of row 0 shows 3;
                // the corner cell shows the operation's sign.
                const int n = table.First + (row == 0 ? column : row) - 1;
                cell.setCaption(row == 0 && column == 0 ? sign : std::to_string(n));
                continue;
            }
            // a runs down the rows and b across the columns, both counted from table.First.
            const int a = table.First + row - 1, b = table.First + column - 1;
            const Cell& c = table.at(a, b);
            const std::string name = cellName(table.Of, a, b);
            // An untried cell is blank and white, and its description says it has not been tried.
            if (c.Tries == 0) {
                cell.setCaption("");
                cell.setBackColor(Untried);
                cell.setDescription(name + " まだ やっていない");
                continue;
            }
            // Otherwise the cell shows its number of tries, is shaded by its share of misses, and
            // gets a writing colour that stands out on that shade.
            const double share = shareMissed(c);
            cell.setCaption(std::to_string(c.Tries));
            cell.setBackColor(shade(share));
            cell.setForeColor(writingOn(share));
            cell.setDescription(name + " " + triesText(c.Tries, c.Missed));
        }
    // Resets the tries panel and the note; ShowPracticeState appends its line after this caption.
    Label9.setCaption("ますを おすと、その もんだいの さいきんの こたえが でます");
    List2.clear();
    Label11.setCaption("ますの かずは やった かいすう。いろが こいほど まちがいが おおい "
                       "（しろは まだ やっていない）。" +
                       std::string(table.Of == Table::Times
                                       ? "九九の ドリル（九九、九九 けいさん、ずけい）から。"
                                       : "どの ドリルの 1けたの けいさんも かぞえます。"));
}

void frmRecord::Label8_Click(int index) {
    // Index 25 is row 2, column 3; clicks on the side numbers do nothing.
    const int row = index / CellsAcross, column = index % CellsAcross;
    if (row == 0 || column == 0) return;
    const Table t = ShownTable();
    // The 九九 starts at 1 and the other tables at 0, so a and b are the numbers of the clicked
    // cell.
    const int first = t == Table::Times ? 1 : 0;
    const int a = first + row - 1, b = first + column - 1;
    const FactTable table = tableOf(t, facts_);
    const Cell& c = table.at(a, b);
    // Reads up to TriesShown tries of this cell's keys in the drills its table counts, under the
    // same filter and period as facts_.
    const std::vector<record::Try> tries =
        source().tries(Shown(), ShownPeriod(), cellKeys(t, a, b), cellWindows(t), TriesShown);
    Label9.setCaption(cellName(t, a, b) + "  " + triesText(c.Tries, c.Missed));
    List2.clear();
    // Names are shown only when every child's tries are mixed together.
    const bool everyone = Shown().Who == record::Filter::Names::Everyone;
    for (const record::Try& each : tries)
        List2.addItem(tryLine(each, everyone));
    if (tries.empty()) List2.addItem("まだ やっていません");
}

void frmRecord::ShowMostMissed() {
    // Each drill's worst problems, with their last answers.
    std::vector<std::string> drills;
    // Collects each drill that has at least one missed fact, listing it once.
    for (const record::Fact& f : facts_)
        if (f.Missed > 0 && std::find(drills.begin(), drills.end(), f.Window) == drills.end())
            drills.push_back(f.Window);
    // Drills follow Combo2's order. A drill absent from windows_ gets position windows_.size(), so
    // it sorts after every listed drill, and ties are broken by id.
    std::sort(drills.begin(), drills.end(), [this](const std::string& x, const std::string& y) {
        const auto at = [this](const std::string& w) {
            return std::find(windows_.begin(), windows_.end(), w) - windows_.begin();
        };
        return at(x) != at(y) ? at(x) < at(y) : x < y;
    });
    std::vector<std::vector<record::Fact>> worst;
    for (const std::string& w : drills)
        worst.push_back(mostMissed(facts_, w, MostMissed));
    // The last three answers of each: a read per problem through the key's index, which
    // stays small however many children and days the record holds.
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> typed;
    for (const std::vector<record::Fact>& list : worst)
        for (const record::Fact& f : list)
            for (const record::Try& t :
                 source().tries(Shown(), ShownPeriod(), {f.Key}, {f.Window}, 3))
                typed[{f.Window, f.Key}].push_back(
                    typedText(t.Of) + (t.Of.Mark == record::Verdict::Right ? "○" : "×"));

    List3.clear();
    for (size_t d = 0; d < drills.size(); ++d) {
        const auto it = std::find(windows_.begin(), windows_.end(), drills[d]);
        // A drill missing from the chooser is named by its window id.
        const std::string title =
            it == windows_.end() ? drills[d] : titles_[size_t(it - windows_.begin())];
        for (const record::Fact& f : worst[d]) {
            std::string line = title + "  " + f.Key + "  " + triesText(f.Tries, f.Missed);
            const auto& last = typed[{f.Window, f.Key}];
            if (!last.empty()) {
                line += "  さいきんの こたえ:";
                for (const std::string& t : last)
                    line += " " + t;
            }
            List3.addItem(line);
        }
    }
    // When no drill has a miss, a single line says so.
    if (drills.empty()) List3.addItem("まちがえた もんだいは ありません");
}

std::string frmRecord::PracticeTitle() const {
    const std::string& w = Shown().Window;
    // With every drill chosen, the sheet is for the 九九.
    if (w.empty()) return TimesTableTitle;
    const auto it = std::find(windows_.begin(), windows_.end(), w);
    return it == windows_.end() ? w : titles_[size_t(it - windows_.begin())];
}

void frmRecord::ShowPracticeState() {
    const std::string& w = Shown().Window;
    const bool timesTable = w.empty();
    bool missed = false;
    // The button needs at least one missed fact that onPracticeSheet accepts for the sheet's kind:
    // the 九九 when every drill is chosen, otherwise the chosen drill's own facts.
    for (const record::Fact& f : facts_)
        missed = missed || (f.Missed > 0 &&
                            onPracticeSheet(f, timesTable ? Facts::TimesTable : Facts::OfTheDrill));
    // The windows Form9 and Form10 get no sheet; the note below names them as とけい and ぶんしょうだい.
    const bool words = w == "Form9" || w == "Form10";
    Command8.setEnabled(!words && missed);
    // Keeps the note ShowTable wrote and adds the practice line under it.
    std::string note = Label11.caption();
    const std::string practice =
        words ? "とけいと ぶんしょうだいは れんしゅうプリントに できません。"
        : !missed
            ? "まちがえた けいさんが ないので、れんしゅうプリントは まだ つくれません。"
            : "れんしゅうプリント: " + PracticeTitle() + "の よく まちがえる もんだい 20もん。";
    Label11.setCaption(note + "\n" + practice);
}

std::optional<forms::Document> frmRecord::PracticeSheet() {
    const std::string& w = Shown().Window;
    const Facts kind = w.empty() ? Facts::TimesTable : Facts::OfTheDrill;
    // The last two tries of every fact missed at least twice: those missed both times must
    // be on the sheet. A read per fact, each taking only its newest two through the key's
    // index, costs far less than one read of all their tries sorted by time.
    std::vector<record::Try> last;
    // Only facts missed at least twice and accepted for the kind are read, two tries each.
    for (const record::Fact& f : facts_)
        if (f.Missed >= 2 && onPracticeSheet(f, kind))
            for (record::Try& t : source().tries(Shown(), ShownPeriod(), {f.Key}, {f.Window}, 2))
                last.push_back(std::move(t));
    // Sorts newest first; the sort is stable, so tries with the same time keep their read order.
    std::stable_sort(last.begin(), last.end(),
                     [](const record::Try& x, const record::Try& y) { return x.When > y.When; });
    const std::vector<SheetProblem> sheet = choosePractice(facts_, last, kind);
    // No chosen problems means no sheet, which Command8_Click reports.
    if (sheet.empty()) return std::nullopt;
    const record::Filter f = Shown();
    // The sheet carries a name only when one child is chosen, and an empty name prints as （なまえなし）.
    const std::string who = f.Who == record::Filter::Names::One
                                ? (f.Name.empty() ? std::string(NoName) : f.Name)
                                : std::string();
    return practiceSheet(PracticeTitle(), who, sheet);
}

void frmRecord::Command8_Click() {
    std::optional<forms::Document> sheet = PracticeSheet();
    if (!sheet) {
        ShowStatus("まちがえた けいさんが ないので、れんしゅうプリントは つくれません");
        return;
    }
    // A false return from PrintDocument is reported as a print that is already running.
    ShowStatus(PrintDocument(std::move(*sheet))
                   ? "れんしゅうプリントを いんさつします"
                   : "いま いんさつちゅうです。おわってから もういちど おしてください");
}

} // namespace records
