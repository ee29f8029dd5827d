// きょうの かだい: the work the class's teacher set, as this computer last heard it from the class
// server (kept in the record, so it shows without the server), a line per current assignment:
// the drill as the menu names it, its exercise and level, how much is done ("1/2 かい"), until
// when, and "できた ◎" once done. Done is counted from this computer's results, never stored.
// A click (or Enter) on a line opens that drill with the exercise and level chosen; the child
// presses スタート as always.
#pragma once

#include "learning/results.h"
#include "platform/forms/form.h"
#include "platform/forms/lists.h"

#include <string>
#include <vector>

namespace store {
class Recorder;
}

namespace drills {

// One line of the list: the assignment, how much of it is done, and whether that is all.
struct WorkLine {
    learning::Assignment Of;
    int Done = 0;
    bool finished() const { return Done >= Of.Times; }
};
// The current assignments (on a day, "yyyy-MM-dd") with what this computer's results have done.
std::vector<WorkLine> currentWork(store::Recorder& record, const std::string& today);
// How a line reads: "九九　ﾚﾍﾞﾙ１　1/2 かい　12/16 まで", "… できた ◎".
std::string workLineText(const WorkLine& line);

class frmToday final : public forms::Form {
public:
    explicit frmToday(forms::Application& app);

    forms::Label titleLabel{this};
    forms::ListBox workList{this};
    forms::Label noteLabel{this};
    forms::CommandButton closeButton{this};

    void Form_Load() override;
    void workOpened(int index);
    void closeClicked();

    const std::vector<WorkLine>& lines() const { return lines_; }

private:
    std::vector<WorkLine> lines_;
};

} // namespace drills
