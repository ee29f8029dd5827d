// The forms runtime driven through a small window of its own: layout, arrays, option groups,
// the load/unload lifecycle, timers on the virtual clock, one event at a time, drawing.
#include "platform/forms/application.h"
#include "platform/forms/form.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

using namespace forms;

namespace {

class Sheet final : public Form {
public:
    Label Title{this};
    ControlArray<Label> Cell{this};
    TextBox Answer{this};
    CommandButton Start{this};
    CommandButton Grade{this};
    Frame Levels{this};
    OptionButton Level1{this};
    OptionButton Level2{this};
    Shape Ring{this};
    Line Rule{this};
    Timer Fast{this};
    Timer Slow{this};

    int Loads = 0;
    int Member = 0;
    std::vector<std::string> Log;
    bool StartValueInside = false, GradeValueInside = true;

    explicit Sheet(Application& app) : Form(app, "Sheet") {
        window({.Caption = "れんしゅう",
                .ClientWidth = 6000,
                .ClientHeight = 4500,
                .BackColor = 0x00C0FFC0,
                .Font = Gothic(9),
                .KeyPreview = true});
        Title.layout({.Caption = "２年生の たし算",
                      .At = {360, 120, 2055, 255},
                      .Font = Mincho(12, Bold),
                      .BackColor = White});
        for (int k = 0; k < 3; ++k)
            Cell.add(k * 2, LabelProps{.Caption = std::to_string(k),
                                       .At = {480 + 1440 * k, 600, 975, 375},
                                       .Font = Gothic(9.75, Bold),
                                       .BackColor = SystemWindow,
                                       .Alignment = Align::Right,
                                       .BorderStyle = Border::Single});
        Answer.layout({.At = {480, 1200, 975, 375}, .Alignment = Align::Right, .MultiLine = true});
        Start.layout({.Caption = "スタート",
                      .At = {4800, 360, 855, 375},
                      .BackColor = 0x00FFC0C0,
                      .Graphical = true});
        Grade.layout({.Caption = "さいてん", .At = {4800, 840, 855, 375}});
        Levels.layout(
            {.Caption = "レベル", .At = {4440, 2000, 1215, 1335}, .BackColor = 0x00FFC0C0});
        Level1.layout({.Caption = "ﾚﾍﾞﾙ１",
                       .At = {120, 240, 975, 285},
                       .BackColor = White,
                       .Value = true,
                       .In = &Levels});
        Level2.layout(
            {.Caption = "ﾚﾍﾞﾙ２", .At = {120, 600, 975, 285}, .BackColor = White, .In = &Levels});
        Ring.layout({.Shape = ShapeKind::RoundedRectangle,
                     .At = {480, 2400, 1575, 495},
                     .FillStyle = Fill::Solid,
                     .FillColor = Red,
                     .BorderColor = Red});
        Rule.layout(
            {.X1 = 120, .Y1 = 2100, .X2 = 3000, .Y2 = 2100, .BorderColor = Red, .BorderWidth = 2});
        Fast.layout({.Interval = 300, .Enabled = false});
        Slow.layout({.Interval = 500});

        Start.Click = [this] {
            StartValueInside = Start.value();
            GradeValueInside = Grade.value();
            Log.push_back("start begins");
            Grade.click(); // a click arriving while this handler runs waits for it
            Log.push_back("start ends");
        };
        Grade.Click = [this] { Log.push_back("grade"); };
        Cell.Click = [this](int Index) { Log.push_back("cell " + std::to_string(Index)); };
        Fast.Tick = [this] { Log.push_back("fast@" + std::to_string(this->app().now())); };
        Slow.Tick = [this] { Log.push_back("slow@" + std::to_string(this->app().now())); };
    }

