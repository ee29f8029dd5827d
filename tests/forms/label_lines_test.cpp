// Word-wrapped labels that break only at blanks: worksheet texts are laid out with spaces, and
// a phrase such as "９０てん、まんてんだよ！" must start its own line whole, not lose its "９"
// to the line above.
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/forms/widgets.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

using namespace forms;

namespace {

// Each case checks linesBrokenAtBlanks directly: its width is the advance of what the first line
// should hold, so a break anywhere else shows as a different list.
TEST(LabelLines, BreakOnlyAtBlanksAndCutOnlyRunsWiderThanALine) {
    const QFontMetrics fm(toQFont(Mincho(9.75, Bold)));
    // Widths come from the same metrics the breaker is handed, so each case's width fits its
    // intended first line exactly, with no rounding between measuring and breaking.
    const auto w = [&](const char* s) { return fm.horizontalAdvance(QString::fromUtf8(s)); };
    struct Case {
        const char* Text;
        int Width;
        std::vector<const char*> Lines;
    };
    // The second case leaves room for "９" after "しよう", yet the line still ends at the blank run
    // and the run itself is dropped. Ideographic spaces count as blanks. A run with no blank is
    // cut where it runs out of room. A leading blank that fits stays, and a newline ends a line.
    const Case cases[] = {
        {"ab cd ef", w("ab cd"), {"ab cd", "ef"}},
        {"しよう    ９０てん", w("しよう    ９"), {"しよう", "９０てん"}},
        {"たしざん　を　しよう", w("たしざん　を"), {"たしざん　を", "しよう"}},
        {"abcdef", w("abc"), {"abc", "def"}},
        {"　した　の", 1000, {"　した　の"}},
        {"ab\ncd", 1000, {"ab", "cd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        QStringList expected;
        for (const char* l : c.Lines)
            expected << QString::fromUtf8(l);
        EXPECT_EQ(linesBrokenAtBlanks(QString::fromUtf8(c.Text), fm, c.Width), expected);
    }
}

class Note final : public Form {
public:
    Label Text{this};
    explicit Note(Application& app) : Form(app, "Note") {
        window({.Caption = "note", .ClientWidth = 4000, .ClientHeight = 1200, .BackColor = White});
        // The caption opens with an ideographic space and keeps a long run of ASCII spaces before
        // "９０てん", which is where the label must break.
        Text.layout({.Caption = "\u3000した\u3000の\u3000たしざん を しよう                "
                                "９０てん、まんてんだよ！",
                     .At = {0, 0, 3600, 720},
                     .Font = Mincho(9.75, Bold),
                     .BackColor = White,
                     .ForeColor = Red,
                     .BorderStyle = Border::Single,
                     .Breaks = LineBreak::AtBlanks});
    }
};

TEST(LabelLines, AWorksheetInstructionKeepsItsSecondPhraseWhole) {
    Application app{ClockMode::Virtual};
    app.registerForm<Note>("Note");
    app.show("Note");
    const QImage shot = app.form("Note")->window()->grab().toImage();
    // Red ink on the first line stops after "しよう": its last quarter stays blank.
    const int lineHeight = QFontMetrics(toQFont(Mincho(9.75, Bold))).height();
    int inkRight = 0, inkSecondLine = 0;
    // This counts only strongly red pixels (red above 200, green below 80), so the white
    // background is not counted. It checks columns 180 to 235 over the first line's rows, where
    // nothing of the second phrase may be drawn.
    for (int y = 2; y < 2 + lineHeight; ++y)
        for (int x = 180; x < 236; ++x)
            inkRight += shot.pixelColor(x, y).red() > 200 && shot.pixelColor(x, y).green() < 80;
    // Red ink anywhere in the first 198 columns below the first line shows that the second phrase
    // moved down whole.
    for (int y = 2 + lineHeight; y < 46; ++y)
        for (int x = 2; x < 200; ++x)
            inkSecondLine +=
                shot.pixelColor(x, y).red() > 200 && shot.pixelColor(x, y).green() < 80;
    EXPECT_EQ(inkRight, 0);
    EXPECT_GT(inkSecondLine, 0);
    // Breaking only changes how the label paints; its caption keeps every blank as given.
    EXPECT_EQ(app.get<Note>("Note").Text.caption(),
              "\u3000した\u3000の\u3000たしざん を しよう                ９０てん、まんてんだよ！");
}

} // namespace
