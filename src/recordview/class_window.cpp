#include "recordview/class_window.h"

#include "learning/class_board.h"
#include "platform/classroom/class_sync.h"
#include "platform/forms/application.h"
#include "recordview/look.h"
#include "recordview/record_text.h"
#include "recordview/record_window.h"
#include "windows/windows.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace recordview {

using namespace forms;

namespace {

constexpr Color HeaderBack = 0x00E0E0E0;
constexpr Color StuckBack = 0x00D8D8FF; // a light red, the "！" itself in the status red
constexpr Color Untouched = White;
constexpr int TableLeft = 240, HeaderTop = 960, HeaderHeight = 480, RowTop = 1440;
constexpr int RowHeight = 270;
constexpr int PupilWidth = 2280, DrillWidth = 860, NoteWidth = 3040;

int columnLeft(int column) {
    if (column == 0) return TableLeft;
    if (column <= frmClass::DrillsAcross) return TableLeft + PupilWidth + (column - 1) * DrillWidth;
    return TableLeft + PupilWidth + frmClass::DrillsAcross * DrillWidth;
}
int columnWidth(int column) {
    return column == 0 ? PupilWidth : column <= frmClass::DrillsAcross ? DrillWidth : NoteWidth;
}

ButtonProps button(std::string caption, int left, int top, int width) {
    return {.Caption = std::move(caption),
            .At = {left, top, width, 375},
            .Font = Gothic(9, Bold),
            .BackColor = ButtonBlue,
            .Graphical = true};
}

int percentOf(int score, int full) {
    return int(std::lround(score * 100.0 / std::max(full, 1)));
}

const char* arrow(int trend) {
    return trend > 0 ? "↑" : trend < 0 ? "↓" : "→";
}

std::string titleOf(const std::string& window, const std::vector<learning::Drill>& drills) {
    for (const learning::Drill& d : drills)
        if (d.Window == window) return d.Title.empty() ? window : d.Title;
    return window;
}

std::string clockNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

} // namespace

std::string CellText(const learning::BoardCell& c) {
    // The percent sign is in the legend: "12 100%↑" would not fit a cell.
    return std::to_string(c.ThisWeek) + " " +
           std::to_string(percentOf(c.LatestScore, c.LatestFull)) + arrow(c.Trend);
}

std::string PupilText(const learning::BoardRow& r) {
    std::string names;
    for (const std::string& n : r.Names) {
        const std::string shown = shownName(n);
        if (n.empty() || shown == NoName) continue;
        names += (names.empty() ? "" : "・") + shown;
    }
    const std::string account = shownName(r.Account);
    return names.empty() ? account : account + "（" + names + "）";
}

std::string StuckText(const learning::BoardRow& r, const std::vector<learning::Drill>& drills) {
    return learning::stuckReason(r, [&](const std::string& w) { return titleOf(w, drills); });
}

