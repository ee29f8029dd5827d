// An option button whose caption is wider than the room beside its circle shows it on two
// lines instead of cutting it off ("たしざん九九" in a 975-twip box), and keeps its caption
// text whole.
#include "platform/forms/application.h"
#include "platform/forms/form.h"

#include <QImage>
#include <QWidget>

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
    }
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

} // namespace