    void Form_Load() override { ++Loads; }
    void Form_KeyPress(int& KeyAscii) override {
        Log.push_back("key " + std::to_string(KeyAscii));
        KeyAscii = 0;
    }
};

// A second window, so that unloading the sheet does not end the program.
class Menu final : public Form {
public:
    CommandButton Open{this};
    explicit Menu(Application& app) : Form(app, "Menu") {
        window({.Caption = "メニュー", .ClientWidth = 3000, .ClientHeight = 2000});
        Open.layout({.Caption = "ひらく", .At = {120, 120, 855, 375}});
        Open.Click = [this] { Show("Sheet"); };
    }
};

class RuntimeTest : public testing::Test {
protected:
    RuntimeTest() {
        app.registerForm<Sheet>("Sheet");
        app.registerForm<Menu>("Menu");
        app.show("Menu");
        app.show("Sheet");
    }
    Sheet& sheet() { return app.get<Sheet>("Sheet"); }
    Application app{ClockMode::Virtual};
};

TEST_F(RuntimeTest, BuildsControlsAndArraysFromTheLayout) {
    Sheet& s = sheet();
    ASSERT_TRUE(s.loaded());
    EXPECT_EQ(s.window()->size(), QSize(400, 300)); // 15 twips to the pixel
    EXPECT_EQ(s.window()->windowTitle().toStdString(), "れんしゅう");
    ASSERT_EQ(s.Cell.size(), 3u);
    EXPECT_TRUE(s.Cell.contains(4));
    EXPECT_FALSE(s.Cell.contains(1));
    EXPECT_EQ(s.Cell[4].caption(), "2");
    EXPECT_EQ(s.Cell[4].index(), 4);
    EXPECT_EQ(s.Cell[4].widget()->geometry(), QRect(224, 40, 65, 25));
    EXPECT_EQ(s.Title.widget()->accessibleName().isEmpty()
                  ? static_cast<QLabel*>(s.Title.widget())->text()
                  : s.Title.widget()->accessibleName(),
              QString("２年生の たし算"));
    // Options sit inside their frame, in frame coordinates.
    EXPECT_EQ(s.Level1.widget()->parentWidget(), s.Levels.widget());
    EXPECT_EQ(s.Level2.widget()->pos(), QPoint(8, 40));

    s.Cell[2].click();
    EXPECT_EQ(s.Log, std::vector<std::string>{"cell 2"});
}

TEST_F(RuntimeTest, MapsTheLayoutFontsToProportionalJapaneseFaces) {
    Sheet& s = sheet();
    EXPECT_EQ(QFontInfo(s.Cell[0].widget()->font()).family(), "IPAPGothic");
    EXPECT_EQ(QFontInfo(s.Title.widget()->font()).family(), "IPAPMincho");
    EXPECT_FALSE(QFontInfo(s.Cell[0].widget()->font()).fixedPitch());
    EXPECT_EQ(s.Cell[0].widget()->font().pixelSize(), 13); // 9.75 pt at 96 to the inch
    EXPECT_TRUE(s.Cell[0].widget()->font().bold());
}

TEST_F(RuntimeTest, OptionButtonsOfAFrameHoldExactlyOneSelection) {
    Sheet& s = sheet();
    EXPECT_TRUE(s.Level1.value());
    EXPECT_FALSE(s.Level2.value());
    s.Level2.click();
    EXPECT_FALSE(s.Level1.value());
    EXPECT_TRUE(s.Level2.value());
    s.Level1.setValue(true);
    EXPECT_FALSE(s.Level2.value());
}

TEST_F(RuntimeTest, UnloadKeepsMembersAndTheNextShowRebuildsFromTheLayout) {
    Sheet& s = sheet();
    EXPECT_EQ(s.Loads, 1);
    s.Member = 42;
    s.Cell[0].setCaption("changed");
    s.Level2.setValue(true);
    s.Unload();
    EXPECT_FALSE(s.loaded());
    EXPECT_FALSE(app.ended());           // the menu is still open
    EXPECT_EQ(s.Cell[0].caption(), "0"); // an unloaded control reads its layout

    app.get<Menu>("Menu").Open.click();
    ASSERT_TRUE(s.loaded());
    EXPECT_EQ(&app.get<Sheet>("Sheet"), &s); // the same window object
    EXPECT_EQ(s.Loads, 2);
    EXPECT_EQ(s.Member, 42);
    EXPECT_EQ(s.Cell[0].caption(), "0");
    EXPECT_TRUE(s.Level1.value());

    // Showing a loaded window again neither loads it nor resets it.
    s.Cell[0].setCaption("kept");
    app.get<Menu>("Menu").Open.click();
    EXPECT_EQ(s.Loads, 2);
    EXPECT_EQ(s.Cell[0].caption(), "kept");
}

TEST_F(RuntimeTest, ALabelsDescriptionIsWhatScreenReadersSayAndOutlivesAnUnload) {
    Sheet& s = sheet();
    s.Cell[2].setCaption("10");
    EXPECT_EQ(s.Cell[2].widget()->accessibleName(), ""); // the caption is read
    s.Cell[2].setDescription("7×8 10かい 3かい まちがい");
    EXPECT_EQ(s.Cell[2].widget()->accessibleName().toStdString(), "7×8 10かい 3かい まちがい");
    s.Unload();
    app.get<Menu>("Menu").Open.click();
    EXPECT_EQ(s.Cell[2].description(), "7×8 10かい 3かい まちがい");
    EXPECT_EQ(s.Cell[2].widget()->accessibleName().toStdString(), "7×8 10かい 3かい まちがい");
}

TEST_F(RuntimeTest, TheProgramEndsWhenNoWindowIsLoaded) {
    sheet().Unload();
    EXPECT_FALSE(app.ended());
    app.get<Menu>("Menu").Unload();
    EXPECT_TRUE(app.ended());
}

TEST_F(RuntimeTest, EndClosesEveryWindowAtOnce) {
    sheet().End();
    EXPECT_TRUE(app.ended());
    EXPECT_FALSE(sheet().loaded());
    EXPECT_FALSE(app.isLoaded("Menu"));
    sheet().Start.click(); // nothing runs after the end
    EXPECT_TRUE(sheet().Log.empty());
}

TEST_F(RuntimeTest, VirtualTimersFireInTimeOrderWhileEnabledAndLoaded) {
    Sheet& s = sheet();
    s.Fast.setEnabled(true);
    app.advance(1000);
    EXPECT_EQ(s.Log, (std::vector<std::string>{"fast@300", "slow@500", "fast@600", "fast@900",
                                               "slow@1000"}));
    s.Log.clear();
    s.Fast.setInterval(100); // restarts the count from now
    s.Slow.setEnabled(false);
    app.advance(250);
    EXPECT_EQ(s.Log, (std::vector<std::string>{"fast@1100", "fast@1200"}));
    s.Log.clear();
    s.Unload(); // timers stop with their window
    app.advance(5000);
    EXPECT_TRUE(s.Log.empty());
}

// A tick that sets its timer's interval (again, or anew) counts the next one from when it was
// due, not from when it ran: however long its handler takes, the ticks keep their pace.
TEST_F(RuntimeTest, ATickThatSetsItsOwnIntervalKeepsItsPace) {
    Sheet& s = sheet();
    s.Slow.setEnabled(false);
    s.Fast.Tick = [&] {
        s.Log.push_back("fast@" + std::to_string(app.now()));
        app.advance(7); // the handler's own running time
        s.Fast.setInterval(100);
    };
    s.Fast.setEnabled(true); // 300 ms to the first tick
    app.advance(650);
    EXPECT_EQ(s.Log, (std::vector<std::string>{"fast@300", "fast@400", "fast@500", "fast@600"}));
}

TEST_F(RuntimeTest, AClickDuringARunningHandlerWaitsItsTurn) {
    Sheet& s = sheet();
    s.Start.click();
    EXPECT_EQ(s.Log, (std::vector<std::string>{"start begins", "start ends", "grade"}));
}

TEST_F(RuntimeTest, ACommandButtonReadsTrueOnlyDuringItsOwnClick) {
    Sheet& s = sheet();
    s.Start.click();
    EXPECT_TRUE(s.StartValueInside);
    EXPECT_FALSE(s.GradeValueInside);
    EXPECT_FALSE(s.Start.value());
}

TEST_F(RuntimeTest, HiddenOrDisabledControlsTakeNoClicks) {
    Sheet& s = sheet();
    s.Grade.setEnabled(false);
    s.Grade.click();
    s.Cell[0].setVisible(false);
    s.Cell[0].click();
    EXPECT_TRUE(s.Log.empty());
    EXPECT_FALSE(s.Grade.enabled());
    EXPECT_FALSE(s.Cell[0].visible());
}

TEST_F(RuntimeTest, KeyPreviewSeesKeysFirstAndCanSwallowThem) {
    Sheet& s = sheet();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(s.window(), &press);
    EXPECT_EQ(s.Log, std::vector<std::string>{"key 97"});
}

TEST_F(RuntimeTest, DrawnPointsAndTextLastUntilCls) {
    Sheet& s = sheet();
    s.PSet(1500, 3000, 0x00FF0000); // blue, at pixel (100, 200)
    s.CurrentX = 150;
    s.CurrentY = 150;
    s.Print("Hokta");
    EXPECT_EQ(s.drawnPoints(), 1);
    EXPECT_EQ(s.printedTexts(), std::vector<std::string>{"Hokta"});
    EXPECT_EQ(s.CurrentX, 0);
    EXPECT_GT(s.CurrentY, 150);
    QImage shot = s.window()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(100, 200), QColor(0, 0, 255));
    s.Cls();
    shot = s.window()->grab().toImage();
    EXPECT_NE(shot.pixelColor(100, 200), QColor(0, 0, 255));
    EXPECT_EQ(s.drawnPoints(), 0);
    EXPECT_TRUE(s.printedTexts().empty());
    EXPECT_EQ(s.CurrentY, 0);
}

