#include "recordview/record_window.h"

#include "platform/classroom/class_sync.h"
#include "platform/forms/application.h"
#include "platform/forms/plain_text.h"
#include "platform/store/recorder.h"
#include "recordview/look.h"
#include "recordview/record_text.h"
#include "windows/windows.h"

#include <algorithm>

namespace recordview {

using namespace forms;

namespace {

constexpr const char* Everyone = "みんな";
constexpr const char* EveryDrill = "ぜんぶ";

// A button of the bottom row, or of the line above it that asks something (top 6570).
ButtonProps button(std::string caption, int left, int width = 1095, bool visible = true,
                   int top = 7020) {
    return {.Caption = std::move(caption),
            .At = {left, top, width, 375},
            .Font = Gothic(9, Bold),
            .BackColor = ButtonBlue,
            .Graphical = true,
            .Visible = visible};
}

} // namespace

std::string ListLine(const learning::Entry& e) {
    const learning::Result& r = e.Of;
    std::string line = shortTime(e.When) + "  " + shownDrill(r.Window, r.Title);
    if (!r.Exercise.empty())
        line += "  " + windows::captionOf(r.Window, windows::Choice::Exercise, r.Exercise);
    if (!r.Level.empty())
        line += "  " + windows::captionOf(r.Window, windows::Choice::Level, r.Level);
    line += "  " + std::to_string(r.Score) + "／" + std::to_string(r.FullScore) + "てん  " +
            std::to_string(r.Seconds) + "びょう  " + shownName(r.Name);
    if (!r.Finished) line += "  （とちゅうまで）";
    return line;
}

std::string PracticeLine(const std::vector<learning::Entry>& thisWeek, const std::string& today) {
    int sheetsToday = 0;
    long long secondsToday = 0, seconds = 0;
    for (const learning::Entry& e : thisWeek) {
        seconds += e.Of.Seconds;
        if (e.When.rfind(today, 0) == 0) {
            ++sheetsToday;
            secondsToday += e.Of.Seconds;
        }
    }
    const auto minutes = [](long long s) { return std::to_string((s + 30) / 60) + "分"; };
    return "今日 " + std::to_string(sheetsToday) + "枚・" + minutes(secondsToday) + "、今週 " +
           std::to_string(thisWeek.size()) + "枚・" + minutes(seconds);
}

frmRecord::frmRecord(Application& app) : Form(app, std::string(windows::Record)) {
    window({.Caption = "きろく", .ClientWidth = 9600, .ClientHeight = 7560, .BackColor = Paper});

    titleLabel.layout({.Caption = "きろく",
                       .At = {240, 120, 1335, 435},
                       .Font = Gothic(16, Bold),
                       .BackColor = Paper,
                       .ForeColor = TitleGreen});
    nameCaption.layout({.Caption = "なまえ",
                        .At = {1800, 210, 735, 300},
                        .Font = Gothic(10.5, Bold),
                        .BackColor = Paper});
    nameChooser.layout({.At = {2520, 150, 2175, 375}, .Font = Gothic(10.5)});
    drillCaption.layout({.Caption = "ドリル",
                         .At = {4920, 210, 735, 300},
                         .Font = Gothic(10.5, Bold),
                         .BackColor = Paper});
    drillChooser.layout({.At = {5640, 150, 3720, 375}, .Font = Gothic(10.5)});
    scoreChart.layout({.Title = "てんすう（100てん まんてんで）",
                       .At = {240, 660, 4500, 3240},
                       .Font = Gothic(9),
                       .LineColor = 0x00C00000,
                       .Min = 0,
                       .Max = 100});
    timeChart.layout({.Title = "かかった じかん（びょう）",
                      .At = {4860, 660, 4500, 3240},
                      .Font = Gothic(9),
                      .LineColor = 0x00C00000}); // each child in the same colour on both charts
    latestCaption.layout({.Caption = "あたらしい けっか",
                          .At = {240, 4020, 4000, 270},
                          .Font = Gothic(9, Bold),
                          .BackColor = Paper});
    practiceLabel.layout({.At = {4320, 4020, 5040, 270},
                          .Font = Gothic(9, Bold),
                          .BackColor = Paper,
                          .Alignment = Align::Right});
    latestList.layout(
        {.At = {240, 4320, 9120, 2160}, .Font = Gothic(9), .Name = "あたらしい けっか"});
    statusLabel.layout({.Caption = "",
                        .At = {240, 6600, 9120, 300},
                        .Font = Gothic(9),
                        .BackColor = Paper,
                        .ForeColor = StatusRed});
    classLineLabel.layout({.Caption = "",
                           .At = {240, 6090, 9120, 480},
                           .Font = Gothic(9),
                           .BackColor = Paper,
                           .Visible = false});
    classLineTimer.layout({.Interval = 2000, .Enabled = false});
    printButton.layout(button("いんさつ", 240));
    csvButton.layout(button("CSVでほぞん", 1440, 1335));
    eraseButton.layout(button("けす", 2880));
    eraseYes.layout(button("はい", 4080, 855, false));
    eraseNo.layout(button("いいえ", 5040, 855, false));
    weakSpotsButton.layout(button("にがて", 6960));
    sameButton.layout(button("おなじ 子", 5910, 975));
    sameCaption.layout({.At = {240, 6630, 2760, 300},
                        .Font = Gothic(9, Bold),
                        .BackColor = Paper,
                        .Alignment = Align::Right,
                        .Visible = false});
    sameChooser.layout({.At = {3060, 6570, 2280, 375}, .Font = Gothic(9), .Visible = false});
    sameYes.layout(button("まとめる", 5460, 1095, false, 6570));
    sameNo.layout(button("やめる", 6660, 975, false, 6570));
    closeButton.layout(button("とじる", 8265));

    nameChooser.Click = [this] { nameChosen(); };
    drillChooser.Click = [this] { drillChosen(); };
    printButton.Click = [this] { printClicked(); };
    classLineTimer.Tick = [this] { classLineTick(); };
    csvButton.Click = [this] { csvClicked(); };
    eraseButton.Click = [this] { eraseClicked(); };
    closeButton.Click = [this] { closeClicked(); };
    eraseYes.Click = [this] { eraseConfirmed(); };
    eraseNo.Click = [this] { eraseCancelled(); };
    weakSpotsButton.Click = [this] { weakSpotsClicked(); };
    sameButton.Click = [this] { sameClicked(); };
    sameYes.Click = [this] { sameConfirmed(); };
    sameNo.Click = [this] { sameCancelled(); };
}

void frmRecord::readClass(classroom::ClassReader& reader, std::string account, bool weakSpotsFirst,
                          std::string window) {
    class_ = &reader;
    chosenAccount_ = std::move(account);
    chosenWindow_ = std::move(window);
    weakFirst_ = weakSpotsFirst;
}

void frmRecord::Follow() {
    if (loaded()) ShowView();
}

learning::Source& frmRecord::source() {
    if (class_) return *class_;
    return app().recorder();
}

std::string frmRecord::titleOf(const std::string& window) const {
    const auto it = std::find(windows_.begin(), windows_.end(), window);
    return it == windows_.end() ? window : titles_[size_t(it - windows_.begin())];
}

size_t frmRecord::placeOf(const std::string& window) const {
    return size_t(std::find(windows_.begin(), windows_.end(), window) - windows_.begin());
}

void frmRecord::Form_Load() {
    // A result graded a moment ago is still on its way to the file: let it arrive first.
    if (!class_) app().recorder().flush(std::chrono::milliseconds(500));
    titleLabel.setCaption(class_ ? "クラス" : "きろく");
    // The class server's rows are the pupils' own: the teacher reads them and erases none.
    eraseButton.setEnabled(!class_);
    weakView_ = false;
    AskSame(false);
    weakSpots.fill();
    if (class_) {
        // Chosen before the choosers are filled, which keep a choice that is still there.
        names_ = {chosenAccount_};
        nameChooser.clear();
        nameChooser.addItem(Everyone);
        nameChooser.addItem(chosenAccount_);
        nameChooser.setListIndex(chosenAccount_.empty() ? 0 : 1);
        windows_.clear();
        titles_.clear();
        drillChooser.clear();
        drillChooser.addItem(EveryDrill);
        if (!chosenWindow_.empty()) {
            windows_ = {chosenWindow_};
            titles_ = {shownDrill(chosenWindow_, {})};
            drillChooser.addItem(titles_.front());
        }
        drillChooser.setListIndex(chosenWindow_.empty() ? 0 : 1);
    }
    // On a computer that sends to a class server, a line says whether the server has every
    // result, above the record's own line; the list of results makes room for it.
    const bool classLine = !class_ && app().classSync();
    latestList.setHeight(classLine ? 1710 : 2160);
    weakSpots.makeRoom(classLine ? 450 : 0);
    classLineLabel.setVisible(classLine);
    classLineTimer.setEnabled(classLine);
    classLineTick();
    FillChoosers();
    // Tab goes as the window reads: the choosers, what stands under them (the にがて view's own
    // choosers, then its table row by row and its lists; or the list of results), the line that
    // asks, then the buttons from left to right.
    std::vector<Control*> order{&nameChooser,
                                &drillChooser,
                                &weakSpots.periodChooser,
                                &weakSpots.tableChooser,
                                &weakSpots.cardButton,
                                &weakSpots.practiceButton};
    for (int i = 0; i < WeakSpotsView::CellsAcross * WeakSpotsView::CellsAcross; ++i)
        order.push_back(&weakSpots.cells[i]);
    for (Control* c : std::initializer_list<Control*>{
             &weakSpots.triesList, &weakSpots.mostMissedList, &scoreChart, &timeChart, &latestList,
             &sameChooser, &sameYes, &sameNo, &printButton, &csvButton, &eraseButton, &eraseYes,
             &eraseNo, &sameButton, &weakSpotsButton, &closeButton})
        order.push_back(c);
    TabOrder(order);
    if (weakFirst_) {
        weakSpotsClicked(); // shows the にがて view
    } else {
        ShowResults();
    }
    ShowStatus();
}

learning::Filter frmRecord::Shown() const {
    learning::Filter f;
    const int who = nameChooser.listIndex();
    if (who > 0 && size_t(who) <= names_.size()) {
        f.Who = learning::Filter::Names::One;
        f.Name = names_[size_t(who - 1)];
    }
    const int drill = drillChooser.listIndex();
    if (drill > 0 && size_t(drill) <= windows_.size()) f.Window = windows_[size_t(drill - 1)];
    return f;
}

void frmRecord::FillChoosers() {
    learning::Source& store = source();
    const learning::Filter before = Shown();
    names_ = store.names();
    nameChooser.clear();
    nameChooser.addItem(Everyone);
    int who = 0;
    for (size_t i = 0; i < names_.size(); ++i) {
        // A child with names put together shows them beside its own.
        std::string together;
        if (!class_)
            for (const std::string& other : store.togetherWith(names_[i]))
                together += (together.empty() ? "（＋" : "・") + shownName(other);
        nameChooser.addItem(shownName(names_[i]) + (together.empty() ? "" : together + "）"));
        if (before.Who == learning::Filter::Names::One && names_[i] == before.Name)
            who = int(i) + 1;
    }
    nameChooser.setListIndex(who);

    windows_.clear();
    titles_.clear();
    drillChooser.clear();
    drillChooser.addItem(EveryDrill);
    int drill = 0;
    for (const learning::Drill& d : store.drills()) {
        // A drill by its short name, as the menu calls it; a drill this program does not know,
        // by the title it was played under.
        const std::string_view name = windows::shortNameOf(d.Window);
        const std::string title = !name.empty()     ? std::string(name)
                                  : d.Title.empty() ? "ほかのドリル"
                                                    : d.Title;
        windows_.push_back(d.Window);
        titles_.push_back(title);
        drillChooser.addItem(title);
        if (d.Window == before.Window) drill = int(windows_.size());
    }
    drillChooser.setListIndex(drill);
}

void frmRecord::ShowResults() {
    learning::Source& store = source();
    const learning::Filter f = Shown();
    // Everyone's results: a line for each child, so one child's progress is not drawn as a
    // zigzag through another's.
    std::vector<learning::NamedSeries> children;
    if (f.Who == learning::Filter::Names::Everyone && names_.size() > 1)
        children = store.seriesByName(f);
    else
        children.push_back({std::string(), store.series(f)});
    std::vector<ChartLine> scores, times;
    bool daily = false;
    for (const auto& [name, s] : children) {
        daily = daily || s.DailyMeans;
        const std::string shown = children.size() == 1 ? std::string() : shownName(name);
        ChartLine score{shown, {}}, time{shown, {}};
        for (const learning::Point& p : s.Points) {
            score.Points.push_back({p.When, p.Percent});
            time.Points.push_back({p.When, p.Seconds});
        }
        scores.push_back(std::move(score));
        times.push_back(std::move(time));
    }
    const std::string means = daily ? "  1にちの へいきん" : "";
    scoreChart.setTitle("てんすう（100てん まんてんで）" + means);
    timeChart.setTitle("かかった じかん（びょう）" + means);
    scoreChart.setLines(std::move(scores));
    timeChart.setLines(std::move(times));

    latestList.clear();
    for (const learning::Entry& e : store.latest(f, LatestShown))
        latestList.addItem(ListLine(e));
    latestCaption.setCaption("あたらしい けっか（ぜんぶで " + std::to_string(store.count(f)) +
                             " こ）");
    practiceLabel.setCaption(PracticeLine(store.all({.Who = f.Who,
                                                     .Name = f.Name,
                                                     .Window = f.Window,
                                                     .Within = learning::Period::ThisWeek}),
                                          forms::today().text()));
}

void frmRecord::classLineTick() {
    if (const classroom::ClassSync* sync = app().classSync(); sync && classLineLabel.visible())
        classLineLabel.setCaption(classLine(sync->state()));
}

void frmRecord::ShowStatus(const std::string& news) {
    const std::string problem = class_ ? class_->status() : app().recorder().status();
    statusLabel.setCaption(news.empty() ? problem : news);
}

void frmRecord::nameChosen() {
    AskToErase(Erasing::NotAsking);
    ShowView();
}

void frmRecord::drillChosen() {
    AskToErase(Erasing::NotAsking);
    ShowView();
}

void frmRecord::ShowView() {
    ShowSameButton();
    if (weakView_)
        weakSpots.refresh();
    else
        ShowResults();
}

void frmRecord::printClicked() {
    ShowStatus(PrintDocument(weakView_ ? weakSpotsDocument() : recordDocument())
                   ? "いんさつします"
                   : "いま いんさつちゅうです。おわってから もういちど おしてください");
}

void frmRecord::csvClicked() {
    const std::string folder = app().documentsFolder();
    const std::string path = writeCsv(source(), Shown(), folder, class_ ? "クラス" : "きろく");
    ShowStatus(path.empty() ? "CSVが かけません: " + folder : "CSVを ほぞんしました: " + path);
}

void frmRecord::eraseClicked() {
    if (class_) return;
    AskToErase(Erasing::Asking);
    // What the view shows: the child and the drill chosen, and in the にがて view its period.
    // Exactly that is erased on "はい", whatever is chosen meanwhile.
    erasing_ = Shown();
    if (weakView_) erasing_.Within = weakSpots.shownPeriod();
    statusLabel.setCaption("みえている " + std::to_string(source().count(erasing_)) +
                           " こを けしますか？");
}

void frmRecord::eraseConfirmed() {
    AskToErase(Erasing::NotAsking);
    if (class_) return;
    const long long erased = app().recorder().erase(erasing_);
    FillChoosers();
    ShowView();
    ShowStatus(erased < 0 ? std::string() : std::to_string(erased) + " こ けしました");
}

void frmRecord::eraseCancelled() {
    AskToErase(Erasing::NotAsking);
    ShowStatus();
}

void frmRecord::AskToErase(Erasing state) {
    const bool asking = state == Erasing::Asking;
    eraseYes.setVisible(asking);
    eraseNo.setVisible(asking);
    sameButton.setVisible(!asking);
    if (asking) AskSame(false);
}

void frmRecord::ShowSameButton() {
    // Only this computer's record, and a child chosen; the class server's accounts stay apart.
    const learning::Filter f = Shown();
    const bool chosen = !class_ && f.Who == learning::Filter::Names::One;
    const bool together = chosen && !source().togetherWith(f.Name).empty();
    sameButton.setCaption(together ? "わける" : "おなじ 子");
    sameButton.setEnabled(chosen && (together || names_.size() > 1));
}

void frmRecord::AskSame(bool asking) {
    for (Control* c :
         std::initializer_list<Control*>{&sameCaption, &sameChooser, &sameYes, &sameNo})
        c->setVisible(asking);
    statusLabel.setVisible(!asking);
}

void frmRecord::sameClicked() {
    const learning::Filter f = Shown();
    if (class_ || f.Who != learning::Filter::Names::One) return;
    AskToErase(Erasing::NotAsking);
    const std::vector<std::string> together = source().togetherWith(f.Name);
    if (!together.empty()) {
        // Undoing: the names stand apart again, their results as they were typed.
        const bool apart = app().recorder().putApart(f.Name);
        FillChoosers();
        ShowView();
        ShowStatus(apart ? shownName(f.Name) + "と いっしょの なまえを わけました" : std::string());
        return;
    }
    sameChild_ = f.Name;
    sameNames_.clear();
    sameChooser.clear();
    for (const std::string& n : names_)
        if (n != f.Name) {
            sameNames_.push_back(n);
            sameChooser.addItem(shownName(n));
        }
    if (sameNames_.empty()) return;
    sameChooser.setListIndex(0);
    sameCaption.setCaption(shownName(f.Name) + "と おなじ 子:");
    AskSame(true);
}

void frmRecord::sameConfirmed() {
    AskSame(false);
    const int i = sameChooser.listIndex();
    if (class_ || i < 0 || size_t(i) >= sameNames_.size()) return;
    const std::string name = sameNames_[size_t(i)];
    const bool together = app().recorder().putTogether(name, sameChild_);
    FillChoosers();
    ShowView();
    ShowStatus(together ? shownName(name) + "を " + shownName(sameChild_) +
                              "と おなじ 子に しました（「わける」で もどせます）"
                        : std::string());
}

void frmRecord::sameCancelled() {
    AskSame(false);
    ShowStatus();
}

void frmRecord::weakSpotsClicked() {
    weakView_ = !weakView_;
    for (Control* c : std::initializer_list<Control*>{&scoreChart, &timeChart, &latestCaption,
                                                      &practiceLabel, &latestList})
        c->setVisible(!weakView_);
    weakSpots.setVisible(weakView_);
    weakSpotsButton.setCaption(weakView_ ? "グラフ" : "にがて");
    ShowView();
}

void frmRecord::closeClicked() {
    Show(class_ ? windows::Class : windows::Menu);
    Unload();
}

} // namespace recordview
