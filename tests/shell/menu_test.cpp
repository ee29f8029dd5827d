// The main menu: its entries open their windows once, "やめる" ends the program, closing it
// last ends it too, and only the bare sky starts the animation.
#include "shell/menu.h"

#include "platform/forms/application.h"
#include "shell/mouse.h"
#include "shell/window_registry.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>

using namespace forms;
using shell::Form1;
using shell_test::centreOf;
using shell_test::clickAt;
using shell_test::widgetAt;

namespace {

// The window each button Command1(i) opens.
const std::vector<std::string> EntryWindows{"Form2", "Form3", "Form4",  "Form5",  "Form6", "Form7",
                                            "Form8", "Form9", "Form10", "Form11", "Form12"};

class MenuTest : public testing::Test {
protected:
    MenuTest() {
        shell::registerWindows(app);
        app.show("Form1");
    }
    Form1& menu() { return app.get<Form1>("Form1"); }
    // Top-level windows of the toolkit showing this window of the program.
    int copiesOnScreen(const std::string& name) {
        const auto all = QApplication::topLevelWidgets();
        return int(std::count_if(all.begin(), all.end(), [&](QWidget* w) {
            return w->isVisible() && w->objectName() == QString::fromStdString(name);
        }));
    }
    Application app{ClockMode::Virtual};
};

// Each of the 11 entries (indices 0 to 10) is clicked in turn; loadedForms is expected to list the
// windows in the order they were opened.
TEST_F(MenuTest, EachBuiltEntryOpensItsWindowOnceAndBringsItBack) {
    std::vector<std::string> expectLoaded{"Form1"};
    for (int i = 0; i <= 10; ++i) {
        const std::string& name = EntryWindows[size_t(i)];
        SCOPED_TRACE(name);
        menu().Command1[i].click();
        // An entry whose window is not registered must leave the list of loaded windows as it was.
        if (!app.hasForm(name)) { // not built yet: the entry opens nothing
            EXPECT_EQ(app.loadedForms(), expectLoaded);
            continue;
        }
        expectLoaded.push_back(name);
        EXPECT_EQ(app.loadedForms(), expectLoaded);
        Form& opened = *app.form(name);
        ASSERT_TRUE(opened.loaded());
        EXPECT_TRUE(opened.window()->isVisible());
        EXPECT_TRUE(menu().window()->isVisible()); // the menu stays

        // The menu comes to the front; a second click brings the same window back, as it was.
        const unsigned loads = opened.generation();
        // The generation and the widget pointer are kept, so the second click can be shown to
        // reuse the same window rather than build it again.
        QWidget* widgets = opened.window();
        // Showing the menu puts it in front of the opened window, and processing events lets that
        // take effect before the entry is clicked again.
        menu().Show();
        QApplication::processEvents();
        menu().Command1[i].click();
        QApplication::processEvents();
        EXPECT_EQ(opened.generation(), loads);
        EXPECT_EQ(opened.window(), widgets);
        EXPECT_EQ(copiesOnScreen(name), 1);
        // The second click must make the opened window the active one, not only leave it loaded.
        EXPECT_EQ(QApplication::activeWindow(), opened.window());
    }
    // The guide must be among the built windows, so the loop checks at least one entry fully.
    EXPECT_TRUE(app.isLoaded("Form12"));
}

// A label's text is changed by hand; it is still there after the second click only if the guide
// window was not rebuilt.
TEST_F(MenuTest, TheGuideKeepsWhatItShowsWhenItsEntryIsPressedAgain) {
    menu().Command1[10].click();
    auto* anyLabel = app.form("Form12")->window()->findChild<QLabel*>();
    ASSERT_NE(anyLabel, nullptr);
    anyLabel->setText("まだ ここに いるよ");
    menu().Command1[10].click();
    EXPECT_EQ(anyLabel->text(), "まだ ここに いるよ");
}

// Quitting while the guide is open must unload both windows, not just the menu.
TEST_F(MenuTest, QuitEndsTheProgramClosingEveryWindow) {
    menu().Command1[10].click();
    ASSERT_TRUE(app.isLoaded("Form12"));
    clickAt(menu().window(), centreOf(menu().Command3.widget()));
    EXPECT_TRUE(app.ended());
    EXPECT_TRUE(app.loadedForms().empty());
}

// Closing the guide alone keeps the program running; only closing the menu, the last window, ends
// it.
TEST_F(MenuTest, ClosingTheLastWindowEndsTheProgram) {
    menu().Command1[10].click();
    app.form("Form12")->window()->close();
    EXPECT_FALSE(app.ended());
    menu().window()->close();
    EXPECT_TRUE(app.ended());
}

// One case: a name for the test, the control to click, and whether that click should start the
// animation.
struct MenuClick {
    const char* where;
    std::function<QWidget*(Form1&)> on;
    bool startsAnimation;
};

class MenuClickTest : public MenuTest, public testing::WithParamInterface<MenuClick> {};

TEST_P(MenuClickTest, OnlyTheBareSkyStartsTheAnimation) {
    Form1& m = menu();
    QWidget* target = GetParam().on(m);
    // A point of the control that nothing else covers.
    QPoint at = centreOf(target);
    // The sky lies under the other controls, so its centre may be covered; a fixed point in bare
    // sky at (300, 465) is used instead.
    if (GetParam().startsAnimation)
        at = QPoint(300, 465); // sky below the rows, between いんさつ and やめる
    // This checks that the point really hits the intended control, so a change of layout fails
    // here rather than testing the wrong widget.
    ASSERT_EQ(widgetAt(m.window(), at), target) << GetParam().where;
    // Image2's position is kept so the test can show that no animation frame moved it.
    const double leftBefore = m.Image2.left();

    clickAt(m.window(), at);
    if (GetParam().startsAnimation) {
        // A started animation advances the paced clock and prints one text, the signature.
        EXPECT_GT(app.pacedMilliseconds(), 0);
        EXPECT_EQ(m.printedTexts().size(), 1u);
    } else {
        EXPECT_EQ(app.pacedMilliseconds(), 0);
        EXPECT_TRUE(m.printedTexts().empty());
        EXPECT_EQ(m.drawnPoints(), 0);
        EXPECT_EQ(m.Image2.left(), leftBefore);
    }
}

// Seven cases; only the sky starts the animation, while labels, titles of one and two lines, and
// buttons do not.
INSTANTIATE_TEST_SUITE_P(
    Menu, MenuClickTest,
    testing::Values(
        MenuClick{"welcome", [](Form1& m) { return m.Label1.widget(); }, false},
        MenuClick{"title", [](Form1& m) { return m.Label2[3].widget(); }, false},
        MenuClick{"two_line_title", [](Form1& m) { return m.Label2[9].widget(); }, false},
        MenuClick{"description", [](Form1& m) { return m.Label4[5].widget(); }, false},
        MenuClick{"guide_button", [](Form1& m) { return m.Command1[10].widget(); }, false},
        MenuClick{"start_button", [](Form1& m) { return m.Command1[0].widget(); }, false},
        MenuClick{"sky", [](Form1& m) { return m.Image1.widget(); }, true}),
    [](const testing::TestParamInfo<MenuClick>& info) { return std::string(info.param.where); });

} // namespace