// A caption wider than its button breaks into lines rather than being cut off.
TEST_F(RuntimeTest, AButtonCaptionTooWideForItsButtonBreaksIntoLines) {
    Sheet& s = sheet();
    // The rows of the button's face that hold dark (text) pixels.
    const auto textRows = [&] {
        const QImage face = s.Start.widget()->grab().toImage();
        int first = face.height(), last = -1;
        for (int y = 3; y < face.height() - 3; ++y)
            for (int x = 3; x < face.width() - 3; ++x)
                if (face.pixelColor(x, y).lightness() < 100) {
                    first = std::min(first, y);
                    last = std::max(last, y);
                }
        return last - first + 1;
    };
    const int oneLine = textRows();
    s.Start.setCaption("　わたしの１日");
    EXPECT_EQ(s.Start.caption(), "　わたしの１日");
    EXPECT_GT(textRows(), oneLine * 3 / 2);
}

TEST_F(RuntimeTest, PaintsShapesAndLinesInTheirColours) {
    Sheet& s = sheet();
    const QImage shot = s.window()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(32 + 52, 160 + 16), QColor(255, 0, 0)); // inside the filled shape
    EXPECT_EQ(shot.pixelColor(100, 140), QColor(255, 0, 0));          // on the 2-pixel rule
    EXPECT_EQ(shot.pixelColor(100, 137), QColor(0xC0, 0xFF, 0xC0));   // window back colour
}

