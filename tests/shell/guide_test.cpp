// The guide window: "とじる" goes back to the menu (opening it again if it was closed), and
// its texts, which are ours, fit their boxes without covering each other, on the guide's page
// and on ふくしゅう's.
#include "shell/guide.h"

#include "platform/forms/application.h"
#include "shell/menu.h"
#include "shell/mouse.h"
#include "shell/window_registry.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace forms;
using shell::Form1;
using shell::Form12;
using shell_test::centreOf;
using shell_test::clickAt;

namespace {

// Every test here starts with the guide open over the menu: the menu's Command1[10] is the entry
// that opens Form12, so the guide is reached the way a child reaches it.
class GuideTest : public testing::Test {
protected:
    // Windows must be registered before anything is shown, since showing a name that was never
    // registered does nothing.
    GuideTest() {
        shell::registerWindows(app);
        app.show("Form1");
        app.get<Form1>("Form1").Command1[10].click();
    }
    Form12& guide() { return app.get<Form12>("Form12"); }
    Application app{ClockMode::Virtual};
};

TEST_F(GuideTest, IsAWhiteWindowOfItsOwnSize) {
    QWidget* w = guide().window();
    EXPECT_EQ(w->windowTitle(), "ガイド");
    // Twips are converted at 15 to the pixel, so 9240 / 15 = 616 and 8775 / 15 = 585.
    EXPECT_EQ(w->size(), QSize(616, 585)); // 9240 x 8775 twips
    // The pixel is taken 3 in from the top-right corner, where no control stands, so it shows the
    // window's own background.
    EXPECT_EQ(w->grab().toImage().pixelColor(w->width() - 3, 3), QColor(Qt::white));
}

// The parameter tells whether the menu was closed while the guide was open.
class GuideCloseTest : public GuideTest, public testing::WithParamInterface<bool> {};

TEST_P(GuideCloseTest, CloseShowsTheMenuAndUnloadsTheGuide) {
    const bool menuClosedMeanwhile = GetParam();
    Form1& menu = app.get<Form1>("Form1");
    // generation() goes up by one each time the menu is loaded, so it shows whether closing the
    // guide reloaded the menu or only showed it again.
    const unsigned menuLoads = menu.generation();
    if (menuClosedMeanwhile) menu.window()->close();
    ASSERT_EQ(menu.loaded(), !menuClosedMeanwhile);

    // The click goes through clickAt, so it reaches whatever widget stands at the button's centre,
    // as a real click would.
    clickAt(guide().window(), centreOf(guide().Command3.widget()));
    EXPECT_FALSE(app.ended());
    EXPECT_EQ(app.loadedForms(), std::vector<std::string>{"Form1"});
    EXPECT_TRUE(menu.window()->isVisible());
    // With the menu closed, one more load is expected, for example 1 becomes 2; with it open, the
    // count stays the same.
    EXPECT_EQ(menu.generation(), menuLoads + (menuClosedMeanwhile ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Guide, GuideCloseTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "MenuClosed" : "MenuOpen");
                         });

// On both pages: the guide's and ふくしゅう's.
class GuidePages : public GuideTest, public testing::WithParamInterface<bool> {};

// With the parameter true, the test first turns to the ふくしゅう page, checks every text there, and
// then turns back.
TEST_P(GuidePages, TextsFitTheirBoxesAndNoneCoversAnother) {
    if (GetParam()) {
        guide().cmdReviewPage.click();
        ASSERT_TRUE(guide().showingReview());
        EXPECT_EQ(guide().cmdReviewPage.caption(), "もどる");
        EXPECT_FALSE(guide().lblDrillName[0].visible());
    }
    QWidget* w = guide().window();
    std::vector<QWidget*> items;
    for (QLabel* l : w->findChildren<QLabel*>()) {
        // Labels with no text or hidden on this page take up nothing a child sees, so they are
        // left out of both the fit and the overlap checks.
        if (l->text().isEmpty() || !l->isVisibleTo(w)) continue;
        SCOPED_TRACE(l->text().toStdString());
        // A wrapping label fits when the height it needs at its content width is no more than its
        // content height; any other label fits when its single line is no wider than its content
        // width.
        if (l->wordWrap())
            EXPECT_LE(l->heightForWidth(l->contentsRect().width()), l->contentsRect().height());
        else
            EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width());
        EXPECT_TRUE(w->rect().contains(l->geometry()));
        items.push_back(l);
    }
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->isVisibleTo(w)) items.push_back(b);
    // Each pair is compared once (j starts after i), so n items give n(n-1)/2 checks, and a
    // failure names both by their text.
    for (size_t i = 0; i < items.size(); ++i)
        for (size_t j = i + 1; j < items.size(); ++j)
            EXPECT_FALSE(items[i]->geometry().intersects(items[j]->geometry()))
                << items[i]->property("text").toString().toStdString() << " / "
                << items[j]->property("text").toString().toStdString();
    // Snapshots are saved only when the variable is set, for example as Form12-review.png or
    // Form12-drills.png.
    if (const char* shots = std::getenv("SANSU_SNAPSHOT_DIR")) // to be looked at
        guide().saveImage(std::string(shots) + "/Form12-" + (GetParam() ? "review" : "drills") +
                          ".png");
    // The page turns back.
    if (GetParam()) {
        // The same button turns the page back, and the drill names show again.
        guide().cmdReviewPage.click();
        EXPECT_FALSE(guide().showingReview());
        EXPECT_TRUE(guide().lblDrillName[0].visible());
    }
}

INSTANTIATE_TEST_SUITE_P(Guide, GuidePages, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& review) {
                             return review.param ? std::string("Review") : std::string("Drills");
                         });

} // namespace
