// かだい, on a teacher's computer: the class's assignments (what, for whom, how many times, until
// when, how many pupils have done it), a new one set from the drills as the menu names them
// (their exercises and levels as the sheets' own option captions; ふくしゅう's sets and
// minutes), for the whole class or the pupils chosen, from today until a chosen day; one taken back
// after a confirmation. It reads and writes through the class view's reader of the class server,
// which lets a teacher change its own class's work only.
#pragma once

#include "learning/assignments.h"
#include "platform/classroom/class_server.h"
#include "platform/forms/form.h"
#include "platform/forms/lists.h"

#include <string>
#include <vector>

namespace recordview {

class frmWork final : public forms::Form {
public:
    explicit frmWork(forms::Application& app);

    static constexpr int DaysAhead = 14; // the last day may be up to two weeks away

    forms::Label titleLabel{this};
    forms::ListBox workList{this};          // a line per assignment
    forms::CommandButton newButton{this};   // あたらしい かだい
    forms::CommandButton eraseButton{this}; // けす
    forms::CommandButton eraseYes{this};    // はい
    forms::CommandButton eraseNo{this};     // いいえ
    // A new assignment.
    forms::Label drillCaption{this};
    forms::ComboBox drillChooser{this}; // the drills by their menu names, and ふくしゅう
    forms::Label exerciseCaption{this};
    forms::ComboBox exerciseChooser{this}; // the sheet's exercises (ふくしゅう: its sets)
    forms::Label levelCaption{this};
    forms::ComboBox levelChooser{this}; // the sheet's levels
    forms::Label timesCaption{this};
    forms::ComboBox timesChooser{this}; // 1 … 5 sheets, or minutes
    forms::Label untilCaption{this};
    forms::ComboBox untilChooser{this}; // today … two weeks on
    forms::Label whoCaption{this};
    forms::ComboBox whoChooser{this};      // the whole class, or the pupils chosen below
    forms::ListBox pupilsList{this};       // the class's pupils; a click (or Enter) checks one
    forms::CommandButton sendButton{this}; // だす
    forms::Label statusLabel{this};
    forms::CommandButton closeButton{this}; // とじる

    void Form_Load() override;
    void newClicked();
    void drillChosen();
    void whoChosen();
    void pupilOpened(int index);
    void sendClicked();
    void eraseClicked();
    void eraseConfirmed();
    void eraseCancelled();
    void closeClicked();

    // Reads and writes this class (the class view's reader).
    // The pupils as account and how the class view names them ("はなこ（pupil01）").
    using Pupils = std::vector<std::pair<std::string, std::string>>;
    void WorkOn(classroom::ClassReader& reader, Pupils pupils) {
        reader_ = &reader;
        pupils_ = std::move(pupils);
    }
    const std::vector<learning::ClassWork>& work() const { return work_; }
    // The assignment the choosers make now (its dates from today).
    learning::Assignment chosen() const;

private:
    void ShowWork();
    void ShowNew(bool on);
    void ShowChoices(); // the levels and the pupils' list, as the choosers above them say
    void AskToErase(bool asking);

    classroom::ClassReader* reader_ = nullptr;
    Pupils pupils_;
    std::vector<std::string> accounts_; // pupilsList's accounts
    std::vector<bool> checked_;         // … and which are chosen
    std::vector<std::string> drills_;   // drillChooser's windows
    std::vector<learning::ClassWork> work_;
    std::string today_;
};

// A line of the list: "九九　九九　ﾚﾍﾞﾙ１　2回　12/14〜12/16　クラス全員　できた子 3人".
std::string WorkText(const learning::ClassWork& w);

} // namespace recordview
