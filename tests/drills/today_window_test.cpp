// きょうの かだい on a pupil's computer, from the work the record keeps (as the sync last fetched
// it): a line per current assignment with what this computer's results have done, sheets or
// ふくしゅう's minutes, "できた ◎" once done; the menu's button counting the open ones. Snapshots
// of the menu and the window are written when SANSU_SNAPSHOT_DIR names a folder.
#include "drills/review/today_window.h"
#include "drills/snapshots.h"
#include "learning/assignments.h"
#include "platform/classroom/class_sync.h"
#include "platform/forms/plain_text.h"
#include "platform/store/store.h"
#include "shell/menu.h"
#include "shell/window_registry.h"
#include "store/record_fixture.h"
#include "windows/windows.h"

#include <QTemporaryDir>

namespace {

constexpr auto Settle = std::chrono::seconds(5);

// A pupil's program of a class whose server is not there: the sync is set up but never reaches
// it, so what shows is what the record kept.
class TodayWork : public testing::Test {
protected:
    void SetUp() override {
        recorder.attachTo(program);
        program.attachClassSync(&sync);
        shell::registerWindows(program);
        recorder.open(folder.path().toStdString());
        today = forms::localNow("yyyy-MM-dd");
        // The file is open and up to date once a result is stored.
        recorder.add({.Window = "Form3", .Exercise = "table", .Level = "level-1", .Score = 80});
        recorder.add({.Window = "frmReview",
                      .Exercise = "times",
                      .Level = "20もん・3びょう",
                      .Seconds = 660});
        ASSERT_TRUE(recorder.flush(Settle));
        ASSERT_NE(recorder.store(), nullptr);
        ASSERT_TRUE(
            recorder.store()->keepAssignments({{.Id = 1,
                                                .Window = "Form3",
                                                .Exercise = "table",
                                                .Level = "level-1",
                                                .Times = 2,
                                                .FirstDay = today,
                                                .LastDay = learning::dayAfter(today, 2)},
                                               {.Id = 2,
                                                .Window = "frmReview",
                                                .Exercise = "times",
                                                .Times = 10,
                                                .FirstDay = learning::dayAfter(today, -1),
                                                .LastDay = today},
                                               {.Id = 3,
                                                .Window = "Form4",
                                                .Level = "level-1",
                                                .Times = 1,
                                                .FirstDay = learning::dayAfter(today, -5),
                                                .LastDay = learning::dayAfter(today, -1)}}));
        program.show(windows::Menu);
    }
    void TearDown() override { program.end(); }

    QTemporaryDir folder;
    store::Recorder recorder;
    classroom::ClassSync sync{recorder, "host=/nonexistent/sansu dbname=none"};
    forms::Application program{forms::ClockMode::Virtual};
    std::string today;
};

TEST_F(TodayWork, TheMenuCountsTheOpenWorkAndTheWindowSaysWhatIsDone) {
    auto& menu = program.get<shell::Form1>(windows::Menu);
    program.advance(1000);
    EXPECT_TRUE(menu.Command6.visible());
    EXPECT_EQ(menu.Command6.caption(), "かだい 1"); // 九九 half done; ふくしゅう's 11 minutes done
    menu.Command6.click();
    auto& w = program.get<drills::frmToday>(windows::TodayWork);
    // The soonest last day first; the one past its last day is not shown.
    ASSERT_EQ(w.workList.listCount(), 2);
    EXPECT_EQ(w.workList.itemText(0).rfind("ふくしゅう　九九　10/10 ふん", 0), 0u)
        << w.workList.itemText(0);
    EXPECT_NE(w.workList.itemText(0).find("できた ◎"), std::string::npos);
    EXPECT_EQ(w.workList.itemText(1).rfind("九九　九九　ﾚﾍﾞﾙ１　1/2 かい　", 0), 0u)
        << w.workList.itemText(1);
    EXPECT_NE(w.workList.itemText(1).find(" まで"), std::string::npos);
    EXPECT_EQ(w.workList.itemText(1).find("できた"), std::string::npos);
}

class TodayWorkSnapshots : public drilltest::Snapshots<TodayWork> {};

TEST_F(TodayWorkSnapshots, TheMenuAndTheList) {
    auto& menu = program.get<shell::Form1>(windows::Menu);
    program.advance(20000); // past the menu's opening animation
    save(menu, "work-button");
    menu.Command6.click();
    save(program.get<drills::frmToday>(windows::TodayWork), "list");
}

} // namespace
