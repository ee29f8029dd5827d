#include "recordview/class_window.h"

#include "learning/class_board.h"
#include "platform/classroom/class_sync.h"
#include "platform/forms/application.h"
#include "platform/forms/plain_text.h"
#include "recordview/look.h"
#include "recordview/record_text.h"
#include "recordview/record_window.h"
#include "recordview/work_window.h"
#include "windows/windows.h"

#include <algorithm>
#include <cmath>

namespace recordview {

using namespace forms;

namespace {

constexpr Color HeaderBack = 0x00E0E0E0;
constexpr Color StuckBack = 0x00D8D8FF; // a light red, the "！" itself in the status red
constexpr Color Untouched = White;
constexpr int TableLeft = 240;
constexpr int StuckTop = 1470, StuckListTop = 1830, StuckListHeight = 1140;
constexpr int HeaderTop = 3090, HeaderHeight = 330, RowTop = HeaderTop + HeaderHeight;
constexpr int RowHeight = 285;
constexpr int PupilWidth = 2520, DrillWidth = 1080, NoteWidth = 1800;
constexpr int RowsAtFirst = 20;
// Below the rows: the page buttons, the status line and the buttons.
constexpr int BelowHeight = 1440;
constexpr int WindowWidth =
    TableLeft * 2 + PupilWidth + frmClass::DrillsAcross * DrillWidth + NoteWidth;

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

const char* trendWords(int trend) {
    return trend > 0 ? "上がった" : trend < 0 ? "下がった" : "変わらない";
}

// The names typed under an account, each shown on one line, none empty, "・" between.
std::string namesOf(const learning::BoardRow& r) {
    std::string names;
    for (const std::string& n : r.Names) {
        const std::string shown = shownName(n);
        if (n.empty() || shown == NoName) continue;
        names += (names.empty() ? "" : "・") + shown;
    }
    return names;
}

// How a row sorts by name: its first typed name, or its account when none was typed.
std::string sortName(const learning::BoardRow& r) {
    for (const std::string& n : r.Names)
        if (!n.empty() && shownName(n) != NoName) return shownName(n);
    return shownName(r.Account);
}

} // namespace

std::string DrillName(const std::string& window, const std::vector<learning::Drill>& drills) {
    std::string title;
    for (const learning::Drill& d : drills)
        if (d.Window == window) title = d.Title;
    return shownDrill(window, title);
}

std::string CellText(const learning::BoardCell& c) {
    return std::to_string(c.ThisWeek) + "枚 " +
           std::to_string(percentOf(c.LatestScore, c.LatestFull)) + "%" + arrow(c.Trend);
}

std::string CellDescription(const learning::BoardCell& c, const std::string& drill) {
    return (c.Stuck ? "！要注意 " : "") + drill + " 今週 " + std::to_string(c.ThisWeek) +
           "枚（全部で " + std::to_string(c.Sheets) + "枚）、最新 " +
           std::to_string(c.LatestScore) + "/" + std::to_string(c.LatestFull) + "点（" +
           std::to_string(percentOf(c.LatestScore, c.LatestFull)) + "%）、前より" +
           trendWords(c.Trend);
}

std::string PupilText(const learning::BoardRow& r) {
    const std::string names = namesOf(r);
    const std::string account = shownName(r.Account);
    return names.empty() ? account : names + "（" + account + "）";
}

std::string StuckText(const learning::BoardRow& r, const std::vector<learning::Drill>& drills) {
    return learning::stuckReason(r, [&](const std::string& w) { return DrillName(w, drills); });
}

std::string StuckNote(const learning::BoardRow& r, const std::vector<learning::Drill>& drills) {
    std::string note;
    if (r.NoRightAnswer) note = "正解なし";
    // The lesson's drill is the one chosen above the table: the note need not name it.
    if (!r.LessonNotDone.empty()) note += (note.empty() ? "" : "・") + learning::notYetText();
    for (const learning::BoardCell& c : r.Cells)
        if (c.Stuck) note += (note.empty() ? "" : "・") + DrillName(c.Window, drills);
    return note;
}

std::string ClassLegend(bool lesson) {
    return "表の見方: 今週の枚数、最新の得点（%）と傾向（" + learning::trendRuleText() +
           "）。●は今日 取り組んだ子。名前やますを押すと その子の記録が開きます。\n"
           "★は かだい: できた数/出した数と最高点、未は まだ始めていない子。\n" +
           learning::stuckRuleText(lesson) + "。";
}

std::vector<TableColumn> ColumnsOf(const learning::Board& b) {
    std::vector<TableColumn> out;
    for (const learning::ClassWork& w : b.Work)
        if (out.size() < WorkAcross) out.push_back({&w, w.Of.Window});
    for (const learning::Drill& d : b.Drills)
        out.push_back({nullptr, d.Window});
    return out;
}

std::string ColumnHeader(const TableColumn& c, const std::vector<learning::Drill>& drills) {
    return c.Work ? "★" + std::string(windows::shortNameOf(c.Window)) : DrillName(c.Window, drills);
}

std::string Amount(const learning::Assignment& a, int n) {
    return std::to_string(n) + (learning::inMinutes(a) ? "分" : "回");
}

std::string WorkName(const learning::ClassWork& w) {
    return learning::titleOf(w.Of, " ") + " " + Amount(w.Of, w.Of.Times) + " " +
           learning::monthDay(w.Of.LastDay) + "まで";
}

std::string WorkCellText(const learning::ClassWork& w, const std::string& account) {
    if (!w.Accounts.empty() &&
        std::find(w.Accounts.begin(), w.Accounts.end(), account) == w.Accounts.end())
        return {};
    for (const auto& [who, p] : w.Pupils)
        if (who == account)
            return std::string(p.Done >= w.Of.Times ? "◎" : "") +
                   std::to_string(std::min(p.Done, w.Of.Times)) + "/" + Amount(w.Of, w.Of.Times) +
                   " " + std::to_string(p.BestPercent) + "%";
    return "未";
}

frmClass::frmClass(Application& app) : Form(app, std::string(windows::Class)) {
    window({.Caption = "クラス",
            .ClientWidth = WindowWidth,
            .ClientHeight = RowTop + RowsAtFirst * RowHeight + BelowHeight,
            .BackColor = Paper,
            .Sizable = true});
    const int wide = WindowWidth - 2 * TableLeft;

    titleLabel.layout({.Caption = "クラス",
                       .At = {240, 120, wide, 435},
                       .Font = Gothic(16, Bold),
                       .BackColor = Paper,
                       .ForeColor = TitleGreen});
    legendLabel.layout({.Caption = ClassLegend(false),
                        .At = {240, 600, wide, 810},
                        .Font = Gothic(9),
                        .BackColor = Paper});
    stuckCaption.layout({.Caption = "つまずいている子",
                         .At = {240, StuckTop, 7200, 300},
                         .Font = Gothic(10.5, Bold),
                         .BackColor = Paper,
                         .ForeColor = StatusRed});
    lessonCaption.layout({.Caption = "授業のドリル",
                          .At = {WindowWidth - 240 - 2400 - 840 - 3600, StuckTop, 1200, 300},
                          .Font = Gothic(9, Bold),
                          .BackColor = Paper,
                          .Alignment = Align::Right});
    lessonChooser.layout(
        {.At = {WindowWidth - 240 - 2400 - 840 - 2280 - 120, StuckTop - 60, 2280, 375},
         .Font = Gothic(9)});
    orderCaption.layout({.Caption = "並び順",
                         .At = {WindowWidth - 240 - 2400 - 840, StuckTop, 840, 300},
                         .Font = Gothic(9, Bold),
                         .BackColor = Paper,
                         .Alignment = Align::Right});
    orderChooser.layout(
        {.At = {WindowWidth - 240 - 2280, StuckTop - 60, 2280, 375}, .Font = Gothic(9)});
    stuckList.Opened = [this](int i) { stuckOpened(i); };
    stuckList.layout({.At = {240, StuckListTop, wide, StuckListHeight},
                      .Font = Gothic(9),
                      .Name = "つまずいている子"});
    for (int column = 0; column < Across; ++column)
        headers.add(
            column,
            LabelProps{.Caption = column == 0            ? "名前"
                                  : column == NoteColumn ? "要注意"
                                                         : "",
                       .At = {columnLeft(column), HeaderTop, columnWidth(column), HeaderHeight},
                       .Font = Gothic(column == 0 || column == NoteColumn ? 8 : 7, Bold),
                       .BackColor = HeaderBack,
                       .ForeColor = Black,
                       .Alignment = Align::Center,
                       .BorderStyle = Border::Single,
                       .Visible = column == 0 || column == NoteColumn});
    // Every row a tall window may show; those below the window stay hidden. A pupil's name and
    // cells are reached by Tab in the order they stand, and Enter opens them as a click does.
    // A drill's cell and the note are written smaller when their text is wider than the column
    // ("12枚 100%→"), rather than wrapped onto a second line the row has no room for.
    for (int row = 0; row < RowsMost; ++row)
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
                                 .Visible = false,
                                 .TabStop = column != NoteColumn,
                                 .Fitting = column == 0 ? Fit::Clip : Fit::Shrink});
    const int below = RowTop + RowsAtFirst * RowHeight + 60;
    previousButton.layout(button("▲ 前へ", 240, below, 1095));
    nextButton.layout(button("▼ 次へ", 1440, below, 1095));
    pageLabel.layout({.At = {2640, below + 60, 6000, 300}, .Font = Gothic(9), .BackColor = Paper});
    statusLabel.layout(
        {.At = {240, below + 450, wide, 300}, .Font = Gothic(9), .BackColor = Paper});
    const int buttons = below + 840;
    printButton.layout(button("印刷", 240, buttons, 1095));
    csvButton.layout(button("CSVで保存", 1440, buttons, 1335));
    workButton.layout(button("かだい", 2880, buttons, 1095));
    weakSpotsButton.layout(
        button("苦手な問題", WindowWidth - 240 - 1095 - 105 - 1575, buttons, 1575));
    closeButton.layout(button("閉じる", WindowWidth - 240 - 1095, buttons, 1095));

    printButton.Click = [this] { printClicked(); };
    csvButton.Click = [this] { csvClicked(); };
    workButton.Click = [this] { workClicked(); };
    weakSpotsButton.Click = [this] { weakSpotsClicked(); };
    closeButton.Click = [this] { closeClicked(); };
    previousButton.Click = [this] { previousClicked(); };
    nextButton.Click = [this] { nextClicked(); };
    orderChooser.Click = [this] { orderChosen(); };
    lessonChooser.Click = [this] { lessonChosen(); };
    cells.Click = [this](int index) { cellClicked(index); };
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
    awaySince_.clear();
    orderChooser.clear();
    for (const char* order : {"名前順", "アカウント順", "つまずき順"})
        orderChooser.addItem(order);
    orderChooser.setListIndex(int(Order::ByName));
    // Every drill of the program, so that a lesson's drill can be chosen before anyone has
    // played it.
    lessonChooser.clear();
    lessonChooser.addItem("なし");
    lessonWindows_.clear();
    for (std::string_view w : windows::All)
        if (const std::string_view name = windows::shortNameOf(w); !name.empty()) {
            lessonWindows_.emplace_back(w);
            lessonChooser.addItem(std::string(name));
        }
    lessonChooser.setListIndex(0);
    lesson_.clear();
    legendLabel.setCaption(ClassLegend(false));
    order_.clear();
    PlaceRows();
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

