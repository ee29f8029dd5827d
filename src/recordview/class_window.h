// The class view ("クラス"), on a teacher's computer: the class on the class server as a
// table of its pupils (each computer account, with the names typed under it) by the drills
// they played, and above it, whatever the page, the pupils who seem stuck and why. A cell says
// how many sheets this week, the latest score in percent and whether it went up or down against
// the two sheets before; a pupil who seems stuck is marked with a red "！". The table follows the
// class as results arrive (the server's news, no polling), says when the server is away and
// follows it again once it is back; it pages through a class too long for the window, which can
// be made taller to show more pupils.
//
// A click on a pupil (or Enter on a cell) opens the record window over the class with that
// pupil chosen; a line of the stuck list opens that pupil's にがて for that drill; "苦手な問題"
// opens it on what the whole class gets wrong. It prints the whole class as a document of text
// and lines, and saves the table as CSV. It reads the class and holds nothing but the table
// shown; it writes nothing to the server.
#pragma once

#include "platform/classroom/class_server.h"
#include "platform/classroom/class_watch.h"
#include "platform/forms/document.h"
#include "platform/forms/form.h"
#include "platform/forms/lists.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace recordview {

// A column of the table: one of the class's current かだい (the first few), or a drill played.
struct TableColumn {
    const learning::ClassWork* Work = nullptr;
    std::string Window; // the drill's
};
inline constexpr size_t WorkAcross = 3; // かだい columns at most

class frmClass final : public forms::Form {
public:
    explicit frmClass(forms::Application& app);

    static constexpr int DrillsAcross = 10;             // drill columns at most
    static constexpr int Across = DrillsAcross + 2;     // with the pupil's and the note's
    static constexpr int RowsMost = 40;                 // pupils a tall window shows
    static constexpr int NoteColumn = DrillsAcross + 1; // the column saying why one is stuck

    // The table's rows, in an order the teacher chooses. By name or account the order stays as
    // it is while the view reads again: a pupil seen for the first time goes below the others
    // until the order is chosen again. Stuck first is sorted again at every read.
    enum class Order { ByName, ByAccount, StuckFirst };

    forms::Label titleLabel{this};   // "クラス　<class>"
    forms::Label legendLabel{this};  // how to read a cell, and the rules
    forms::Label stuckCaption{this}; // "つまずいている子（2人）"
    forms::ListBox stuckList{this};  // a line per stuck pupil and reason
    // The lesson's drill: "なし", then every drill by its short name. A pupil with no sheet of
    // the chosen drill today is among the stuck ("今日まだやっていない").
    forms::Label lessonCaption{this}; // "授業のドリル"
    forms::ComboBox lessonChooser{this};
    forms::Label orderCaption{this}; // "並び順"
    forms::ComboBox orderChooser{this};
    // The header, headers(column): the pupil, each drill, the note.
    forms::ControlArray<forms::Label> headers{this};
    // The table, cells(row * Across + column), the rows of the page shown.
    forms::ControlArray<forms::Label> cells{this};
    forms::Label pageLabel{this};               // which pupils the page shows
    forms::Label statusLabel{this};             // the one-line status
    forms::CommandButton printButton{this};     // 印刷
    forms::CommandButton csvButton{this};       // CSVで保存
    forms::CommandButton workButton{this};      // かだい: the class's set work
    forms::CommandButton weakSpotsButton{this}; // 苦手な問題
    forms::CommandButton closeButton{this};     // 閉じる
    forms::CommandButton previousButton{this};  // 前へ (the page before)
    forms::CommandButton nextButton{this};      // 次へ (the next page)
    forms::Timer waitTimer{this};               // tells of a read that takes long

    void Form_Load() override;
    void Form_Resize() override;
    void Closing() override;
    void printClicked();
    void csvClicked();
    void workClicked();
    void weakSpotsClicked();
    void closeClicked();
    void previousClicked();
    void nextClicked();
    void orderChosen();
    void lessonChosen();
    void cellClicked(int Index);
    void stuckOpened(int Index);

    // Reads this class instead of the program's class server (tools, tests).
    void ReadFrom(classroom::ClassReader& reader) { given_ = &reader; }