frmClass::frmClass(Application& app) : Form(app, std::string(windows::Class)) {
    window({.Caption = "クラス", .ClientWidth = 14400, .ClientHeight = 8280, .BackColor = Paper});

    titleLabel.layout({.Caption = "クラス",
                       .At = {240, 120, 13920, 435},
                       .Font = Gothic(16, Bold),
                       .BackColor = Paper,
                       .ForeColor = TitleGreen});
    legendLabel.layout(
        {.Caption = "ますの みかた: こんしゅうの まいすう  さいごの てんすう（％）  " +
                    learning::trendRuleText() + "なまえを おすと その こどもの きろくが でます。",
         .At = {240, 630, 13920, 270},
         .Font = Gothic(9),
         .BackColor = Paper});
    for (int column = 0; column < Across; ++column)
        headers.add(column, LabelProps{.Caption = column == 0            ? "なまえ"
                                                  : column == NoteColumn ? "ようす"
                                                                         : "",
                                       .At = {columnLeft(column), HeaderTop, columnWidth(column),
                                              HeaderHeight},
                                       .Font = Gothic(8, Bold),
                                       .BackColor = HeaderBack,
                                       .ForeColor = Black,
                                       .Alignment = Align::Center,
                                       .BorderStyle = Border::Single,
                                       .Visible = column == 0 || column == NoteColumn});
    for (int row = 0; row < RowsShown; ++row)
        for (int column = 0; column < Across; ++column)
            cells.add(row * Across + column,
                      LabelProps{.At = {columnLeft(column), RowTop + row * RowHeight,
                                        columnWidth(column), RowHeight},
                                 .Font = Gothic(column == 0 ? 9 : 8),
                                 .BackColor = Untouched,
                                 .ForeColor = column == NoteColumn ? StatusRed : Black,
                                 .Alignment = column == 0 || column == NoteColumn ? Align::Left
                                                                                  : Align::Center,
                                 .BorderStyle = Border::Single,
                                 .Visible = false});
    const int below = RowTop + RowsShown * RowHeight + 60;
    previousButton.layout(button("▲ まえ", 240, below, 1095));
    nextButton.layout(button("▼ つぎ", 1440, below, 1095));
    pageLabel.layout({.At = {2640, below + 60, 6000, 300}, .Font = Gothic(9), .BackColor = Paper});
    statusLabel.layout({.At = {240, below + 450, 13920, 300},
                        .Font = Gothic(9),
                        .BackColor = Paper,
                        .ForeColor = StatusRed});
    const int buttons = below + 840;
    printButton.layout(button("いんさつ", 240, buttons, 1095));
    csvButton.layout(button("CSVでほぞん", 1440, buttons, 1335));
    weakSpotsButton.layout(button("にがて", 11760, buttons, 1095));
    closeButton.layout(button("とじる", 13065, buttons, 1095));

    printButton.Click = [this] { printClicked(); };
    csvButton.Click = [this] { csvClicked(); };
    weakSpotsButton.Click = [this] { weakSpotsClicked(); };
    closeButton.Click = [this] { closeClicked(); };
    previousButton.Click = [this] { previousClicked(); };
    nextButton.Click = [this] { nextClicked(); };
    cells.Click = [this](int index) { pupilClicked(index); };
    waitTimer.layout({.Interval = 500, .Enabled = false});
    waitTimer.Tick = [this] { waitTick(); };
}

classroom::ClassReader* frmClass::reader() {
    if (given_) return given_;
    // Made the first time the view opens, and kept while the program runs: the record
    // window opened from here reads through it too.
    const classroom::ClassSync* sync = app().classSync();
    if (!own_ && !ownTried_ && sync) {
        ownTried_ = true;
        own_ = classroom::openClassReader(sync->conninfo());
    }
    return own_.get();
}

void frmClass::Form_Load() {
    page_ = 0;
    problem_.clear();
    const classroom::ClassSync* sync = app().classSync();
    if (!given_ && sync) {
        // The program's class is read on a thread of the watch's own; the table follows its
        // news there, so nothing the server does or fails to do holds this window.
        if (reading_) reading_->onNews(nullptr);
        reading_ = nullptr;
        std::weak_ptr<frmClass*> alive = self_;
        watch_ = std::make_unique<classroom::ClassWatch>(
            [conninfo = sync->conninfo()] { return classroom::openClassReader(conninfo); },
            [alive](classroom::ClassWatch::Reading reading) {
                const auto self = alive.lock();
                if (!self) return;
                (*self)->app().dispatch([alive, reading = std::move(reading)]() mutable {
                    if (const auto still = alive.lock(); still && (*still)->loaded())
                        (*still)->Read(std::move(reading));
                });
            });
        Refresh();
        return;
    }
    classroom::ClassReader* r = reader();
    if (r != reading_ && reading_) reading_->onNews(nullptr);
    reading_ = r;
    if (r) {
        // News come on the event thread, from outside any handler: the table is read again
        // once for however many arrive while a handler runs.
        std::weak_ptr<frmClass*> alive = self_;
        r->onNews([alive] {
            const auto self = alive.lock();
            if (!self) return;
            frmClass* w = *self;
            if (w->refreshWaiting_) return;
            w->refreshWaiting_ = true;
            w->app().dispatch([alive] {
                if (const auto still = alive.lock()) {
                    (*still)->refreshWaiting_ = false;
                    if ((*still)->loaded()) (*still)->Refresh();
                }
            });
        });
    }
    Refresh();
}