void frmClass::Form_Resize() {
    PlaceRows();
    ShowPage();
}

void frmClass::PlaceRows() {
    const int fit = int((ScaleHeight() - RowTop - BelowHeight) / RowHeight);
    rowsShown_ = std::clamp(fit, 1, RowsMost);
    const int below = RowTop + rowsShown_ * RowHeight + 60;
    previousButton.setTop(below);
    nextButton.setTop(below);
    pageLabel.setTop(below + 60);
    statusLabel.setTop(below + 450);
    for (CommandButton* b : {&printButton, &csvButton, &workButton, &weakSpotsButton, &closeButton})
        b->setTop(below + 840);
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
    awaySince_ = std::move(reading.AwaySince);
    // A failed read keeps the table last read, and the line says why.
    if (awaySince_.empty() && (problem_.empty() || board_.Rows.empty())) {
        ShowBoard(std::move(reading.Board));
        if (problem_.empty()) FollowRecord();
    } else {
        ShowStatus();
    }
    if (!watch_ || !watch_->reading()) waitTimer.setEnabled(false);
}

void frmClass::FollowRecord() {
    // A pupil's record opened from here follows the class too.
    if (!app().isLoaded(windows::Record)) return;
    auto* record = dynamic_cast<frmRecord*>(app().form(windows::Record));
    if (record && record->readingClass()) record->Follow();
}