    // The table as shown: read again from the server (on the watch's thread for the program's
    // class server: the table changes when the read comes back).
    void Refresh();
    // The watch reading the program's class server; nullptr for a given reader.
    const classroom::ClassWatch* watch() const { return watch_.get(); }
    const learning::Board& board() const { return board_; }
    int page() const { return page_; }
    int rowsShown() const { return rowsShown_; }
    // The accounts in the table's order.
    const std::vector<std::string>& order() const { return order_; }
    // The lesson's drill chosen, by window; empty for none.
    const std::string& lesson() const { return lesson_; }
    // The whole class as printed: A4 landscape, the stuck pupils first, then every pupil.
    forms::Document classDocument() const;

private:
    classroom::ClassReader* reader();
    void ShowBoard(learning::Board board);
    void Read(classroom::ClassWatch::Reading reading);
    void waitTick();
    void Arrange(bool again);
    void PlaceRows();
    void ShowPage();
    void ShowStuck();
    void ShowStatus(const std::string& news = {});
    const learning::BoardRow* RowOf(const std::string& account) const;
    void OpenRecord(const std::string& account, bool weakSpots, const std::string& window = {});
    void FollowRecord();

    classroom::ClassReader* given_ = nullptr;
    std::unique_ptr<classroom::ClassReader> own_; // the class of the program's class server
    bool ownTried_ = false;
    classroom::ClassReader* reading_ = nullptr;     // the reader whose news the view follows
    std::unique_ptr<classroom::ClassWatch> watch_;  // the program's class, read off this thread
    std::string problem_;                           // why the last read failed
    std::string awaySince_;                         // the server has not answered since then
    std::chrono::steady_clock::time_point askedAt_; // when the read under way was asked for
    learning::Board board_;
    std::vector<std::string> order_;         // accounts, as the table shows them
    std::vector<TableColumn> columns_;       // the table's columns after the pupil's, as shown
    std::string lesson_;                     // the lesson's drill, by window; empty for none
    std::vector<std::string> lessonWindows_; // lessonChooser's items after "なし"
    struct StuckLine {
        std::string Account, Window;
    };
    std::vector<StuckLine> stuckLines_; // what each line of the stuck list opens
    int page_ = 0;
    int rowsShown_ = 0;
    bool refreshWaiting_ = false;
    // Alive as long as the window: news that outlive it find it gone.
    std::shared_ptr<frmClass*> self_ = std::make_shared<frmClass*>(this);
};

// A drill as a grown-up's table names it: its short name ("九九"), never its window's name.
std::string DrillName(const std::string& window, const std::vector<learning::Drill>& drills);
// A cell as the table shows it: "3枚 90%↑" (sheets this week, the latest score in percent, the
// trend).
std::string CellText(const learning::BoardCell& c);
// What a screen reader says for a cell: the drill, both numbers in words, "！" and the trend.
std::string CellDescription(const learning::BoardCell& c, const std::string& drill);
// A pupil as the table names it: "はなこ・ハナコ（pupil01）", the account alone when no name
// was typed.
std::string PupilText(const learning::BoardRow& r);
// Why a pupil seems stuck, each reason in full: "九九：最後の3枚がどれも60%未満、…".
std::string StuckText(const learning::BoardRow& r, const std::vector<learning::Drill>& drills);
// The same, short, for the table's note column: "九九・正解なし".
std::string StuckNote(const learning::BoardRow& r, const std::vector<learning::Drill>& drills);

// How the window's legend reads a cell and says the rules, with or without a lesson's drill.
std::string ClassLegend(bool lesson);

std::vector<TableColumn> ColumnsOf(const learning::Board& b);
// A column's header: "★九九" for a かだい, a drill's short name.
std::string ColumnHeader(const TableColumn& c, const std::vector<learning::Drill>& drills);
// What a かだい column says of a pupil: "1/2回 90%", "◎2/2回 100%", "未" (not begun), or
// nothing when it was set for other pupils.
std::string WorkCellText(const learning::ClassWork& w, const std::string& account);
// So many of a かだい's unit, for a grown-up: "2回", "10分".
std::string Amount(const learning::Assignment& a, int n);
// A かだい in words: "九九 九九 ﾚﾍﾞﾙ１ 2回 12/16まで".
std::string WorkName(const learning::ClassWork& w);

// The first line of the table's CSV.
inline constexpr const char* ClassCsvHeader =
    "アカウント,名前,ドリル,今週の枚数,全部の枚数,最新の得点,満点,傾向,要注意";

} // namespace recordview
