// The word-problem sheet: what a start clears and writes, cell clicks in every state and only
// by the mouse, where the drawn operands go, grading with corrections written into the boxes,
// and the keyboard's way through the grid.
#include "drills/applied/word_grid_fixture.h"
#include "platform/forms/widgets.h"
#include "shell/mouse.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QWidget>

#include <cstdlib>
#include <tuple>
#include <utility>

using namespace drilltest;
using drills::Form10;

namespace {

// Adds helpers for reading the column headings and for scripting one known problem.
class WordGrid : public WordGridFixture {
protected:
    static std::vector<std::string> headings(forms::ControlArray<forms::Label>& labels) {
        // The ten headings at indexes 0 to 9, the form in which the tests compare them to digits()
        // or to ten empty strings.
        return captions(labels, 0, 9);
    }
    static const std::vector<std::string>& digits() {
        static const std::vector<std::string> d{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        return d;
    }
    // Row 1, column 0 asks for A × B, A and B each from 5 to 9.
    void drawFiveTimesNine(Form10& w) {
        // The two scripted draws make this cell ask 5 × 9. The assert stops a test at once if the
        // problem it builds on is not there.
        clickCell(w, 1, 0, {value::DrawFor(5, 5, 5), value::DrawFor(9, 5, 5)});
        ASSERT_EQ(w.ExpectedAnswer[0][0], 45);
    }
};

// Compared whole, blank runs included, against what Label3 shows after a start.
constexpr const char* StartPrompt =
    "あおい はこを　おすともんだいが　でます、     このはこに　こたえてね！";

TEST_F(WordGrid, OpensWaitingForAStartAndShowsItsTextsExactly) {
    Form10& w = sheet();
    EXPECT_EQ(w.window()->windowTitle().toStdString(), "Hokta  ２年生 の 百ます 応用問題");
    EXPECT_EQ(w.Label6.caption(), " ２年生の 百ます　おうよう もんだい");
    EXPECT_EQ(w.Label3.caption(), " スタート をおしてね ！");
    EXPECT_EQ(w.MonthCaption.caption(), "月");
    EXPECT_EQ(w.DayCaption.caption(), "日");
    EXPECT_EQ(w.NameCaption.caption(), "名前");
    EXPECT_EQ(w.Command1.caption(), "スタート");
    EXPECT_EQ(w.Command2.caption(), "やめる");
    EXPECT_EQ(w.Command3.caption(), "さいてん");
    EXPECT_EQ(w.Command5.caption(), "いんさつ");
    EXPECT_EQ(headings(w.Label1), repeated(10, ""));
    EXPECT_EQ(headings(w.Label2), repeated(10, ""));
    EXPECT_FALSE(w.Timer1.enabled());
}

// Sets up a graded sheet first so the start has something to clear: one wrong answer, red
// corrections and a score of 0.
TEST_F(WordGrid, AStartClearsTheGridWritesTheHeadingsAndStartsTheClockWithoutDrawing) {
    Form10& w = sheet();
    drawFiveTimesNine(w);
    w.Cell(1, 0).setText("44");
    w.Cell(10, 9).setText("7");
    w.Command3.click(); // red corrections everywhere but nowhere right
    ASSERT_EQ(w.Label9.caption(), "0  てん ");

    // A draw is queued here; the operands below must still equal their column index, so a start
    // that drew would fail the test.
    script({RndMin});
    w.Command1.click();
    // All 100 cells must come back empty, in CellText colour and expecting 0.
    for (int r = 1; r <= 10; ++r)
        for (int c = 0; c < 10; ++c) {
            SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
            EXPECT_EQ(w.Cell(r, c).text(), "");
            EXPECT_EQ(w.Cell(r, c).foreColor(), Form10::CellText);
            EXPECT_EQ(w.ExpectedAnswer[size_t(r - 1)][size_t(c)], 0);
        }
    EXPECT_EQ(headings(w.Label1), digits());
    EXPECT_EQ(headings(w.Label2), digits());
    // Label1 has an eleventh element, which the start leaves empty.
    EXPECT_EQ(w.Label1[10].caption(), "");
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(w.FirstOperand[size_t(i)], i);
        EXPECT_EQ(w.SecondOperand[size_t(i)], i);
    }
    EXPECT_EQ(w.Label3.caption(), StartPrompt);
    EXPECT_EQ(w.Label9.caption(), "");
    EXPECT_EQ(w.Score, 0);
    EXPECT_EQ(w.Label4.caption(), "");
    // 3000 ms on the clock shows "3", one count per second.
    app.advance(3000);
    EXPECT_EQ(w.Label4.caption(), "3");
}

// The clock ran 2000 ms before the click and 1000 ms after; "3" shows the click neither stopped
// nor restarted it.
TEST_F(WordGrid, ACellClickKeepsTheCellTheClockAndTheHeadings) {
    Form10& w = sheet();
    w.Command1.click();
    app.advance(2000);
    w.Cell(3, 4).setText("12");
    clickCell(w, 3, 4, {RndMin, RndMax});
    EXPECT_EQ(w.Cell(3, 4).text(), "12");
    EXPECT_EQ(w.Cell(3, 4).foreColor(), Form10::CellText);
    EXPECT_EQ(headings(w.Label1), digits()); // FirstOperand(4) changed, its heading did not
    EXPECT_EQ(w.FirstOperand[4], 15);
    EXPECT_TRUE(w.Timer1.enabled());
    app.advance(1000);
    EXPECT_EQ(w.Label4.caption(), "3");
}

// Clicking and grading need no start: no headings, no timer, and one right cell scores 1.
TEST_F(WordGrid, ACellClickWorksBeforeAnyStartAndAfterGrading) {
    Form10& w = sheet();
    drawFiveTimesNine(w); // before any start
    EXPECT_EQ(headings(w.Label1), repeated(10, ""));
    EXPECT_FALSE(w.Timer1.enabled());
    w.Cell(1, 0).setText("45");
    w.Command3.click();
    EXPECT_EQ(w.Label9.caption(), "1  てん ");

    // A click after grading draws 3 cm books × 7 = 21. The score label still reads "1  てん ", so a
    // click does not grade again.
    clickCell(w, 2, 0, {value::DrawFor(3, 4, 1), value::DrawFor(7, 15, 5)}); // after grading
    EXPECT_EQ(w.ExpectedAnswer[1][0], 21);
    EXPECT_EQ(w.Label3.caption(),
              " あつさ  3 センチ(cm)の本　を　7 さつ　もっています。　かさねると"
              "　なんセンチメートル(cm)　に　なりますか？　");
    EXPECT_EQ(w.Label9.caption(), "1  てん ");
}

TEST_F(WordGrid, DrawnOperandsGoToTheirColumn) {
    struct Draws {
        int Row, Column;
        std::vector<value::Single> Rnd;
        value::Single A, B, Answer;
    };
    // Row 4: 30 − 8 = 22. Row 2: a rope of 3 and a piece of 12 are swapped to give 12 − 3 = 9, and
    // 12 − 12 = 0. Row 5: 7000 − 2800 = 4200.
    const Draws cases[] = {
        // B drawn before A.
        {4, 2, {value::DrawFor(30, 16, 27), value::DrawFor(8, 6, 6)}, 8, 30, 22},
        // B is A + 1, not drawn: the second draw is not taken.
        {9, 4, {value::DrawFor(5, 11, 1), RndMax}, 5, 6, 5},
        // A rope shorter than the piece cut off: the two are swapped, and equal ones give 0.
        {2, 1, {value::DrawFor(3, 99, 1), value::DrawFor(12, 15, 5)}, 12, 3, 9},
        {2, 1, {value::DrawFor(12, 99, 1), value::DrawFor(12, 15, 5)}, 12, 12, 0},
        // Steps of a factor.
        {5, 6, {value::DrawFor(7, 4, 5), value::DrawFor(4, 2, 3)}, 7000, 2800, 4200},
    };
    Form10& w = sheet();
    // One start for all cases, so each later click in a column finds the operands left there by
    // earlier cases.
    w.Command1.click();
    for (const Draws& d : cases) {
        SCOPED_TRACE(std::to_string(d.Row) + "," + std::to_string(d.Column));
        clickCell(w, d.Row, d.Column, d.Rnd);
        EXPECT_EQ(w.FirstOperand[size_t(d.Column)], d.A);
        EXPECT_EQ(w.SecondOperand[size_t(d.Column)], d.B);
        EXPECT_EQ(w.ExpectedAnswer[size_t(d.Row - 1)][size_t(d.Column)], d.Answer);
    }

    // A problem with A only leaves the column's B as it was; another row's cell in the same
    // column overwrites the operands but not the first cell's answer.
    clickCell(w, 1, 2, {value::DrawFor(20, 19, 5)});
    // The second operand is still the 30 from row 4's case, and row 4's stored answer 22 is
    // untouched.
    EXPECT_EQ(w.FirstOperand[2], 20);
    EXPECT_EQ(w.SecondOperand[2], 30);
    EXPECT_EQ(w.ExpectedAnswer[0][2], 80);
    EXPECT_EQ(w.ExpectedAnswer[3][2], 22);
}

TEST_F(WordGrid, OnlyTheMouseDrawsAProblemNotTheKeyboard) {
    Form10& w = sheet();
    w.Command1.click();
    QWidget* window = w.window();
    // Shown so that the real mouse event lands on a visible cell.
    window->show();
    script({value::DrawFor(6, 5, 5), value::DrawFor(7, 5, 5)});
    shell_test::clickAt(window, shell_test::centreOf(w.Cell(1, 0).widget()));
    QApplication::processEvents();
    EXPECT_EQ(w.ExpectedAnswer[0][0], 42);
    // substr counts bytes: four kana of three bytes each plus "6" make 13.
    EXPECT_EQ(w.Label3.caption().substr(0, 13), "せいとが6");

    // Tab and Enter move through the cells in reading order and wrap; no problem is drawn.
    struct Step {
        int FromRow, FromColumn;
        Qt::Key Key;
        int ToRow, ToColumn;
    };
    // Tab steps within a row, Return goes from a row's end to the next row, and both wrap between
    // the last cell and the first.
    const Step steps[] = {{1, 0, Qt::Key_Tab, 1, 1},
                          {1, 9, Qt::Key_Return, 2, 0},
                          {10, 9, Qt::Key_Tab, 1, 0},
                          {1, 0, Qt::Key_Backtab, 10, 9}};
    // Kept so that any draw by a key would show as changed problem text.
    const std::string shown = w.Label3.caption();
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.FromRow) + "," + std::to_string(s.FromColumn));
        w.Cell(s.FromRow, s.FromColumn).setFocus();
        QKeyEvent key(QEvent::KeyPress, s.Key, Qt::NoModifier);
        QApplication::sendEvent(w.Cell(s.FromRow, s.FromColumn).widget(), &key);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), w.Cell(s.ToRow, s.ToColumn).widget());
    }
    EXPECT_EQ(w.Label3.caption(), shown);
    for (int r = 1; r <= 10; ++r)
        for (int c = 0; c < 10; ++c)
            if (r != 1 || c != 0) {
                EXPECT_EQ(w.ExpectedAnswer[size_t(r - 1)][size_t(c)], 0);
            }
}