void frmClass::waitTick() {
    if (!watch_ || !watch_->reading()) {
        waitTimer.setEnabled(false);
        return;
    }
    const auto waited = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::steady_clock::now() - askedAt_);
    if (waited.count() >= 2)
        ShowStatus("クラスのサーバーを読み込んでいます（" + std::to_string(waited.count()) +
                   "秒）");
}

void frmClass::ShowBoard(learning::Board board) {
    const std::string previous = board_.ClassName;
    board_ = std::move(board);
    if (board_.ClassName.empty()) board_.ClassName = previous;
    learning::chooseLesson(board_, lesson_);
    titleLabel.setCaption("クラス　" + board_.ClassName);
    columns_ = ColumnsOf(board_);
    for (int column = 1; column <= DrillsAcross; ++column) {
        const bool shown = size_t(column) <= columns_.size();
        headers[column].setVisible(shown);
        if (!shown) continue;
        const TableColumn& c = columns_[size_t(column - 1)];
        headers[column].setCaption(ColumnHeader(c, board_.Drills));
        headers[column].setDescription(c.Work ? "かだい " + WorkName(*c.Work) : "");
    }
    Arrange(false);
    ShowStuck();
    ShowPage();
    ShowStatus();
}

const learning::BoardRow* frmClass::RowOf(const std::string& account) const {
    for (const learning::BoardRow& r : board_.Rows)
        if (r.Account == account) return &r;
    return nullptr;
}