void frmClass::Refresh() {
    if (watch_) {
        if (!watch_->reading()) askedAt_ = std::chrono::steady_clock::now();
        watch_->read();
        waitTimer.setEnabled(true);
        return;
    }
    classroom::ClassReader* r = reading_;
    ShowBoard(r ? r->board() : learning::Board{});
}

void frmClass::Read(classroom::ClassWatch::Reading reading) {
    problem_ = std::move(reading.Problem);
    // A failed read keeps the table last read, and the line says why.
    if (problem_.empty() || board_.Rows.empty()) {
        ShowBoard(std::move(reading.Board));
    } else {
        ShowStatus();
    }
    if (!watch_ || !watch_->reading()) waitTimer.setEnabled(false);
}

void frmClass::waitTick() {
    if (!watch_ || !watch_->reading()) {
        waitTimer.setEnabled(false);
        return;
    }
    const auto waited = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::steady_clock::now() - askedAt_);
    if (waited.count() >= 2)
        ShowStatus("クラスのサーバーを よんでいます（" + std::to_string(waited.count()) +
                   "びょう）");
}

void frmClass::ShowBoard(learning::Board board) {
    const std::string previous = board_.ClassName;
    board_ = std::move(board);
    if (board_.ClassName.empty()) board_.ClassName = previous;
    titleLabel.setCaption("クラス　" + board_.ClassName);
    const int pages = std::max(1, int((board_.Rows.size() + RowsShown - 1) / RowsShown));
    page_ = std::clamp(page_, 0, pages - 1);
    for (int column = 1; column <= DrillsAcross; ++column) {
        headers[column].setVisible(size_t(column) <= board_.Drills.size());
        if (size_t(column) <= board_.Drills.size()) {
            const learning::Drill& d = board_.Drills[size_t(column - 1)];
            headers[column].setCaption(d.Title.empty() ? d.Window : d.Title);
        }
    }
    ShowPage();
    ShowStatus();
}

void frmClass::ShowPage() {
    const size_t first = size_t(page_) * RowsShown;
    const size_t drills = std::min<size_t>(board_.Drills.size(), DrillsAcross);
    for (int row = 0; row < RowsShown; ++row) {
        const size_t at = first + size_t(row);
        const bool shown = at < board_.Rows.size();
        for (int column = 0; column < Across; ++column) {
            Label& cell = cells[row * Across + column];
            const bool drillColumn = column >= 1 && column <= DrillsAcross;
            cell.setVisible(shown && (!drillColumn || size_t(column) <= drills));
        }
        if (!shown) continue;
        const learning::BoardRow& pupil = board_.Rows[at];
        const bool stuck = pupil.stuck();
        const std::string why = stuck ? StuckText(pupil, board_.Drills) : std::string();
        Label& name = cells[row * Across];
        name.setCaption((stuck ? "！" : "") + PupilText(pupil));
        name.setForeColor(stuck ? StatusRed : Black);
        name.setDescription(PupilText(pupil) + (pupil.LastSeen.empty()
                                                    ? std::string()
                                                    : " さいごは " + pupil.LastSeen));
        for (size_t d = 0; d < drills; ++d) {
            Label& cell = cells[row * Across + int(d) + 1];
            const learning::Drill& drill = board_.Drills[d];
            const auto it = std::find_if(
                pupil.Cells.begin(), pupil.Cells.end(),
                [&](const learning::BoardCell& c) { return c.Window == drill.Window; });
            if (it == pupil.Cells.end()) {
                cell.setCaption("");
                cell.setBackColor(Untouched);
                cell.setDescription(titleOf(drill.Window, board_.Drills) + " まだ やっていない");
                continue;
            }
            cell.setCaption(CellText(*it));
            cell.setBackColor(it->Stuck ? StuckBack : Untouched);
            cell.setDescription(titleOf(drill.Window, board_.Drills) + " こんしゅう " +
                                std::to_string(it->ThisWeek) + "まい（ぜんぶで " +
                                std::to_string(it->Sheets) + "まい） さいご " +
                                std::to_string(it->LatestScore) + "/" +
                                std::to_string(it->LatestFull) + "てん");
        }
        cells[row * Across + NoteColumn].setCaption(why.empty() ? "" : "！ " + why);
    }
    const size_t count = board_.Rows.size();
    const size_t last = std::min(count, first + RowsShown);
    pageLabel.setCaption(count == 0 ? "まだ けっかが ありません"
                                    : std::to_string(first + 1) + "〜" + std::to_string(last) +
                                          "にんめ（" + std::to_string(count) + "にん）");
    previousButton.setEnabled(page_ > 0);
    nextButton.setEnabled(last < count);
}

