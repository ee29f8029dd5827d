// The hundred-cell grid of sums and differences: the headers each operation and level draws,
// in the order they are drawn; grading box by box with red corrections; a fresh start; the
// sheet marked with the operation it was drawn with; the keyboard along the rows.
#include "drills/hundred/hundred_fixture.h"

#include <algorithm>

using namespace drilltest;
using namespace hundredtest;
using drills::Form7;

namespace {

class SumGrid : public HundredFixture {
protected:
    Form7& sheet() { return open<Form7>("Form7"); }
    // The smallest and the largest answer on the sheet, after grading it.
    static std::pair<float, float> answerRange(Form7& w) {
        float lo = 1e9f, hi = -1e9f;
        for (const auto& row : w.ExpectedAnswer)
            for (float a : row) {
                lo = std::min(lo, a);
                hi = std::max(hi, a);
            }
        return {lo, hi};
    }
};

const std::vector<int> Digits{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

std::vector<int> sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

struct Headers {
    forms::OptionButton Form7::*Operation;
    forms::OptionButton Form7::*Level;
    const char* Name;
    const char* Sign;
    int ColumnMin, ColumnMax, RowMin, RowMax;
    bool RowsAreDigitsOnce; // a DigitOrders row, raised by RowMin
    int AnswerMin, AnswerMax;
};

// Every draw at either end of Rnd, the green side and the yellow side each low or high: the
// headers never leave their ranges, and the answers reach exactly the ends the sheet promises
// (a difference is never below 2).
TEST_F(SumGrid, EachOperationAndLevelDrawsItsHeaderRanges) {
    const Headers cases[] = {
        {&Form7::Option1, &Form7::Option5, "たしざん ﾚﾍﾞﾙ１", "＋", 1, 99, 0, 9, true, 1, 108},
        {&Form7::Option1, &Form7::Option6, "たしざん ﾚﾍﾞﾙ２", "＋", 1, 99, 11, 59, false, 12, 158},
        {&Form7::Option1, &Form7::Option7, "たしざん ﾚﾍﾞﾙ３", "＋", 101, 199, 1, 99, false, 102,
         298},
        {&Form7::Option2, &Form7::Option5, "ひきざん ﾚﾍﾞﾙ１", "－", 21, 38, 10, 19, true, 2, 28},
        {&Form7::Option2, &Form7::Option6, "ひきざん ﾚﾍﾞﾙ２", "－", 51, 99, 11, 49, false, 2, 88},
        {&Form7::Option2, &Form7::Option7, "ひきざん ﾚﾍﾞﾙ３", "－", 101, 199, 1, 99, false, 2, 198},
    };
    Form7& w = sheet();
    for (const Headers& h : cases) {
        SCOPED_TRACE(h.Name);
        (w.*h.Operation).click();
        (w.*h.Level).click();
        float lowest = 1e9f, highest = -1e9f;
        for (value::Single columns : {RndMin, RndMax})
            for (value::Single rows : {RndMin, RndMax}) {
                script(join({times(10, columns), times(12, rows)}));
                w.Command1.click();
                EXPECT_EQ(w.Label1[10].caption(), h.Sign);
                for (int n : numbers(w.Label1, 0, 9)) {
                    EXPECT_GE(n, h.ColumnMin);
                    EXPECT_LE(n, h.ColumnMax);
                }
                std::vector<int> side = numbers(w.Label2, 0, 9);
                for (int n : side) {
                    EXPECT_GE(n, h.RowMin);
                    EXPECT_LE(n, h.RowMax);
                }
                if (h.RowsAreDigitsOnce) {
                    for (int& d : side)
                        d -= h.RowMin;
                    EXPECT_EQ(sorted(side), Digits);
                }
                w.Command3.click();
                const auto [lo, hi] = answerRange(w);
                lowest = std::min(lowest, lo);
                highest = std::max(highest, hi);
            }
        EXPECT_EQ(lowest, float(h.AnswerMin));
        EXPECT_EQ(highest, float(h.AnswerMax));
    }
}

// たしざん: the ten green numbers first, then one key for the yellow digits.
// ひきざん ﾚﾍﾞﾙ１: the key of the green order, the ten offsets, then the key of the yellow order.
TEST_F(SumGrid, DrawsInTheirOrder) {
    Form7& w = sheet();
    std::vector<value::Single> columns;
    for (int i = 0; i < 10; ++i)
        columns.push_back(value::DrawFor(10 * i + 5, 99, 1));
    script(join({columns, {value::DrawFor(4, 9, 1)}}));
    w.Command1.click();
    EXPECT_EQ(numbers(w.Label1, 0, 9), (std::vector<int>{5, 15, 25, 35, 45, 55, 65, 75, 85, 95}));
    EXPECT_EQ(numbers(w.Label2, 0, 9), (std::vector<int>{4, 9, 0, 5, 1, 6, 2, 7, 3, 8}));

    w.Option2.click();
    std::vector<value::Single> offsets;
    for (int i = 0; i < 10; ++i)
        offsets.push_back(value::DrawFor(21 + i % 9, 9, 21));
    script(join({{value::DrawFor(2, 9, 1)}, offsets, {value::DrawFor(7, 9, 1)}}));
    w.Command1.click();
    // Order 2 is 2, 5, 8, 0, 3, 6, 9, 1, 4, 7; the offsets 21 … 29, 21.
    EXPECT_EQ(numbers(w.Label1, 0, 9), (std::vector<int>{23, 27, 31, 24, 28, 32, 36, 29, 33, 28}));
    // Order 7 is 7, 1, 5, 9, 0, 4, 8, 6, 2, 3, each plus 10.
    EXPECT_EQ(numbers(w.Label2, 0, 9), (std::vector<int>{17, 11, 15, 19, 10, 14, 18, 16, 12, 13}));
}

TEST_F(SumGrid, GradingCorrectsWrongBoxesInRedAndASecondGradingScoresThem) {
    Form7& w = sheet();
    w.Option6.click();
    script(join({times(10, value::DrawFor(30, 99, 1)), times(10, value::DrawFor(20, 49, 11))}));
    w.Command1.click(); // every answer is 50
    fill(w, [](int r, int c) {
        if (r == 0 && c == 0) return std::string("");      // empty
        if (r == 0 && c == 1) return std::string("49");    // wrong
        if (r == 0 && c == 2) return std::string("abc");   // not a number
        if (r == 0 && c == 3) return std::string("50abc"); // counts as 50
        if (r == 0 && c == 4) return std::string("５０");  // full width
        if (r == 0 && c == 5) return std::string("1e39");  // beyond single precision
        return std::string("50");
    });
    w.Command3.click();
    EXPECT_EQ(w.Score, 96);
    EXPECT_EQ(w.Label9.caption(), "96  てん ");
    for (int c : {0, 1, 2, 5}) {
        SCOPED_TRACE(c);
        EXPECT_EQ(w.Cell(0, c).text(), "50");
        EXPECT_EQ(w.Cell(0, c).foreColor(), forms::Red);
    }
    EXPECT_EQ(w.Cell(0, 3).text(), "50abc"); // a right box is left as typed
    EXPECT_EQ(w.Cell(0, 3).foreColor(), Form7::FreshText);
    EXPECT_EQ(w.Cell(9, 9).foreColor(), Form7::FreshText);

    w.Command3.click();
    EXPECT_EQ(w.Label9.caption(), "100  てん ");

    // A fresh start empties every box and gives it its dark blue back.
    w.Command1.click();
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            EXPECT_EQ(w.Cell(r, c).text(), "");
            EXPECT_EQ(w.Cell(r, c).foreColor(), Form7::FreshText);
        }
    EXPECT_EQ(w.Label9.caption(), "");
}

TEST_F(SumGrid, TheBoxInRowJAndColumnIAddsOrTakesTheirNumbers) {
    Form7& w = sheet();
    w.Option2.click();
    w.Option7.click();
    std::vector<value::Single> columns, rows;
    for (int i = 0; i < 10; ++i) {
        columns.push_back(value::DrawFor(110 + 10 * i, 99, 101));
        rows.push_back(value::DrawFor(1 + i, 99, 1));
    }
    script(join({columns, rows}));
    w.Command1.click();
    w.Command3.click();
    EXPECT_EQ(w.Score, 0);
    // Row j (the array Text(j + 1)) and column i (its element i).
    EXPECT_EQ(w.Text1[0].text(), "109");  // 110 − 1
    EXPECT_EQ(w.Text1[9].text(), "199");  // 200 − 1
    EXPECT_EQ(w.Text10[0].text(), "100"); // 110 − 10
    EXPECT_EQ(w.Text4[6].text(), "166");  // 170 − 4
    EXPECT_EQ(w.ExpectedAnswer[3][6], 166.0f);
}

// The corner sign, the headers and the red corrections always tell one story.
TEST_F(SumGrid, ASheetIsMarkedWithTheOperationItWasDrawnWith) {
    Form7& w = sheet();
    w.Option6.click();
    script(join({times(10, value::DrawFor(30, 99, 1)), times(10, value::DrawFor(20, 49, 11))}));
    w.Command1.click();
    fill(w, [](int, int) { return "50"; });
    w.Option2.click(); // switched after the start
    w.Command3.click();
    EXPECT_EQ(w.Label1[10].caption(), "＋");
    EXPECT_EQ(w.Label9.caption(), "100  てん ");

    // A subtraction sheet closed and reopened (たしざん selected again) is still marked as a
    // subtraction, against the headers of its start.
    w.Option6.click();
    script(join({times(10, value::DrawFor(60, 49, 51)), times(10, value::DrawFor(15, 39, 11))}));
    w.Command1.click();
    w.Command2.click();
    sheet();
    ASSERT_TRUE(w.Option1.value());
    EXPECT_EQ(w.Label1[0].caption(), "");
    w.Command3.click();
    EXPECT_EQ(w.Cell(4, 7).text(), "45");
    EXPECT_EQ(w.Cell(4, 7).foreColor(), forms::Red);
    EXPECT_EQ(w.Label9.caption(), "0  てん ");
}

TEST_F(SumGrid, GradingBeforeAnyStartMarksEveryBoxAgainstZero) {
    Form7& w = sheet();
    w.Option2.click();
    w.Text5[5].setText("0");
    w.Command3.click();
    EXPECT_EQ(w.Score, 1);
    EXPECT_EQ(w.Cell(0, 0).text(), "0");
    EXPECT_EQ(w.Cell(0, 0).foreColor(), forms::Red);
}

TEST_F(SumGrid, EnterAndTabGoAlongTheRowsAndWrap) {
    Form7& w = sheet();
    w.Command1.setFocus();
    w.Command1.click();
    EXPECT_EQ(w.window()->focusWidget(), w.Cell(0, 0).widget()); // ready for the first answer
    EXPECT_EQ(afterKey(w.Cell(0, 0), Qt::Key_Return), w.Cell(0, 1).widget());
    EXPECT_EQ(afterKey(w.Cell(0, 9), Qt::Key_Return), w.Cell(1, 0).widget());
    EXPECT_EQ(afterKey(w.Cell(4, 9), Qt::Key_Tab), w.Cell(5, 0).widget());
    EXPECT_EQ(afterKey(w.Cell(9, 9), Qt::Key_Tab), w.Cell(0, 0).widget());
    EXPECT_EQ(afterKey(w.Cell(9, 9), Qt::Key_Return), w.Cell(0, 0).widget());
}

TEST_F(SumGrid, ShowsItsTextsExactly) {
    Form7& w = sheet();
    EXPECT_EQ(w.window()->windowTitle().toStdString(), "Hokta  ２年生の  百ますゲーム");
    EXPECT_EQ(w.Label6.caption(), "二年生 の 百ますゲーム");
    EXPECT_EQ(w.Label3.caption(), "はじめに たしざんか、ひきざん、か えらんでください。" +
                                      std::string(18, ' ') +
                                      "レベル\u3000を えらんで\u3000   つぎに かいし をおしてね");
    EXPECT_EQ(w.MonthCaption.caption() + w.DayCaption.caption() + w.NameCaption.caption(),
              "月日名前");
    EXPECT_EQ(w.Label1[10].caption(), "");
    EXPECT_EQ(w.Option1.caption() + "/" + w.Option2.caption(), "たしざん/ひきざん");
    EXPECT_EQ(w.Command2.caption(), "やめる");

    script({RndMin});
    w.Command1.click();
    EXPECT_EQ(w.Label3.caption(), "みどり色のカズと き色のカズを たしてください。");
    w.Option2.click();
    w.Command1.click();
    EXPECT_EQ(w.Label3.caption(), "みどりのカズからき色のカズを ひいてください。");
}

} // namespace