void frmClass::Arrange(bool again) {
    const Order order = Order(std::max(0, orderChooser.listIndex()));
    const auto before = [order](const learning::BoardRow* x, const learning::BoardRow* y) {
        if (order == Order::StuckFirst && x->stuck() != y->stuck()) return x->stuck();
        if (order != Order::ByAccount) {
            const std::string nx = sortName(*x), ny = sortName(*y);
            if (nx != ny) return nx < ny;
        }
        return x->Account < y->Account;
    };
    std::vector<const learning::BoardRow*> known, fresh;
    const bool resort = again || order == Order::StuckFirst;
    for (const learning::BoardRow& r : board_.Rows) {
        const bool seen = std::find(order_.begin(), order_.end(), r.Account) != order_.end();
        (seen && !resort ? known : fresh).push_back(&r);
    }
    // Those already shown keep their places; pupils new to the table go below them.
    std::sort(known.begin(), known.end(),
              [this](const learning::BoardRow* x, const learning::BoardRow* y) {
                  return std::find(order_.begin(), order_.end(), x->Account) <
                         std::find(order_.begin(), order_.end(), y->Account);
              });
    std::sort(fresh.begin(), fresh.end(), before);
    order_.clear();
    for (const auto* list : {&known, &fresh})
        for (const learning::BoardRow* r : *list)
            order_.push_back(r->Account);
    const int pages = std::max(
        1, int((order_.size() + size_t(rowsShown_) - 1) / size_t(std::max(1, rowsShown_))));
    page_ = std::clamp(page_, 0, pages - 1);
}

void frmClass::ShowStuck() {
    stuckList.clear();
    stuckLines_.clear();
    int pupils = 0;
    for (const std::string& account : order_) {
        const learning::BoardRow* r = RowOf(account);
        if (!r || !r->stuck()) continue;
        ++pupils;
        for (const learning::StuckReason& why : learning::stuckReasons(
                 *r, [this](const std::string& w) { return DrillName(w, board_.Drills); })) {
            stuckList.addItem(PupilText(*r) + "　" + why.Text);
            stuckLines_.push_back({r->Account, why.Window});
        }
    }
    stuckCaption.setCaption(pupils == 0 ? "つまずいている子: いません"
                                        : "つまずいている子（" + std::to_string(pupils) +
                                              "人） 行を押すと その子の苦手な問題が開きます");
}