void frmClass::ShowStatus(const std::string& news) {
    if (!news.empty()) {
        statusLabel.setCaption(news);
        return;
    }
    if (!reading_ && !watch_) {
        statusLabel.setCaption("クラスのサーバーが ありません");
        return;
    }
    const std::string problem = watch_ ? problem_ : reading_->status();
    std::string line = problem.empty() ? clockNow() + " の ようす" : problem;
    if (board_.Drills.size() > size_t(DrillsAcross))
        line += "（ドリルは はじめの " + std::to_string(DrillsAcross) + "こだけ）";
    statusLabel.setCaption(line);
}

void frmClass::pupilClicked(int index) {
    const size_t at = size_t(page_) * RowsShown + size_t(index / Across);
    if (at < board_.Rows.size()) OpenRecord(board_.Rows[at].Account, false);
}

void frmClass::OpenRecord(const std::string& account, bool weakSpots) {
    // The record window reads on this thread, through a reader of its own, each read bounded.
    classroom::ClassReader* r = reading_ ? reading_ : reader();
    if (!r) return;
    Form* f = app().form(windows::Record);
    auto* record = dynamic_cast<frmRecord*>(f);
    if (!record) return;
    if (record->loaded()) record->Unload();
    record->readClass(*r, account, weakSpots);
    Show(windows::Record);
}

void frmClass::printClicked() {
    PrintForm();
}

void frmClass::csvClicked() {
    CsvRows rows;
    for (const learning::BoardRow& r : board_.Rows) {
        std::string names;
        for (const std::string& n : r.Names)
            names += (names.empty() ? "" : "・") + n;
        const std::string why = StuckText(r, board_.Drills);
        if (r.Cells.empty()) rows.push_back({r.Account, names, "", "", "", "", "", "", why});
        for (const learning::BoardCell& c : r.Cells)
            rows.push_back({r.Account, names, titleOf(c.Window, board_.Drills),
                            std::to_string(c.ThisWeek), std::to_string(c.Sheets),
                            std::to_string(c.LatestScore), std::to_string(c.LatestFull),
                            arrow(c.Trend), why});
    }
    const std::string path = stampedCsvPath(app().documentsFolder(), "クラス");
    ShowStatus(writeCsvFile(path, ClassCsvHeader, rows) ? "CSVを ほぞんしました: " + path
                                                        : "CSVが かけません: " + path);
}

void frmClass::weakSpotsClicked() {
    OpenRecord({}, true);
}

void frmClass::Closing() {
    // Closed however: the watch stops listening and reading.
    watch_.reset();
    waitTimer.setEnabled(false);
}

void frmClass::closeClicked() {
    if (reading_) reading_->onNews(nullptr);
    reading_ = nullptr;
    watch_.reset();
    Show(windows::Menu);
    Unload();
}

void frmClass::previousClicked() {
    --page_;
    ShowPage();
}

void frmClass::nextClicked() {
    ++page_;
    ShowPage();
}

} // namespace recordview