// Draws every cell with both draws at RndMax and checks that the problem's broken lines fit. Three
// lines need 2 × lineSpacing + height to be no more than the box's height.
TEST_F(WordGrid, EveryProblemFitsTheProblemBoxWithItsLongestNumbers) {
    Form10& w = sheet();
    auto* box = static_cast<QLabel*>(w.Label3.widget());
    const QFontMetrics fm(box->font());
    const QRect room = box->contentsRect();
    for (int r = 1; r <= 10; ++r)
        for (int c = 0; c < 10; ++c) {
            SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
            clickCell(w, r, c, {RndMax, RndMax});
            const QStringList lines = forms::linesBrokenAtBlanks(box->text(), fm, room.width());
            EXPECT_LE((lines.size() - 1) * fm.lineSpacing() + fm.height(), room.height())
                << box->text().toStdString();
        }
}

// How many columns of background stand left and right of the ink (any colour far from the
// box's back colour) of a one-line box, in device pixels, within the box's frame.
std::pair<int, int> inkColumns(QWidget* box) {
    // Converted to RGB32 so every pixel reads the same way whatever the grab's format.
    const QImage img = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int scale = int(box->devicePixelRatioF());
    // The frame's width plus one, in device pixels: a frame of 2 at scale 2 gives 6.
    const int frame = (box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 1) * scale;
    // The back colour is sampled just inside the frame's top-left corner.
    const QRgb back = img.pixel(frame, frame);
    // Ink is a pixel whose channel differences add up to more than 120. Black on white differs by
    // 765, while a faint tint stays background.
    const auto far = [back](QRgb p) {
        return std::abs(qRed(p) - qRed(back)) + std::abs(qGreen(p) - qGreen(back)) +
                   std::abs(qBlue(p) - qBlue(back)) >
               120;
    };
    int first = -1, last = -1;
    // Scans columns left to right and stops a column at its first ink pixel. The first such column
    // sets first, and each later one moves last.
    for (int x = frame; x < img.width() - frame; ++x)
        for (int y = frame; y < img.height() - frame; ++y)
            if (far(img.pixel(x, y))) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    // Ink from x 20 to 70 in a box 100 wide with a frame of 6 gives 14 and 23. A box without ink
    // gives a negative left, which fails the > 0 checks.
    return {first - frame, img.width() - frame - 1 - last};
}