void frmClass::ShowPage() {
    const size_t first = size_t(page_) * size_t(rowsShown_);
    const size_t drills = std::min<size_t>(columns_.size(), DrillsAcross);
    for (int row = 0; row < RowsMost; ++row) {
        const size_t at = first + size_t(row);
        const bool shown = row < rowsShown_ && at < order_.size();
        const learning::BoardRow* pupil = shown ? RowOf(order_[at]) : nullptr;
        for (int column = 0; column < Across; ++column) {
            Label& cell = cells[row * Across + column];
            const bool drillColumn = column >= 1 && column <= DrillsAcross;
            cell.setVisible(pupil && (!drillColumn || size_t(column) <= drills));
        }
        if (!pupil) continue;
        const bool stuck = pupil->stuck();
        Label& name = cells[row * Across];
        name.setCaption(std::string(pupil->PlayedToday ? "●" : "　") + (stuck ? "！" : "") +
                        PupilText(*pupil));
        name.setForeColor(stuck ? StatusRed : Black);
        name.setDescription(
            (stuck ? "！要注意 " : "") + PupilText(*pupil) +
            (pupil->PlayedToday ? " 今日 取り組みました" : "") +
            (pupil->LastSeen.empty() ? std::string() : " 最後は " + pupil->LastSeen));
        for (size_t d = 0; d < drills; ++d) {
            Label& cell = cells[row * Across + int(d) + 1];
            if (const learning::ClassWork* work = columns_[d].Work) {
                const std::string text = WorkCellText(*work, pupil->Account);
                cell.setCaption(text);
                cell.setBackColor(text == "未" ? StuckBack : Untouched);
                cell.setDescription("かだい " + WorkName(*work) + " " +
                                    (text.empty()   ? "対象外"
                                     : text == "未" ? "まだ"
                                                    : text));
                continue;
            }
            const std::string drill = DrillName(columns_[d].Window, board_.Drills);
            const auto it = std::find_if(
                pupil->Cells.begin(), pupil->Cells.end(),
                [&](const learning::BoardCell& c) { return c.Window == columns_[d].Window; });
            if (it == pupil->Cells.end()) {
                cell.setCaption("");
                cell.setBackColor(Untouched);
                cell.setDescription(drill + " まだ取り組んでいません");
                continue;
            }
            cell.setCaption(CellText(*it));
            cell.setBackColor(it->Stuck ? StuckBack : Untouched);
            cell.setDescription(CellDescription(*it, drill));
        }
        const std::string note = StuckNote(*pupil, board_.Drills);
        Label& noteCell = cells[row * Across + NoteColumn];
        noteCell.setCaption(note.empty() ? "" : "！ " + note);
        noteCell.setDescription(note.empty() ? "" : "！要注意 " + StuckText(*pupil, board_.Drills));
    }
    const size_t count = order_.size();
    const size_t last = std::min(count, first + size_t(rowsShown_));
    pageLabel.setCaption(count == 0 ? "まだ結果がありません"
                                    : std::to_string(first + 1) + "〜" + std::to_string(last) +
                                          "人目（全" + std::to_string(count) + "人）");
    previousButton.setEnabled(page_ > 0);
    nextButton.setEnabled(last < count);
}

void frmClass::ShowStatus(const std::string& news) {
    std::string line = news;
    bool trouble = false;
    if (line.empty()) {
        if (!reading_ && !watch_) {
            line = "クラスのサーバーが設定されていません";
            trouble = true;
        } else if (!awaySince_.empty()) {
            line = "サーバーに つながっていません（" + awaySince_ + " から）";
            if (!problem_.empty()) line += "　" + problem_;
            trouble = true;
        } else {
            const std::string problem = watch_ ? problem_ : reading_->status();
            trouble = !problem.empty();
            line = trouble ? problem : forms::localNow("HH:mm:ss") + " 現在";
        }
        if (columns_.size() > size_t(DrillsAcross))
            line +=
                "（ドリルは最初の" + std::to_string(DrillsAcross) + "列だけ。印刷とCSVには全部）";
    }
    statusLabel.setCaption(line);
    statusLabel.setForeColor(trouble ? StatusRed : Black);
}

void frmClass::cellClicked(int index) {
    const int row = index / Across, column = index % Across;
    const size_t at = size_t(page_) * size_t(rowsShown_) + size_t(row);
    if (at >= order_.size() || column == NoteColumn) return;
    const learning::BoardRow* pupil = RowOf(order_[at]);
    if (!pupil) return;
    if (column == 0 || size_t(column) > columns_.size()) {
        OpenRecord(pupil->Account, false);
        return;
    }
    // A drill's cell (or a かだい's) opens that drill; a stuck one, what the pupil gets wrong
    // there.
    const std::string window = columns_[size_t(column - 1)].Window;
    const auto it = std::find_if(pupil->Cells.begin(), pupil->Cells.end(),
                                 [&](const learning::BoardCell& c) { return c.Window == window; });
    OpenRecord(pupil->Account, it != pupil->Cells.end() && it->Stuck, window);
}

void frmClass::stuckOpened(int index) {
    if (index < 0 || size_t(index) >= stuckLines_.size()) return;
    const StuckLine line = stuckLines_[size_t(index)];
    OpenRecord(line.Account, true, line.Window);
}

