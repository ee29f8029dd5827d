/*
 * Lists the teacher's assignments current today, each with how far the child has got, and opens
 * the matching drill when a line is opened. currentWork reads the results for each assignment, and
 * workLineText turns each one into a line. Form_Load fills lines_ and the list in the same order,
 * so a list index is also an index into lines_, which workOpened relies on.
 */
#include "drills/review/today_window.h"

#include "drills/common/worksheet.h"
#include "drills/review/review_window.h"
#include "learning/assignments.h"
#include "learning/local_time.h"
#include "platform/forms/application.h"
#include "platform/forms/plain_text.h"
#include "platform/store/recorder.h"
#include "windows/windows.h"

#include <algorithm>

namespace drills {

using namespace forms;

namespace {

constexpr Color ButtonBlue = 0x00FFC0C0;
constexpr Color TitleGreen = 0x00008000;
// Results read back per assignment, newest first: far more than a class sets in its days.
constexpr int ResultsRead = 2000;

} // namespace

std::vector<WorkLine> currentWork(store::Recorder& record, const std::string& today) {
    std::vector<WorkLine> out;
    for (const learning::Assignment& a : record.assignments()) {
        if (!learning::currentOn(a, today)) continue;
        std::vector<learning::Entry> results;
        for (learning::Entry& e : record.latest({.Window = a.Window}, ResultsRead)) {
            // Results come newest first, so the first one from before the assignment's first day
            // ends the read. At most ResultsRead entries are looked at.
            if (learning::dayOf(e.When).text() < a.FirstDay) break; // newest first
            results.push_back(std::move(e));
        }
        out.push_back({a, learning::doneOf(a, results)});
    }
    return out;
}

std::string workLineText(const WorkLine& line) {
    const learning::Assignment& a = line.Of;
    // Done is capped at Times, so 5 sessions of a 3-time assignment show 3/3.
    std::string text = learning::titleOf(a, "　") + "　" +
                       std::to_string(std::min(line.Done, a.Times)) + "/" +
                       std::to_string(a.Times) + (learning::inMinutes(a) ? " ふん" : " かい") +
                       "　" + learning::monthDay(a.LastDay) + " まで";
    if (line.finished()) text += "　できた ◎";
    return text;
}

frmToday::frmToday(Application& app) : Form(app, std::string(windows::TodayWork)) {
    window({.Caption = "きょうの かだい",
            .ClientWidth = 8400,
            .ClientHeight = 5400,
            .BackColor = White});
    titleLabel.layout({.Caption = "きょうの かだい",
                       .At = {240, 120, 4000, 480},
                       .Font = Mincho(18, Bold),
                       .BackColor = White,
                       .ForeColor = TitleGreen});
    workList.Opened = [this](int i) { workOpened(i); };
    workList.layout({.At = {240, 840, 7920, 3240}, .Font = Gothic(12), .Name = "きょうの かだい"});
    noteLabel.layout({.At = {240, 4200, 7920, 600}, .Font = Gothic(10), .BackColor = White});
    closeButton.layout({.Caption = "とじる",
                        .At = {6720, 4800, 1440, 450},
                        .Font = Mincho(10.5, Bold),
                        .BackColor = ButtonBlue,
                        .Graphical = true});
    closeButton.Click = [this] { closeClicked(); };
}

void frmToday::Form_Load() {
    // Both are cleared first so loading again does not add the lines twice. With no recorder the
    // list stays empty and the note says there is no work.
    lines_.clear();
    workList.clear();
    if (store::Recorder* record = app().recorderIfAny())
        lines_ = currentWork(*record, forms::today().text());
    for (const WorkLine& line : lines_)
        workList.addItem(workLineText(line));
    noteLabel.setCaption(lines_.empty() ? "いまは かだいが ありません"
                                        : "ぎょうを おすと その ドリルが ひらきます");
}

void frmToday::workOpened(int index) {
    if (index < 0 || size_t(index) >= lines_.size()) return;
    const learning::Assignment a = lines_[size_t(index)].Of;
    Show(a.Window);
    Form* opened = app().form(a.Window);
    // Only a worksheet or the review window gets the assignment's choices. For review, Exercise is
    // the set id and Level is the 段 option; when Level is empty, the window keeps its own choice.
    if (auto* sheet = dynamic_cast<Worksheet*>(opened))
        sheet->ChooseOptions(a.Exercise, a.Level);
    else if (auto* review = dynamic_cast<frmReview*>(opened)) {
        review->ChooseSet(a.Exercise);
        if (!a.Level.empty()) review->ChooseDan(a.Level);
    }
}

void frmToday::closeClicked() {
    Show(windows::Menu);
    Unload();
}

} // namespace drills