// Adds nothing to WordGrid; only its name sets these tests apart.
class EveryScaleWordGrid : public WordGrid {};

// Run again with QT_SCALE_FACTOR=2 by the suite: five-digit answers, typed by the child or
// written in red by the grading, show whole in their cells, with background on both sides
// of the ink (a cut number touches the edge of the box's text area).
TEST_F(EveryScaleWordGrid, EveryFiveDigitAnswerShowsWholeInItsCell) {
    Form10& w = sheet();
    w.window()->show();
    QApplication::setActiveWindow(w.window());
    int fiveDigits = 0;
    for (int c = 0; c < 10; ++c)
        for (value::Single draw : {RndMin, RndMax}) {
            clickCell(w, 10, c, {draw, draw});
            const value::Single answer = w.ExpectedAnswer[9][size_t(c)];
            if (answer < 10000) continue;
            ++fiveDigits;
            const std::string digits = value::Str(answer);
            SCOPED_TRACE("column " + std::to_string(c) + ": " + digits);
            // The key events below need a QLineEdit, so the test stops here if the cell is some
            // other widget.
            auto* cell = qobject_cast<QLineEdit*>(w.Cell(10, c).widget());
            ASSERT_NE(cell, nullptr);
            // Typed by the child, who then moves on.
            w.Cell(10, c).setText("");
            cell->setFocus();
            for (char d : digits) {
                QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(d)));
                QApplication::sendEvent(cell, &key);
            }
            // Moving focus to another cell is what "leaving" the cell means here.
            w.Cell(1, 0).setFocus();
            EXPECT_EQ(cell->text().toStdString(), digits);
            auto [left, right] = inkColumns(cell);
            EXPECT_GT(left, 0);
            EXPECT_GT(right, 0);
            // Written in red over a wrong answer.
            w.Cell(10, c).setText("1");
            w.Command3.click();
            EXPECT_EQ(cell->text().toStdString(), digits);
            std::tie(left, right) = inkColumns(cell);
            EXPECT_GT(left, 0);
            EXPECT_GT(right, 0);
        }
    EXPECT_GE(fiveDigits, 2) << "row 10 has five-digit answers in columns 1 and 3";
}