TEST_F(RuntimeTest, MovingAControlUsesTheContainersUnits) {
    Sheet& s = sheet();
    s.Ring.move(1500, 30);
    EXPECT_EQ(s.Ring.widget()->pos(), QPoint(100, 2));
    EXPECT_DOUBLE_EQ(s.Ring.left(), 1500);
    s.Level2.setTop(960);
    EXPECT_EQ(s.Level2.widget()->y(), 64);
}

TEST_F(RuntimeTest, PacingInVirtualTimeReturnsAtOnceAndAddsUp) {
    Sheet& s = sheet();
    for (int i = 0; i < 1000; ++i)
        s.Pace(10);
    EXPECT_DOUBLE_EQ(app.pacedMilliseconds(), 10000);
}

TEST_F(RuntimeTest, RandomDrawsComeFromTheInjectedSource) {
    app.setRandomSource(
        std::make_unique<value::ScriptedSource>(std::initializer_list<value::Single>{0.25f, 0.5f}));
    Sheet& s = sheet();
    s.Randomize();
    EXPECT_EQ(s.Rnd(), 0.25f);
    EXPECT_EQ(s.Rnd(), 0.5f);
}

} // namespace

namespace {

// On the real clock, ticks that fall due while a long handler runs wait for it and count once.
TEST(RealClock, TicksBehindALongHandlerWaitAndCountOnce) {
    Application app{ClockMode::Real};
    app.registerForm<Sheet>("Sheet");
    app.show("Sheet");
    Sheet& s = app.get<Sheet>("Sheet");
    s.Slow.setEnabled(false);
    s.Fast.setInterval(10);
    s.Fast.setEnabled(true);
    s.Grade.Click = [&] {
        s.Log.push_back("long handler begins");
        for (int i = 0; i < 10; ++i)
            s.Pace(10); // 100 ms of animation, frames presented
        s.Log.push_back("long handler ends");
    };
    s.Grade.click();
    s.Fast.setEnabled(false);
    ASSERT_GE(s.Log.size(), 3u);
    EXPECT_EQ(s.Log[0], "long handler begins");
    EXPECT_EQ(s.Log[1], "long handler ends");
    EXPECT_EQ(s.Log.size(), 3u) << "ten intervals passed, but the waiting tick runs once";
    EXPECT_EQ(s.Log[2].rfind("fast@", 0), 0u);
}

} // namespace

namespace {

// Screen readers and test tools read what a child sees through the accessibility interface.
TEST_F(RuntimeTest, CaptionsTextsAndDrawnTextAreReadableByScreenReaders) {
    Sheet& s = sheet();
    s.Answer.setText("２５");
    s.Print("Hokta");
    const auto name = [](QWidget* w) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        return a ? a->text(QAccessible::Name) : QString();
    };
    const auto value = [](QWidget* w) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        return a ? a->text(QAccessible::Value) : QString();
    };
    EXPECT_EQ(name(s.Title.widget()), "２年生の たし算");
    EXPECT_EQ(value(s.Answer.widget()), "２５");
    EXPECT_EQ(name(s.Start.widget()), "スタート");
    EXPECT_EQ(name(s.Levels.widget()), "レベル");
    bool printedTextFound = false;
    for (QWidget* w : s.window()->findChildren<QWidget*>())
        printedTextFound |= name(w) == "Hokta";
    EXPECT_TRUE(printedTextFound);
}

} // namespace

namespace {

// A child who presses Enter after an answer goes on to the next box, answer still in sight.
TEST_F(RuntimeTest, EnterInAnAnswerBoxMovesOnAndKeepsTheAnswer) {
    Sheet& s = sheet();
    s.Answer.setText("25");
    s.Answer.setFocus();
    ASSERT_EQ(s.window()->focusWidget(), s.Answer.widget());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(s.Answer.widget(), &enter);
    EXPECT_EQ(s.Answer.text(), "25");
    EXPECT_NE(s.window()->focusWidget(), s.Answer.widget());
}

} // namespace
