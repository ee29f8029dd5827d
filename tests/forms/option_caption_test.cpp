// An option button whose caption is wider than the room beside its circle shows it on two
// lines instead of cutting it off ("たしざん九九" in a 975-twip box), and keeps its caption
// text whole. An option lower than its circle shows the circle whole.
#include "platform/forms/application.h"
#include "platform/forms/form.h"

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

using namespace forms;

namespace {

class Choices final : public Form {
public:
    Frame Group{this};
    OptionButton Long{this};
    OptionButton Short{this};
    explicit Choices(Application& app) : Form(app, "Choices") {
        window(
            {.Caption = "choices", .ClientWidth = 1500, .ClientHeight = 1500, .BackColor = White});
        Group.layout({.Caption = "", .At = {0, 0, 1215, 1455}, .BackColor = White});
        const OptionProps look{.Font = Mincho(9, Bold), .BackColor = White, .ForeColor = Red};
        OptionProps wide = look, narrow = look;
        wide.Caption = "たしざん九九";
        wide.At = {120, 240, 975, 405};
        wide.Value = true;
        wide.In = &Group;
        narrow.Caption = "九九";
        narrow.At = {120, 840, 975, 405};
        narrow.In = &Group;
        Long.layout(wide);
        Short.layout(narrow);
        OptionProps low = look; // lower than the ring the style draws
        low.Caption = "たし算";
        low.At = {120, 1260, 855, 165};
        low.In = &Group;
        Low.layout(low);
    }
    OptionButton Low{this};
};

// The runs of pixel rows holding red ink within a box given in pixels of the window.
int inkBands(const QImage& shot, int left, int top, int width, int height) {
    int bands = 0;
    bool inBand = false;
    for (int y = top; y < top + height; ++y) {
        bool ink = false;
        for (int x = left; x < left + width && !ink; ++x) {
            const QColor c = shot.pixelColor(x, y);
            ink = c.red() > 180 && c.green() < 120 && c.blue() < 120;
        }
        if (ink && !inBand) ++bands;
        inBand = ink;
    }
    return bands;
}

TEST(OptionCaption, ACaptionTooWideForItsBoxWrapsOntoASecondLine) {
    Application app{ClockMode::Virtual};
    app.registerForm<Choices>("Choices");
    app.show("Choices");
    auto& w = app.get<Choices>("Choices");
    const QImage shot = w.window()->grab().toImage();
    // 975 x 405 twips at (120, 240) and (120, 840): 65 x 27 pixels, the caption right of the
    // circle (whose selected dot is red too).
    EXPECT_EQ(inkBands(shot, 30, 16, 43, 27), 2);
    EXPECT_EQ(inkBands(shot, 30, 56, 43, 27), 1);
    EXPECT_EQ(w.Long.caption(), "たしざん九九");
}

// Run again with QT_SCALE_FACTOR=2 by the suite: an option lower than its ring shows the ring
// whole, smaller, centred in its height, not cut at the top and the bottom.
TEST(EveryScale, AnOptionLowerThanItsRingShowsTheRingWholeAndCentred) {
    Application app{ClockMode::Virtual};
    app.registerForm<Choices>("Choices");
    app.show("Choices");
    auto& w = app.get<Choices>("Choices");
    QWidget* option = w.Low.widget();
    for (bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "selected" : "not selected");
        w.Low.setValue(selected);
        const QImage img = option->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int scale = int(option->devicePixelRatioF());
        // The ring stands left of the caption, in the first columns, as wide as the option
        // is high. Whole, its ink is as tall as it is wide; cut, it is wider than tall.
        const int ringColumns = option->height() * scale + 2 * scale;
        int top = img.height(), bottom = -1, left = ringColumns, right = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < ringColumns; ++x)
                if (QColor(img.pixel(x, y)).lightness() < 235) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_GE(bottom, 0) << "no ring";
        EXPECT_LE(std::abs((right - left) - (bottom - top)), scale) << "round, not cut";
        const int above = top, below = img.height() - 1 - bottom;
        EXPECT_LE(std::abs(above - below), scale) << "centred";
    }
}

} // namespace
