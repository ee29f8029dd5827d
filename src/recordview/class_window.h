// The class view ("クラス"), on a teacher's computer: the class on the class server as a
// table of its pupils (each computer account, with the names typed under it) by the drills
// they played. A cell says how many sheets this week, the latest score in percent and
// whether it went up or down against the two sheets before; a pupil who seems stuck is
// marked with a red "！" and why. The table follows the class as results arrive (the
// server's news, no polling) and pages through a class too long for one window.
//
// A click on a pupil opens the record window over the class with that pupil chosen;
// "にがて" opens it on what the whole class gets wrong. It prints itself and saves the table
// as CSV. It reads the class and holds nothing but the table shown; it writes nothing to the
// server.
#pragma once

#include "platform/classroom/class_server.h"
#include "platform/classroom/class_watch.h"
#include "platform/forms/form.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace recordview {

class frmClass final : public forms::Form {
public:
    explicit frmClass(forms::Application& app);

    static constexpr int DrillsAcross = 10;             // drill columns at most
    static constexpr int Across = DrillsAcross + 2;     // with the pupil's and the note's
    static constexpr int RowsShown = 20;                // pupils on a page
    static constexpr int NoteColumn = DrillsAcross + 1; // the column saying why one is stuck

    forms::Label titleLabel{this};  // "クラス　<class>"
    forms::Label legendLabel{this}; // how to read a cell
    // The header, headers(column): the pupil, each drill, the note.
    forms::ControlArray<forms::Label> headers{this};
    // The table, cells(row * Across + column), the rows of the page shown.
    forms::ControlArray<forms::Label> cells{this};
    forms::Label pageLabel{this};               // which pupils the page shows
    forms::Label statusLabel{this};             // the one-line status
    forms::CommandButton printButton{this};     // いんさつ
    forms::CommandButton csvButton{this};       // CSVでほぞん
    forms::CommandButton weakSpotsButton{this}; // にがて
    forms::CommandButton closeButton{this};     // とじる
    forms::CommandButton previousButton{this};  // まえ (the page before)
    forms::CommandButton nextButton{this};      // つぎ (the next page)
    forms::Timer waitTimer{this};               // tells of a read that takes long

    void Form_Load() override;
    void Closing() override;
    void printClicked();
    void csvClicked();
    void weakSpotsClicked();
    void closeClicked();
    void previousClicked();
    void nextClicked();
    void pupilClicked(int Index);

    // Reads this class instead of the program's class server (tools, tests).
    void ReadFrom(classroom::ClassReader& reader) { given_ = &reader; }

    // The table as shown: read again from the server (on the watch's thread for the program's
    // class server: the table changes when the read comes back).
    void Refresh();
    // The watch reading the program's class server; nullptr for a given reader.
    const classroom::ClassWatch* watch() const { return watch_.get(); }
    const learning::Board& board() const { return board_; }
    int page() const { return page_; }

private:
    classroom::ClassReader* reader();
    void ShowBoard(learning::Board board);
    void Read(classroom::ClassWatch::Reading reading);
    void waitTick();
    void ShowPage();
    void ShowStatus(const std::string& news = {});
    void OpenRecord(const std::string& account, bool weakSpots);

    classroom::ClassReader* given_ = nullptr;
    std::unique_ptr<classroom::ClassReader> own_; // the class of the program's class server
    bool ownTried_ = false;
    classroom::ClassReader* reading_ = nullptr; // the reader whose news the view follows
    std::unique_ptr<classroom::ClassWatch> watch_; // the program's class, read off this thread
    std::string problem_;                          // why the last read failed
    std::chrono::steady_clock::time_point askedAt_; // when the read under way was asked for
    learning::Board board_;
    int page_ = 0;
    bool refreshWaiting_ = false;
    // Alive as long as the window: news that outlive it find it gone.
    std::shared_ptr<frmClass*> self_ = std::make_shared<frmClass*>(this);
};

// A cell as the table shows it: "3 90↑" (sheets this week, the latest score in percent, the
// trend).
std::string CellText(const learning::BoardCell& c);
// A pupil as the table names it: "pupil07（はなこ・ハナコ）".
std::string PupilText(const learning::BoardRow& r);
// Why a pupil seems stuck, empty when it does not: each stuck drill's title, or no right
// answer for five minutes.
std::string StuckText(const learning::BoardRow& r, const std::vector<learning::Drill>& drills);

// The first line of the table's CSV.
inline constexpr const char* ClassCsvHeader =
    "アカウント,なまえ,ドリル,こんしゅう,ぜんぶ,さいごの てんすう,まんてん,けいこう,ようす";

} // namespace recordview
