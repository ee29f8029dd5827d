// Pictures of the clock window, for a person to look at: as it opens, in the morning and the
// afternoon of the one-day clock, and with an hour question before and after marking.
#include "drills/clock/clock.h"
#include "drills/drill_fixture.h"
#include "drills/snapshots.h"

using namespace drilltest;

namespace {

class ClockSnapshots : public drilltest::Snapshots<DrillFixture> {
protected:
    ClockSnapshots() { app.registerForm<drills::Form9>("Form9"); }
    void ticks(drills::Form9& w, int n) {
        for (int i = 0; i < n; ++i)
            app.advance(w.Timer1.interval());
    }
};

TEST_F(ClockSnapshots, OneDay) {
    auto& w = open<drills::Form9>("Form9");
    save(w, "loaded");
    w.Command4.click();
    ticks(w, 400); // about 6:40 in the morning
    save(w, "morning");
    ticks(w, 500); // about 3 in the afternoon
    save(w, "afternoon");
    ticks(w, 540);
    save(w, "midnight");
}

TEST_F(ClockSnapshots, HourQuestion) {
    auto& w = open<drills::Form9>("Form9");
    w.Option6.click();
    script({value::DrawFor(17, 60, 1)}); // 3:25
    w.Command1.click();
    w.Text1.setText("3");
    save(w, "question");
    w.Command3.click();
    save(w, "graded");
}

} // namespace
