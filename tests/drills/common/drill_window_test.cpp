// The cycle every timed drill shares, driven through each written drill as a child would:
// the time label, restarts, the top of the count, the end button and reopening.
#include "drills/drill_fixture.h"

using namespace drilltest;

namespace {

template <class W> struct Named;
template <> struct Named<drills::Form4> { static constexpr const char* name = "Form4"; };
template <> struct Named<drills::Form5> { static constexpr const char* name = "Form5"; };
template <> struct Named<drills::Form6> { static constexpr const char* name = "Form6"; };

template <class W> class DrillCycle : public DrillFixture {
protected:
    W& open() { return DrillFixture::open<W>(Named<W>::name); }
};

struct WindowNames {
    template <class W> static std::string GetName(int) { return Named<W>::name; }
};
using Windows = testing::Types<drills::Form4, drills::Form5, drills::Form6>;
TYPED_TEST_SUITE(DrillCycle, Windows, WindowNames);

TYPED_TEST(DrillCycle, TheTimeLabelIsEmptyUntilTheFirstTickThenCountsUntilGrading) {
    auto& w = this->open();
    this->app.advance(3000); // opened: the clock does not run
    EXPECT_EQ(w.Label4.caption(), "");

    w.Command1.click();
    this->app.advance(999);
    EXPECT_EQ(w.Label4.caption(), "");
    std::vector<std::string> shown;
    for (int s = 0; s < 3; ++s) {
        this->app.advance(s == 0 ? 1 : 1000);
        shown.push_back(w.Label4.caption());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "3"}));

    this->app.advance(400);
    w.Command3.click();
    this->app.advance(5000);
    EXPECT_EQ(w.Label4.caption(), "3");
    EXPECT_EQ(w.ElapsedSeconds, 3);
    EXPECT_EQ(w.TickMilliseconds, 1000);
    EXPECT_EQ(w.TickSeconds, 1);
}

TYPED_TEST(DrillCycle, AStartWhileTheClockRunsBeginsAgainFromZero) {
    auto& w = this->open();
    w.Command1.click();
    this->app.advance(2500);
    EXPECT_EQ(w.Label4.caption(), "2");

    w.Command1.click();
    EXPECT_EQ(w.Label4.caption(), "");
    EXPECT_EQ(w.ElapsedSeconds, 0);
    this->app.advance(500); // a whole second passes before the first tick
    EXPECT_EQ(w.Label4.caption(), "");
    this->app.advance(500);
    EXPECT_EQ(w.Label4.caption(), "1");
}

TYPED_TEST(DrillCycle, TheElapsedSecondsStopAt32767) {
    auto& w = this->open();
    w.Command1.click();
    w.ElapsedSeconds = 32765;
    this->app.advance(4000);
    EXPECT_EQ(w.ElapsedSeconds, 32767);
    EXPECT_EQ(w.Label4.caption(), "32767");
}

TYPED_TEST(DrillCycle, TheEndButtonReturnsToTheMenuAndAReopenedSheetKeepsItsMembers) {
    auto& w = this->open();
    w.Command1.click();
    this->app.advance(2000);
    w.Command3.click();
    const value::Integer score = w.Score;
    const std::string scoreText = w.Label17.caption();
    ASSERT_NE(scoreText, "");

    this->app.form("Form1")->Unload(); // the menu had been closed: the end button loads it
    w.Command2.click();
    EXPECT_FALSE(w.loaded());
    EXPECT_TRUE(this->app.isLoaded("Form1"));
    EXPECT_FALSE(this->app.ended());

    auto& again = this->open();
    ASSERT_EQ(&again, &w);
    EXPECT_EQ(w.Score, score);
    EXPECT_EQ(w.ElapsedSeconds, 2);
    // The controls come back from the layout, the clock stopped.
    EXPECT_EQ(w.Label17.caption(), "");
    EXPECT_EQ(w.Label4.caption(), "");
    EXPECT_TRUE(w.Option5.value());
    this->app.advance(3000);
    EXPECT_EQ(w.Label4.caption(), "");
}

} // namespace