TEST_F(WordGrid, AnAnswerLongerThanItsCellShowsItsBeginningOnceTheChildHasLeftIt) {
    Form10& w = sheet();
    w.window()->show();
    QApplication::setActiveWindow(w.window());
    w.Command1.click();
    auto* cell = qobject_cast<QLineEdit*>(w.Cell(2, 2).widget());
    cell->setFocus();
    for (QChar ch : QString("189abcdefgh")) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(cell, &key);
    }
    // While typing, the cursor sits past the start; leaving the cell must bring it back to 0.
    EXPECT_GT(cell->cursorPosition(), 0);
    w.Cell(2, 3).setFocus();
    EXPECT_EQ(cell->cursorPosition(), 0);
    const QRect start = cell->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_TRUE(cell->rect().contains(start.center())) << "the beginning is in sight";
    EXPECT_EQ(cell->text().toStdString(), "189abcdefgh");
}

// Cells never clicked since the start expect 0. "0" and the non-number "abc" are both right, for a
// score of 2, and empty cells are wrong.
TEST_F(WordGrid, CellsNeverClickedSinceTheStartExpectZero) {
    Form10& w = sheet();
    w.Command1.click();
    w.Cell(5, 5).setText("0");
    w.Cell(6, 6).setText("abc"); // no number: read as 0, and not empty
    w.Command3.click();
    EXPECT_EQ(w.Score, 2);
    EXPECT_EQ(w.Label9.caption(), "2  てん ");
    EXPECT_EQ(w.Cell(5, 5).foreColor(), Form10::CellText);
    EXPECT_EQ(w.Cell(6, 6).text(), "abc");
    EXPECT_EQ(w.Cell(1, 0).text(), "0"); // empty: wrong, corrected to 0 in red
    EXPECT_EQ(w.Cell(1, 0).foreColor(), forms::Red);
    EXPECT_EQ(w.Cell(10, 9).text(), "0");
}

