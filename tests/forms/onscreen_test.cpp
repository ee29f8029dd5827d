// The checks every window's pictures go through must see a text cut off in any kind of
// control, measured as that control lays it out, and a control off its window, or a clean
// picture proves nothing. Texts that show whole, broken over lines as painted, pass.
#include "forms/onscreen.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>

using namespace forms;

namespace {

// Sheet puts one control of each kind windowFaults checks on one window: plain, blank-breaking and
// shrinking labels, a command and a graphical button, a frame holding an option, a text box and a
// line. As given, every one of them passes, so the single change each case makes is all the check
// has to judge.
class Sheet final : public Form {
public:
    Label Plain{this};
    Label AtBlanks{this};
    Label Count{this};
    CommandButton Next{this};
    CommandButton Start{this};
    Frame Choices{this};
    OptionButton Choice{this};
    TextBox Answer{this};
    Line Rule{this};
    explicit Sheet(Application& app) : Form(app, "Sheet") {
        window({.Caption = "sheet", .ClientWidth = 6000, .ClientHeight = 3000});
        // Plain neither shrinks nor breaks at blanks, so labelFault judges it by Qt's own layout;
        // the height and move cases below change only this label.
        Plain.layout({.Caption = "12", .At = {120, 120, 1200, 255}, .Font = Gothic(9)});
        // The box is tall enough for this font's two lines broken at the blanks but not for three,
        // which the "third line" case relies on.
        AtBlanks.layout({.Caption = "たしざん を しよう",
                         .At = {1440, 120, 1200, 540},
                         .Font = Mincho(9.75, Bold),
                         .Breaks = LineBreak::AtBlanks});
        // Fit::Shrink sends Count through fitText, which may choose a smaller font and two lines.
        // So "100/100" passes, and only a text too long at the smallest size is a fault.
        Count.layout({.Caption = "10/10",
                      .At = {2760, 120, 600, 255},
                      .Font = Gothic(9),
                      .Fitting = Fit::Shrink});
        // The caption is wider than the button, so captionFault breaks it at blanks into lines one
        // em apart, centred in the button's height; two lines fit, three do not.
        Next.layout({.Caption = "つぎの　　ページ", .At = {120, 840, 855, 375}});
        // Graphical makes it a GraphicalButton, judged inside its own rect less 3 px across and 2
        // px down on each side, not by the style's content rectangle.
        Start.layout({.Caption = "スタート",
                      .At = {1200, 840, 855, 375},
                      .BackColor = 0x00FFC0C0,
                      .Graphical = true});
        Choices.layout({.Caption = "えらんでね", .At = {3600, 120, 1800, 1095}});
        // The option's parent is the frame, which collectControls descends into, so placeFault
        // measures it against the 1800-wide frame. Moved to x 900, its 1500 width runs past the
        // frame.
        Choice.layout({.Caption = "あなあき九九",
                       .At = {120, 480, 1500, 315},
                       .Font = Mincho(8.25),
                       .In = &Choices});
        Answer.layout({.Text = "25", .At = {2400, 840, 900, 375}, .Font = Gothic(14)});
        // placeFault judges a line by its two ends against its parent's size, not by its widget,
        // which reaches past the ends.
        Rule.layout({.X1 = 120, .Y1 = 2400, .X2 = 5880, .Y2 = 2400});
    }
};

TEST(OnScreen, ACutTextOrAControlOffTheWindowIsAFaultOfEveryKindOfControl) {
    // A run of 24 eights has no blank to break at and is wider than any box on the sheet.
    const std::string wide(24, '8');
    const struct {
        const char* what;
        std::function<void(Sheet&)> change;
        bool fault;
    } cases[] = {
        {"the layout as given", [](Sheet&) {}, false},
        {"a label's longer number", [](Sheet& s) { s.Plain.setCaption("12345"); }, false},
        // Down, the strokes count: the room kana and digits leave under the baseline may go.
        {"a label lower than its font, not its strokes", [](Sheet& s) { s.Plain.setHeight(165); },
         false},
        {"a label lower than its strokes", [](Sheet& s) { s.Plain.setHeight(120); }, true},
        {"an option lower than its caption's strokes", [](Sheet& s) { s.Choice.setHeight(90); },
         true},
        {"a label's text past its end", [&](Sheet& s) { s.Plain.setCaption(wide); }, true},
        // The box holds two lines broken at the blanks, not a third.
        {"two lines broken at blanks",
         [](Sheet& s) { s.AtBlanks.setCaption("たしざん を しよう"); }, false},
        {"a third line broken at blanks",
         [](Sheet& s) { s.AtBlanks.setCaption("たしざん ひきざん かけざん"); }, true},
        {"a count written smaller", [](Sheet& s) { s.Count.setCaption("100/100"); }, false},
        {"a count too long for the smallest size",
         [&](Sheet& s) { s.Count.setCaption(wide + "/" + wide); }, true},
        {"a caption broken over two lines", [](Sheet& s) { s.Next.setCaption("つぎの　　ページ"); },
         false},
        {"a caption with a third line",
         [](Sheet& s) { s.Next.setCaption("つぎの　ページ　へ　いこう"); }, true},
        {"a graphical button's caption past its edge", [&](Sheet& s) { s.Start.setCaption(wide); },
         true},
        {"an answer box's long number", [](Sheet& s) { s.Answer.setText("12345"); }, false},
        {"an answer box's number past its end", [&](Sheet& s) { s.Answer.setText(wide); }, true},
        {"a label half off the window's right", [](Sheet& s) { s.Plain.move(5400, 120); }, true},
        {"a label above the window", [](Sheet& s) { s.Plain.move(120, -60); }, true},
        {"an option half out of its frame", [](Sheet& s) { s.Choice.move(900, 480); }, true},
        {"a line past the window's bottom", [](Sheet& s) { s.Rule.setEnds(120, 2400, 120, 3300); },
         true},
        {"a hidden label off the window",
         [](Sheet& s) {
             // collectControls skips widgets not visible to the window, so a hidden label off the
             // edge is no fault.
             s.Plain.move(5400, 120);
             s.Plain.setVisible(false);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh application and sheet for each case keeps one case's change from reaching the
        // next.
        Application app{ClockMode::Virtual};
        app.registerForm<Sheet>("Sheet");
        app.show("Sheet");
        auto& sheet = app.get<Sheet>("Sheet");
        c.change(sheet);
        const std::vector<std::string> faults = onscreen::windowFaults(sheet.window());
        EXPECT_EQ(!faults.empty(), c.fault) << (faults.empty() ? "" : faults.front());
    }
}

TEST(OnScreen, APictureOfOneColourIsBlank) {
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(QColor(0xF0, 0xF0, 0xF0));
    EXPECT_TRUE(onscreen::blank(picture));
    // A single differing pixel in the far corner is found only if blank scans every row to its
    // end.
    picture.setPixelColor(39, 29, Qt::black);
    EXPECT_FALSE(onscreen::blank(picture));
    EXPECT_TRUE(onscreen::blank(QImage()));
}

} // namespace
