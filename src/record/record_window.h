// The record window ("きろく"): what the learning record holds, for a parent or teacher and
// the child. It chooses a name (or everyone) and a drill, draws the score and the time over
// the days, lists the latest results, prints itself, saves the shown results as CSV in the
// documents folder and erases them after a second press. One line says what is wrong when
// the record cannot be written. It reads the record and holds nothing of it.
//
// "にがて" turns the charts into what the chosen child gets wrong over a period: a table of
// the 九九 (or of the one-digit additions or subtractions), each cell shaded by its share of
// misses and showing its tries; a cell's last tries beside it; each drill's most missed
// problems below. From there "れんしゅうプリント" prints a practice sheet of the worst ones.
//
// It reads this computer's record, or on a teacher's computer the class on the class server
// (ReadClass): then the names are the pupils' computer accounts, nothing can be erased, and
// "とじる" goes back to the class view.
#pragma once

#include "platform/forms/chart.h"
#include "platform/forms/form.h"
#include "platform/forms/lists.h"
#include "platform/record/class_server.h"
#include "platform/record/recorder.h"
#include "record/weak_spots.h"

#include <optional>
#include <string>
#include <vector>

namespace records {

class frmRecord final : public forms::Form {
public:
    explicit frmRecord(forms::Application& app);

    static constexpr int LatestShown = 100; // lines in the list of latest results

    forms::Label Label1{this};           // "きろく"
    forms::Label Label2{this};           // "なまえ"
    forms::ComboBox Combo1{this};        // the name: "みんな", then every name seen
    forms::Label Label3{this};           // "ドリル"
    forms::ComboBox Combo2{this};        // the drill: "ぜんぶ", then every drill seen
    forms::Chart Chart1{this};           // the score over time, in points of a hundred
    forms::Chart Chart2{this};           // the time over time
    forms::Label Label4{this};           // over the list
    forms::ListBox List1{this};          // the latest results, newest first
    forms::Label Label5{this};           // the one-line status
    forms::CommandButton Command1{this}; // いんさつ
    forms::CommandButton Command2{this}; // CSVでほぞん
    forms::CommandButton Command3{this}; // けす
    forms::CommandButton Command4{this}; // とじる
    forms::CommandButton Command5{this}; // はい (erase)
    forms::CommandButton Command6{this}; // いいえ
    forms::CommandButton Command7{this}; // にがて, or グラフ to go back

    // The にがて view, in place of the charts and the list.
    forms::Label Label6{this};           // "いつ"
    forms::ComboBox Combo3{this};        // the period: こんしゅう, こんげつ, ぜんぶ
    forms::Label Label7{this};           // "ひょう"
    forms::ComboBox Combo4{this};        // the table: 九九, たしざん, ひきざん
    forms::CommandButton Command8{this}; // れんしゅうプリント
    // The table's cells, Label8(row * 11 + column): row 0 and column 0 hold the numbers
    // along its sides; the 九九 leaves the last row and column hidden.
    forms::ControlArray<forms::Label> Label8{this};
    forms::Label Label9{this};  // over List2: which cell, or how to choose one
    forms::ListBox List2{this}; // the chosen cell's last tries
    forms::Label Label10{this}; // over List3
    forms::ListBox List3{this}; // each drill's most missed problems
    forms::Label Label11{this}; // how to read the table, and what the practice sheet takes
    // With a class server: whether it has every result of this computer, kept up to date.
    forms::Label Label12{this};
    forms::Timer Timer1{this};

    static constexpr int CellsAcross = 11;
    static constexpr int TriesShown = 20; // lines in the list of a cell's tries
    static constexpr int MostMissed = 10; // problems of each drill in the list below

    void Form_Load() override;
    void Combo1_Click();
    void Combo2_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Combo3_Click();
    void Combo4_Click();
    void Command8_Click();
    void Label8_Click(int Index);
    void Timer1_Timer();

    bool showingWeakSpots() const { return weakView_; }
    record::Period ShownPeriod() const;
    // The practice sheet of the shown にがて; nothing when no arithmetic was missed.
    std::optional<forms::Document> PracticeSheet();
    records::Table ShownTable() const;

    // The results the choosers select.
    record::Filter Shown() const;

    // From the next load on: the class instead of this computer's record (an account chosen,
    // or everyone when it is empty; the にがて view first when asked).
    void ReadClass(record::ClassReader& reader, std::string account, bool weakSpots);
    bool readingClass() const { return class_ != nullptr; }

private:
    record::Source& source();
    void FillChoosers();
    void ShowResults();
    void ShowStatus(const std::string& news = {});
    enum class Erasing { Asking, NotAsking };
    void AskToErase(Erasing state);
    void ShowView();
    void ShowWeakSpots();
    void ShowTable();
    void ShowMostMissed();
    void ShowPracticeState();
    // The drill a practice sheet is made for: the chosen one, or the 九九 with ぜんぶ.
    std::string PracticeTitle() const;

    std::vector<std::string> names_;   // Combo1's items after "みんな"
    std::vector<std::string> windows_; // Combo2's items after "ぜんぶ"
    std::vector<std::string> titles_;  // their titles
    bool weakView_ = false;
    std::vector<record::Fact> facts_;      // what the にがて view shows, read once per change
    record::ClassReader* class_ = nullptr; // the class read instead of the record
    std::string chosenAccount_;            // chosen at the next load, over the class
    bool weakFirst_ = false;               // the にがて view at the next load
};

// A line of the list for one result.
std::string ListLine(const record::Entry& e);

} // namespace records
