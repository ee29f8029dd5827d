// The record window ("きろく"): what the learning record holds, for a parent or teacher and
// the child. It chooses a name (or everyone) and a drill, draws the score and the time over
// the days, lists the latest results, prints itself, saves the shown results as CSV in the
// documents folder and erases them after a second press. One line says what is wrong when
// the record cannot be written. It reads the record and holds nothing of it.
#pragma once

#include "platform/forms/chart.h"
#include "platform/forms/form.h"
#include "platform/forms/lists.h"
#include "platform/record/recorder.h"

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

    void Form_Load() override;
    void Combo1_Click();
    void Combo2_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();

    // The results the choosers select.
    record::Filter Shown() const;

private:
    void FillChoosers();
    void ShowResults();
    void ShowStatus(const std::string& news = {});
    enum class Erasing { Asking, NotAsking };
    void AskToErase(Erasing state);

    std::vector<std::string> names_;   // Combo1's items after "みんな"
    std::vector<std::string> windows_; // Combo2's items after "ぜんぶ"
};

// A line of the list for one result.
std::string ListLine(const record::Entry& e);

} // namespace records
