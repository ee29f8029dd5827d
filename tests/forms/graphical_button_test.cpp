// A button in graphical style shows its back colour as it is, flat, and still looks pressed
// while pressed and focused while it has the keyboard.
#include "drills/written/addition.h"
#include "platform/forms/application.h"
#include "shell/menu.h"
#include "shell/window_registry.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

using namespace forms;

namespace {

QImage pixels(QWidget* w) {
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Inside the raised edge, every pixel is the face colour exactly or the caption's ink over it
// (no channel lighter than the face, as a gradient or a style's sheen would be); most of them
// are the face itself.
void expectFlatFace(const QImage& img, QRgb face) {
    int exact = 0, all = 0;
    for (int y = 2; y < img.height() - 2; ++y)
        for (int x = 2; x < img.width() - 2; ++x) {
            const QRgb p = img.pixel(x, y);
            ++all;
            if ((p & 0xFFFFFF) == face) {
                ++exact;
                continue;
            }
            ASSERT_TRUE(qRed(p) <= qRed(face) && qGreen(p) <= qGreen(face) &&
                        qBlue(p) <= qBlue(face))
                << "at " << x << "," << y << ": " << std::hex << p;
        }
    EXPECT_GT(exact, all / 2);
}

TEST(GraphicalButton, TheFaceIsTheBackColourAndPressAndFocusShow) {
    Application app{ClockMode::Virtual};
    shell::registerWindows(app);
    app.show("Form1");
    app.show("Form4");
    struct Case {
        const char* Name;
        QWidget* Button;
        QRgb Face;
    };
    const Case cases[] = {
        {"menu スタート", app.get<shell::Form1>("Form1").Command1[0].widget(), 0xFF80FF},
        {"menu やめる", app.get<shell::Form1>("Form1").Command3.widget(), 0xC0C0FF},
        {"sheet スタート", app.get<drills::Form4>("Form4").Command1.widget(), 0xC0C0FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QImage up = pixels(c.Button);
        expectFlatFace(up, c.Face);

        auto* button = static_cast<QPushButton*>(c.Button);
        button->setDown(true);
        const QImage down = pixels(c.Button);
        button->setDown(false);
        EXPECT_NE(down.pixel(0, 0), up.pixel(0, 0)) << "the edge sinks while pressed";

        QApplication::setActiveWindow(c.Button->window());
        c.Button->setFocus();
        ASSERT_TRUE(c.Button->hasFocus());
        const QImage focused = pixels(c.Button);
        c.Button->clearFocus();
        EXPECT_NE(focused, up) << "the keyboard focus shows";
    }
}

} // namespace

namespace {

// Run again with QT_SCALE_FACTOR=2 by the suite (see tests/CMakeLists.txt): the dark shadow
// of the raised edge is the button's very last row and column of device pixels, with the
// lighter inner shadow just inside it.
TEST(EveryScale, AButtonsShadowIsItsLastRowAndColumn) {
    Application app{ClockMode::Virtual};
    shell::registerWindows(app);
    app.show("Form1");
    app.show("Form4");
    const QColor dark(0x40, 0x40, 0x40);
    for (QWidget* button : {app.get<shell::Form1>("Form1").Command1[0].widget(),
                            app.get<drills::Form4>("Form4").Command1.widget()}) {
        const QImage img = pixels(button);
        const int scale = int(button->devicePixelRatioF());
        ASSERT_EQ(img.height(), button->height() * scale);
        const int w = img.width(), h = img.height();
        for (int k = 1; k <= scale; ++k) {
            for (int x = scale; x < w; ++x)
                ASSERT_EQ(img.pixelColor(x, h - k), dark) << "row " << h - k << " at x " << x;
            for (int y = scale; y < h; ++y)
                ASSERT_EQ(img.pixelColor(w - k, y), dark) << "column " << w - k << " at y " << y;
        }
        // Just inside: the inner shadow, not the face colour left between edge and shadow.
        const QColor inner = img.pixelColor(w / 2, h - scale - 1);
        EXPECT_NE(inner, dark);
        EXPECT_LT(inner.lightness(), img.pixelColor(w / 2, h / 2 - 8 * scale).lightness());
    }
}

} // namespace
