// Captions wider than their button: they break over lines inside the button, as the layouts'
// narrow buttons ("つぎの　　ページ") and options ("あなあき九九") expect, instead of being
// cut at both ends. A caption that fits stays on one line.
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/forms/widgets.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

using namespace forms;

namespace {

class Buttons final : public Form {
public:
    CommandButton Next{this};
    CommandButton Start{this};
    Frame Choices{this};
    OptionButton Missing{this};
    explicit Buttons(Application& app) : Form(app, "Buttons") {
        window({.Caption = "buttons", .ClientWidth = 4000, .ClientHeight = 2000});
        Next.layout({.Caption = "つぎの　　ページ",
                     .At = {120, 120, 855, 375},
                     .BackColor = 0x00FFC0FF,
                     .Graphical = true});
        Start.layout({.Caption = "スタート",
                      .At = {1200, 120, 855, 375},
                      .Font = Mincho(9, Bold),
                      .BackColor = 0x00FFC0C0,
                      .Graphical = true});
        Choices.layout({.Caption = "えらんでね", .At = {120, 720, 1215, 1095}});
        Missing.layout({.Caption = "あなあき九九",
                        .At = {120, 480, 975, 315},
                        .Font = Mincho(8.25),
                        .BackColor = White,
                        .In = &Choices});
    }
};

// The rows and columns that hold the dark ink of a caption, from column fromX on, inside the
// two-pixel edge a button draws around its face.
struct Ink {
    int Top = -1, Bottom = -1, Left = -1, Right = -1;
    int height() const { return Top < 0 ? 0 : Bottom - Top + 1; }
};
Ink inkOf(const Control& c, int fromX) {
    const QImage shot = c.widget()->grab().toImage();
    Ink ink;
    for (int y = 2; y < shot.height() - 2; ++y)
        for (int x = std::max(fromX, 2); x < shot.width() - 2; ++x) {
            if (shot.pixelColor(x, y).lightness() >= 100) continue;
            if (ink.Top < 0) ink.Top = y;
            ink.Bottom = y;
            ink.Left = ink.Left < 0 ? x : std::min(ink.Left, x);
            ink.Right = std::max(ink.Right, x);
        }
    return ink;
}

TEST(ButtonCaptions, ACaptionWiderThanItsButtonBreaksOverLinesInsideIt) {
    Application app{ClockMode::Virtual};
    app.registerForm<Buttons>("Buttons");
    app.show("Buttons");
    auto& w = app.get<Buttons>("Buttons");
    const int line = QFontMetrics(toQFont(Font{})).height();

    const Ink next = inkOf(w.Next, 0);
    EXPECT_GT(next.height(), line + 2); // two lines
    EXPECT_GT(next.Left, 2);            // nothing cut at either side
    EXPECT_LT(next.Right, w.Next.widget()->width() - 3);
    EXPECT_EQ(w.Next.caption(), "つぎの　　ページ");

    const Ink start = inkOf(w.Start, 0);
    EXPECT_GT(start.height(), 0);
    EXPECT_LE(start.height(), line);

    // Past the round indicator: the caption's two lines, nothing cut at the right.
    const Ink missing = inkOf(w.Missing, 20);
    const int small = QFontMetrics(toQFont(Mincho(8.25))).height();
    EXPECT_GT(missing.height(), small + 2);
    EXPECT_LT(missing.Right, w.Missing.widget()->width() - 2);
}

} // namespace