TEST_F(WordGrid, TypedAnswersAreReadAsNumbersInSinglePrecision) {
    struct Reading {
        const char* Typed;
        bool Right;
    };
    // Each reading is compared with the expected 45. A wrong reading is replaced by "45" in red.
    const Reading readings[] = {
        {"45", true},         {"45.0", true},
        {"４５", true},       {" 45", true},
        {"4 5", true},        {"45abc", true},
        {"45.0000001", true}, // one single's resolution from 45
        {"46", false},        {"", false},
        {"abc", false},       {"1e39", false},
        {"-45", false},       {"99999999999999999999999999999999999999999999999999", false},
    };
    Form10& w = sheet();
    w.Command1.click();
    drawFiveTimesNine(w);
    for (const Reading& r : readings) {
        SCOPED_TRACE(r.Typed);
        w.Cell(1, 0).setText(r.Typed);
        // Reset each round, because the previous wrong reading left the cell red and right is
        // judged by the colour.
        w.Cell(1, 0).setForeColor(Form10::CellText);
        w.Command3.click();
        const bool right = w.Cell(1, 0).foreColor() == Form10::CellText;
        EXPECT_EQ(right, r.Right);
        EXPECT_EQ(w.Cell(1, 0).text(), r.Right ? r.Typed : "45");
    }
}

TEST_F(WordGrid, ASecondClickReplacesTheProblemAndKeepsWhatWasTyped) {
    Form10& w = sheet();
    w.Command1.click();
    drawFiveTimesNine(w);
    w.Cell(1, 0).setText("45");
    // Redrawing the same cell gives 6 × 6 = 36 but keeps the typed 45, which grading then finds
    // wrong.
    clickCell(w, 1, 0, {value::DrawFor(6, 5, 5), value::DrawFor(6, 5, 5)});
    EXPECT_EQ(w.Cell(1, 0).text(), "45");
    EXPECT_EQ(w.ExpectedAnswer[0][0], 36);
    w.Command3.click();
    EXPECT_EQ(w.Cell(1, 0).text(), "36");
    EXPECT_EQ(w.Cell(1, 0).foreColor(), forms::Red);
    EXPECT_EQ(w.Score, 0);
}

// The first grading scores 1 and writes red corrections into the other 99 cells. Those corrections
// equal the expected answers, so the second grading scores 100.
TEST_F(WordGrid, GradingTwiceCountsTheCorrectionsOfTheFirstGrading) {
    Form10& w = sheet();
    w.Command1.click();
    drawFiveTimesNine(w);
    w.Cell(1, 0).setText("45");
    w.Command3.click();
    EXPECT_EQ(w.Label9.caption(), "1  てん ");
    w.Command3.click();
    EXPECT_EQ(w.Label9.caption(), "100  てん ");
    EXPECT_EQ(w.Cell(2, 3).foreColor(), forms::Red); // the corrections stay red
    EXPECT_EQ(w.Cell(1, 0).foreColor(), Form10::CellText);
}

TEST_F(WordGrid, AReopenedSheetGradesAgainstWhatThePreviousOpeningDrew) {
    Form10& w = sheet();
    w.Command1.click();
    drawFiveTimesNine(w);
    // Command2 unloads the sheet and leaves the menu, Form1, loaded.
    w.Command2.click();
    EXPECT_FALSE(w.loaded());
    EXPECT_TRUE(app.isLoaded("Form1"));

    // The test keeps using w, so it relies on the reopened sheet being the same object, with
    // ExpectedAnswer kept.
    sheet();
    EXPECT_EQ(w.Label3.caption(), " スタート をおしてね ！");
    EXPECT_EQ(headings(w.Label1), repeated(10, ""));
    // Every cell is empty, so every cell is wrong: (1,0) is corrected to the earlier 45, the
    // others to 0, and the score is 0.
    w.Command3.click();
    EXPECT_EQ(w.Cell(1, 0).text(), "45");
    EXPECT_EQ(w.Cell(1, 1).text(), "0");
    EXPECT_EQ(w.Label9.caption(), "0  てん ");
}

} // namespace