void frmClass::OpenRecord(const std::string& account, bool weakSpots, const std::string& window) {
    // The record window reads on this thread, through a reader of its own, each read bounded.
    classroom::ClassReader* r = reading_ ? reading_ : reader();
    if (!r) return;
    Form* f = app().form(windows::Record);
    auto* record = dynamic_cast<frmRecord*>(f);
    if (!record) return;
    if (record->loaded()) record->Unload();
    record->readClass(*r, account, weakSpots, window);
    Show(windows::Record);
}

void frmClass::printClicked() {
    ShowStatus(PrintDocument(classDocument())
                   ? "クラスの表を印刷します"
                   : "いま印刷中です。終わってから もう一度 押してください");
}

void frmClass::csvClicked() {
    CsvRows rows;
    const auto nameOf = [this](const std::string& w) { return DrillName(w, board_.Drills); };
    for (const std::string& account : order_) {
        const learning::BoardRow* r = RowOf(account);
        if (!r) continue;
        const std::string names = namesOf(*r);
        const std::vector<learning::StuckReason> reasons = learning::stuckReasons(*r, nameOf);
        // A reason stands on its own drill's row; one about no drill, or a drill the pupil
        // has no row of (the lesson's, not yet played), on the pupil's first row.
        const auto hasRow = [&](const std::string& window) {
            return std::any_of(r->Cells.begin(), r->Cells.end(),
                               [&](const learning::BoardCell& c) { return c.Window == window; });
        };
        const auto why = [&](const std::string& window, bool firstRow) {
            std::string text;
            for (const learning::StuckReason& reason : reasons)
                if (reason.Window == window || (firstRow && !hasRow(reason.Window)))
                    text += (text.empty() ? "" : "、") + reason.Text;
            return text;
        };
        // Each current かだい first: done as the week's count, asked as the sheets' in all, the
        // best score in percent of 100, "未" where the pupil has not begun.
        for (const learning::ClassWork& w : board_.Work) {
            const std::string text = WorkCellText(w, r->Account);
            if (text.empty()) continue;
            int done = 0, best = 0;
            for (const auto& [who, p] : w.Pupils)
                if (who == r->Account) {
                    done = p.Done;
                    best = p.BestPercent;
                }
            rows.push_back({r->Account, names, "かだい：" + WorkName(w), std::to_string(done),
                            std::to_string(w.Of.Times), text == "未" ? "" : std::to_string(best),
                            text == "未" ? "" : "100", "", text == "未" ? "未" : ""});
        }
        if (r->Cells.empty())
            rows.push_back({r->Account, names, "", "", "", "", "", "", why({}, true)});
        for (size_t i = 0; i < r->Cells.size(); ++i) {
            const learning::BoardCell& c = r->Cells[i];
            rows.push_back({r->Account, names, nameOf(c.Window), std::to_string(c.ThisWeek),
                            std::to_string(c.Sheets), std::to_string(c.LatestScore),
                            std::to_string(c.LatestFull), arrow(c.Trend), why(c.Window, i == 0)});
        }
    }
    const std::string path = stampedCsvPath(app().documentsFolder(), "クラス");
    ShowStatus(writeCsvFile(path, ClassCsvHeader, rows) ? "CSVを保存しました: " + path
                                                        : "CSVが書けません: " + path);
}

void frmClass::workClicked() {
    // The class's work is read and written through the reader the record window uses too.
    classroom::ClassReader* r = reading_ ? reading_ : reader();
    auto* work = dynamic_cast<frmWork*>(app().form(windows::Work));
    if (!r || !work) return;
    frmWork::Pupils pupils;
    for (const std::string& account : order_)
        if (const learning::BoardRow* row = RowOf(account))
            pupils.push_back({account, PupilText(*row)});
    if (work->loaded()) work->Unload();
    work->WorkOn(*r, std::move(pupils));
    Show(windows::Work);
}

void frmClass::weakSpotsClicked() {
    OpenRecord({}, true);
}

void frmClass::orderChosen() {
    Arrange(true);
    ShowStuck();
    ShowPage();
}

void frmClass::lessonChosen() {
    const int i = lessonChooser.listIndex();
    lesson_ =
        i > 0 && size_t(i) <= lessonWindows_.size() ? lessonWindows_[size_t(i - 1)] : std::string();
    legendLabel.setCaption(ClassLegend(!lesson_.empty()));
    learning::chooseLesson(board_, lesson_);
    Arrange(false);
    ShowStuck();
    ShowPage();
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
