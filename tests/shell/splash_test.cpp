// Start-up and the splash window: it shows alone, a click on its frame's free area opens the
// menu, clicks on its texts and logo do nothing, and any key ends the program.
#include "shell/splash.h"

#include "platform/forms/application.h"
#include "shell/mouse.h"
#include "shell/window_registry.h"

#include <QKeyEvent>
#include <QLabel>

#include <gtest/gtest.h>

using namespace forms;
using shell::frmSplash;
using shell_test::centreOf;
using shell_test::clickAt;
using shell_test::widgetAt;

namespace {

// Each test starts at start-up, with only the splash shown.
class SplashTest : public testing::Test {
protected:
    SplashTest() {
        shell::registerWindows(app);
        app.show("frmSplash");
    }
    frmSplash& splash() { return app.get<frmSplash>("frmSplash"); }
    Application app{ClockMode::Virtual};
};

TEST_F(SplashTest, StartUpShowsTheSplashAloneWithTitleAndVersion) {
    EXPECT_EQ(app.loadedForms(), std::vector<std::string>{"frmSplash"});
    frmSplash& s = splash();
    ASSERT_TRUE(s.window()->isVisible());
    // 7380 / 15 = 492 and 4245 / 15 = 283, at 15 twips to the pixel.
    EXPECT_EQ(s.window()->size(), QSize(492, 283)); // 7380 x 4245 twips
    EXPECT_TRUE(s.window()->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(s.lblVersion.caption(), "ﾊﾞｰｼﾞｮﾝ 1.0.0");
    EXPECT_EQ(s.lblProductName.caption(), "２年生の算数");
    // Sized to their texts, and all of each text inside the frame.
    for (const Label* l : {&s.lblBrand, &s.lblProductName, &s.lblVersion}) {
        const auto* w = static_cast<const QLabel*>(l->widget());
        EXPECT_GE(w->width(), w->fontMetrics().horizontalAdvance(w->text())) << l->caption();
        EXPECT_LE(w->geometry().right(), s.Frame1.widget()->width()) << l->caption();
    }
}

// One case: a name for the test, a point in window coordinates, and whether a click there should
// open the menu.
struct SplashClick {
    const char* where;
    std::function<QPoint(frmSplash&)> at;
    bool opensMenu;
};

class SplashClickTest : public SplashTest, public testing::WithParamInterface<SplashClick> {};

TEST_P(SplashClickTest, OnlyTheFramesFreeAreaOpensTheMenu) {
    frmSplash& s = splash();
    const QPoint at = GetParam().at(s);
    // For the cases that open the menu, the point must land on the frame itself, so the test shows
    // that the frame, and not something lying on it, takes the click.
    if (GetParam().opensMenu) {
        ASSERT_EQ(widgetAt(s.window(), at), s.Frame1.widget());
    }
    clickAt(s.window(), at);
    if (GetParam().opensMenu) {
        // The menu replaces the splash: only Form1 is loaded afterwards, and the program goes on.
        EXPECT_EQ(app.loadedForms(), std::vector<std::string>{"Form1"});
        EXPECT_FALSE(app.ended());
        EXPECT_TRUE(app.form("Form1")->window()->isVisible());
    } else {
        // A click on a text or the logo leaves the splash loaded and opens nothing.
        EXPECT_EQ(app.loadedForms(), std::vector<std::string>{"frmSplash"});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Splash, SplashClickTest,
    testing::Values(
        // Below the version, right of the logo: bare frame.
        SplashClick{"free area",
                    [](frmSplash& s) { return s.Frame1.widget()->pos() + QPoint(300, 240); }, true},
        SplashClick{"frame corner",
                    [](frmSplash& s) { return s.Frame1.widget()->pos() + QPoint(4, 4); }, true},
        SplashClick{"logo", [](frmSplash& s) { return centreOf(s.imgLogo.widget()); }, false},
        SplashClick{"brand", [](frmSplash& s) { return centreOf(s.lblBrand.widget()); }, false},
        SplashClick{"product name",
                    [](frmSplash& s) { return centreOf(s.lblProductName.widget()); }, false},
        SplashClick{"version", [](frmSplash& s) { return centreOf(s.lblVersion.widget()); }, false},
        SplashClick{"instruction", [](frmSplash& s) { return centreOf(s.lblInstruction.widget()); },
                    false}),
    [](const testing::TestParamInfo<SplashClick>& info) {
        // Test names may not contain spaces, so each space becomes an underscore, for example
        // "free area" becomes free_area.
        std::string name = info.param.where;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

struct Key {
    Qt::Key key;
    const char* text;
};

class SplashKeyTest : public SplashTest, public testing::WithParamInterface<Key> {};

TEST_P(SplashKeyTest, AnyKeyEndsTheProgramWithoutTheMenu) {
    // The key is sent straight to the splash window, together with the text that key would type.
    QKeyEvent press(QEvent::KeyPress, GetParam().key, Qt::NoModifier, GetParam().text);
    QApplication::sendEvent(splash().window(), &press);
    EXPECT_TRUE(app.ended());
    // The program ends with no window loaded, and the menu is never loaded on the way out.
    EXPECT_TRUE(app.loadedForms().empty());
    EXPECT_FALSE(app.isLoaded("Form1"));
}

// A letter, Return, Escape and Space are tested; with no name generator, the cases are numbered.
INSTANTIATE_TEST_SUITE_P(Splash, SplashKeyTest,
                         testing::Values(Key{Qt::Key_A, "a"}, Key{Qt::Key_Return, "\r"},
                                         Key{Qt::Key_Escape, "\x1b"}, Key{Qt::Key_Space, " "}));

} // namespace
