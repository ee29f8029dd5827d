// The menu's animation on a click of the sky: its phases in order and at a watchable pace,
// the end state (the sky and the signature, nothing else), and clicks that wait for it.
#include "shell/menu.h"

#include "platform/forms/application.h"
#include "shell/mouse.h"
#include "shell/window_registry.h"

#include <QApplication>
#include <QImage>
#include <QMoveEvent>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace forms;
using shell::Form1;
using shell_test::centreOf;
using shell_test::clickAt;

namespace {

const std::string Signature = "Hokta 　　by Pelmoru "; // one space, two ideographic, one

// Calls back on every move of the watched widgets, while the animation runs.
class MoveWatch final : public QObject {
public:
    std::function<void(QWidget*, QPoint)> onMove;

protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() == QEvent::Move && onMove)
            onMove(static_cast<QWidget*>(obj), static_cast<QMoveEvent*>(e)->pos());
        return false;
    }
};

class MenuAnimationTest : public testing::Test {
protected:
    MenuAnimationTest() {
        shell::registerWindows(app);
        app.show("Form1");
    }
    Form1& menu() { return app.get<Form1>("Form1"); }
    void watch(std::initializer_list<Image*> images) {
        for (Image* i : images)
            i->widget()->installEventFilter(&moves);
    }
    bool onScreen(const Image& i) {
        return menu().window()->rect().intersects(i.widget()->geometry());
    }
    void playAnimation() { menu().Image1.click(); }
    Application app{ClockMode::Virtual};
    MoveWatch moves;
};

TEST_F(MenuAnimationTest, EndsWithTheSkyAndTheSignatureOnly) {
    Form1& m = menu();
    const QImage before = m.window()->grab().toImage();
    playAnimation();

    EXPECT_EQ(m.drawnPoints(), 0);
    EXPECT_EQ(m.printedTexts(), std::vector<std::string>{Signature});
    for (const Image* icon : {&m.Image2, &m.Image3, &m.Image4, &m.Image5})
        EXPECT_FALSE(onScreen(*icon))
            << icon->widget()->geometry().x() << "," << icon->widget()->geometry().y();

    // Pixel by pixel: the window is as before but for the signature, written at
    // (6000, 500) units, that is from pixel (372, 30).
    const QImage after = m.window()->grab().toImage();
    ASSERT_EQ(after.size(), before.size());
    const QRect signature(372, 30, 200, 20);
    int changedInside = 0, changedOutside = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (after.pixel(x, y) != before.pixel(x, y))
                ++(signature.contains(x, y) ? changedInside : changedOutside);
    EXPECT_EQ(changedOutside, 0);
    EXPECT_GT(changedInside, 100);
    // The text starts where it was put, not to its left or above.
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (after.pixel(x, y) != before.pixel(x, y)) {
                EXPECT_GE(x, 372);
                EXPECT_GE(y, 30);
            }
}

TEST_F(MenuAnimationTest, PlaysEachPhaseAtAWatchablePace) {
    Form1& m = menu();
    watch({&m.Image2, &m.Image3, &m.Image4, &m.Image5});
    struct Seen {
        QWidget* icon;
        double at; // paced milliseconds
        QPoint pos;
    };
    std::vector<Seen> seen; // every move that leaves an icon in view
    moves.onMove = [&](QWidget* w, QPoint at) {
        if (m.window()->rect().intersects(QRect(at, w->size())))
            seen.push_back({w, app.pacedMilliseconds(), at});
    };
    playAnimation();

    const double total = app.pacedMilliseconds();
    EXPECT_GE(total, 10000);
    EXPECT_LE(total, 20000);
    auto of = [&](const Image& i) {
        std::vector<Seen> mine;
        for (const Seen& s : seen)
            if (s.icon == i.widget()) mine.push_back(s);
        return mine;
    };
    const auto plane = of(m.Image2), shuttle = of(m.Image3), cars = of(m.Image4),
               sign = of(m.Image5);
    ASSERT_FALSE(plane.empty() || shuttle.empty() || cars.empty() || sign.empty());
    EXPECT_GE(plane.back().at - plane.front().at, 2000) << "the aeroplane crosses in view";
    EXPECT_GE(shuttle.back().at - shuttle.front().at, 1000) << "the shuttle rises in view";
    // The cars drive in to the right, stop, and drive back once the sign has stood a while.
    size_t turn = 1;
    while (turn < cars.size() && cars[turn].pos.x() >= cars[turn - 1].pos.x())
        ++turn;
    ASSERT_LT(turn, cars.size());
    const double stopped = cars[turn - 1].at, back = cars[turn].at;
    EXPECT_GE(stopped - cars.front().at, 2000) << "the cars drive in";
    EXPECT_GE(back - sign.front().at, 1500) << "the sign holds the scene";
    EXPECT_GT(sign.front().at, stopped);
    EXPECT_GE(cars.back().at - back, 2000) << "the cars drive back";
    EXPECT_LT(plane.front().at, cars.front().at);
    // After the last move, the ellipses are drawn point by point.
    EXPECT_GE(total - cars.back().at, 3000) << "the ellipses grow";
}

// A child's click on a button while the animation runs, and what the click does.
struct ClickDuring {
    const char* button;
    std::function<QWidget*(Form1&)> on;
    std::function<bool(Application&)> done;
};

class MenuClickDuringAnimationTest : public MenuAnimationTest,
                                     public testing::WithParamInterface<ClickDuring> {};

TEST_P(MenuClickDuringAnimationTest, WaitsForTheAnimationToEnd) {
    Form1& m = menu();
    watch({&m.Image4});
    bool clicked = false, doneEarly = false;
    moves.onMove = [&](QWidget*, QPoint at) {
        if (!clicked && at.x() > 100) { // the cars are driving in
            clicked = true;
            clickAt(m.window(), centreOf(GetParam().on(m)));
        }
        doneEarly |= GetParam().done(app);
    };
    playAnimation();
    ASSERT_TRUE(clicked);
    EXPECT_FALSE(doneEarly);
    EXPECT_TRUE(GetParam().done(app));
}

INSTANTIATE_TEST_SUITE_P(
    Menu, MenuClickDuringAnimationTest,
    testing::Values(ClickDuring{"guide", [](Form1& m) { return m.Command1[10].widget(); },
                                [](Application& a) { return a.isLoaded("Form12"); }},
                    ClickDuring{"quit", [](Form1& m) { return m.Command3.widget(); },
                                [](Application& a) { return a.ended(); }}),
    [](const testing::TestParamInfo<ClickDuring>& info) { return std::string(info.param.button); });

TEST_F(MenuAnimationTest, PlaysAgainFromTheStart) {
    playAnimation();
    const double once = app.pacedMilliseconds();
    playAnimation();
    EXPECT_NEAR(app.pacedMilliseconds(), 2 * once, 1);
    // The first signature went with the second figure: it shows once.
    EXPECT_EQ(menu().printedTexts(), std::vector<std::string>{Signature});
    EXPECT_EQ(menu().drawnPoints(), 0);
}

} // namespace
