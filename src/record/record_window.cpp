#include "record/record_window.h"

#include "platform/forms/application.h"
#include "workbook/window_names.h"

#include <cstdlib>

namespace records {

using namespace forms;

namespace {

constexpr Color Paper = 0x00F0FFF0;
constexpr Color ButtonBlue = 0x00FFC0C0;
constexpr Color TitleGreen = 0x00008000;
constexpr Color StatusRed = 0x000000C0;
constexpr const char* Everyone = "みんな";
constexpr const char* EveryDrill = "ぜんぶ";
constexpr const char* NoName = "（なまえなし）";

ButtonProps button(std::string caption, int left, int width = 1095, bool visible = true) {
    return {.Caption = std::move(caption),
            .At = {left, 7020, width, 375},
            .Font = Gothic(9, Bold),
            .BackColor = ButtonBlue,
            .Graphical = true,
            .Visible = visible};
}

// "2026-12-13 14:05:09" as "12/13 14:05".
std::string shortTime(const std::string& when) {
    if (when.size() < 16) return when;
    const int month = std::atoi(when.substr(5, 2).c_str());
    const int day = std::atoi(when.substr(8, 2).c_str());
    return std::to_string(month) + "/" + std::to_string(day) + " " + when.substr(11, 5);
}

} // namespace

std::string ListLine(const record::Entry& e) {
    const record::Result& r = e.Of;
    std::string line = shortTime(e.When) + "  " + r.Title;
    if (!r.Exercise.empty()) line += "  " + r.Exercise;
    if (!r.Level.empty()) line += "  " + r.Level;
    line += "  " + std::to_string(r.Score) + "／" + std::to_string(r.FullScore) + "てん  " +
            std::to_string(r.Seconds) + "びょう  " + (r.Name.empty() ? NoName : r.Name);
    return line;
}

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
    Command1.layout(button("いんさつ", 240));
    Command2.layout(button("CSVでほぞん", 1440, 1335));
    Command3.layout(button("けす", 2880));
    Command5.layout(button("はい", 4080, 855, false));
    Command6.layout(button("いいえ", 5040, 855, false));
    Command4.layout(button("とじる", 8265));

    Combo1.Click = [this] { Combo1_Click(); };
    Combo2.Click = [this] { Combo2_Click(); };
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    Command4.Click = [this] { Command4_Click(); };
    Command5.Click = [this] { Command5_Click(); };
    Command6.Click = [this] { Command6_Click(); };
}

void frmRecord::Form_Load() {
    // A result graded a moment ago is still on its way to the file: let it arrive first.
    app().recorder().flush(std::chrono::milliseconds(500));
    FillChoosers();
    ShowResults();
    ShowStatus();
}

record::Filter frmRecord::Shown() const {
    record::Filter f;
    const int who = Combo1.listIndex();
    if (who > 0 && size_t(who) <= names_.size()) {
        f.Who = record::Filter::Names::One;
        f.Name = names_[size_t(who - 1)];
    }
    const int drill = Combo2.listIndex();
    if (drill > 0 && size_t(drill) <= windows_.size()) f.Window = windows_[size_t(drill - 1)];
    return f;
}

void frmRecord::FillChoosers() {
    record::Recorder& store = app().recorder();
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
    Combo2.clear();
    Combo2.addItem(EveryDrill);
    int drill = 0;
    for (const record::Drill& d : store.drills()) {
        windows_.push_back(d.Window);
        Combo2.addItem(d.Title.empty() ? d.Window : d.Title);
        if (d.Window == before.Window) drill = int(windows_.size());
    }
    Combo2.setListIndex(drill);
}

void frmRecord::ShowResults() {
    record::Recorder& store = app().recorder();
    const record::Filter f = Shown();
    // Everyone's results: a line for each child, so one child's progress is not drawn as a
    // zigzag through another's.
    std::vector<record::Recorder::NamedSeries> children;
    if (f.Who == record::Filter::Names::Everyone && names_.size() > 1)
        children = store.seriesByName(f);
    else
        children.push_back({std::string(), store.series(f)});
    std::vector<ChartLine> scores, times;
    bool daily = false;
    for (const auto& [name, s] : children) {
        daily = daily || s.DailyMeans;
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
    for (const record::Entry& e : store.latest(f, LatestShown))
        List1.addItem(ListLine(e));
    Label4.setCaption("あたらしい けっか（ぜんぶで " + std::to_string(store.count(f)) + " こ）");
}

void frmRecord::ShowStatus(const std::string& news) {
    const std::string problem = app().recorder().status();
    Label5.setCaption(news.empty() ? problem : news);
}

void frmRecord::Combo1_Click() {
    AskToErase(Erasing::NotAsking);
    ShowResults();
}

void frmRecord::Combo2_Click() {
    AskToErase(Erasing::NotAsking);
    ShowResults();
}

void frmRecord::Command1_Click() {
    PrintForm();
}

void frmRecord::Command2_Click() {
    const std::string path = app().recorder().writeCsv(Shown(), app().documentsFolder());
    ShowStatus(path.empty() ? std::string() : "CSVを ほぞんしました: " + path);
}

void frmRecord::Command3_Click() {
    AskToErase(Erasing::Asking);
    Label5.setCaption("みえている " + std::to_string(app().recorder().count(Shown())) +
                      " こを けしますか？");
}

void frmRecord::Command5_Click() {
    AskToErase(Erasing::NotAsking);
    const long long erased = app().recorder().erase(Shown());
    FillChoosers();
    ShowResults();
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
    Show(windows::Menu);
    Unload();
}

} // namespace records
