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

#include "platform/forms/form.h"
#include "platform/record/class_server.h"

#include <memory>
#include <string>
#include <vector>

namespace records {

class frmClass final : public forms::Form {
public:
    explicit frmClass(forms::Application& app);

    static constexpr int DrillsAcross = 10;             // drill columns at most
    static constexpr int Across = DrillsAcross + 2;     // with the pupil's and the note's
    static constexpr int RowsShown = 20;                // pupils on a page
    static constexpr int NoteColumn = DrillsAcross + 1; // the column saying why one is stuck

    forms::Label Label1{this}; // "クラス　<class>"
    forms::Label Label2{this}; // how to read a cell
    // The header, Label3(column): the pupil, each drill, the note.
    forms::ControlArray<forms::Label> Label3{this};
    // The table, Label4(row * Across + column), the rows of the page shown.
    forms::ControlArray<forms::Label> Label4{this};
    forms::Label Label5{this};           // which pupils the page shows
    forms::Label Label6{this};           // the one-line status
    forms::CommandButton Command1{this}; // いんさつ
    forms::CommandButton Command2{this}; // CSVでほぞん
    forms::CommandButton Command3{this}; // にがて
    forms::CommandButton Command4{this}; // とじる
    forms::CommandButton Command5{this}; // まえ (the page before)
    forms::CommandButton Command6{this}; // つぎ (the next page)

    void Form_Load() override;
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Label4_Click(int Index);

    // Reads this class instead of the one the program's record connects to (tools, tests).
    void ReadFrom(record::ClassReader& reader) { given_ = &reader; }

    // The table as shown: read again from the server.
    void Refresh();
    const record::Board& board() const { return board_; }
    int page() const { return page_; }

private:
    record::ClassReader* reader();
    void ShowPage();
    void ShowStatus(const std::string& news = {});
    void OpenRecord(const std::string& account, bool weakSpots);

    record::ClassReader* given_ = nullptr;
    record::ClassReader* reading_ = nullptr; // the reader whose news the view follows
    record::Board board_;
    int page_ = 0;
    bool refreshWaiting_ = false;
    // Alive as long as the window: news that outlive it find it gone.
    std::shared_ptr<frmClass*> self_ = std::make_shared<frmClass*>(this);
};

// A cell as the table shows it: "3 90↑" (sheets this week, the latest score in percent, the
// trend).
std::string CellText(const record::BoardCell& c);
// A pupil as the table names it: "pupil07（はなこ・ハナコ）".
std::string PupilText(const record::BoardRow& r);
// Why a pupil seems stuck, empty when it does not: each stuck drill's title, or no right
// answer for five minutes.
std::string StuckText(const record::BoardRow& r, const std::vector<record::Drill>& drills);

// The first line of the table's CSV.
inline constexpr const char* ClassCsvHeader =
    "アカウント,なまえ,ドリル,こんしゅう,ぜんぶ,さいごの てんすう,まんてん,けいこう,ようす";

} // namespace records
