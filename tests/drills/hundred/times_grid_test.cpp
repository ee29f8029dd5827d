// The hundred-cell 九九 game: the addition-table staircase with its totals and 5/6 points, the
// nine-by-nine table at its three levels, the level options shown and hidden, each sheet
// marked as the game it was drawn as, and the keyboard over the boxes in sight.
#include "drills/hundred/hundred_fixture.h"

using namespace drilltest;
using namespace hundredtest;
using drills::Form8;

namespace {

class TimesGrid : public HundredFixture {
protected:
    Form8& sheet() { return open<Form8>("Form8"); }
    // The times table typed right into the nine-by-nine grid.
    static void typeProducts(Form8& w) {
        fill(w, [&](int r, int c) {
            if (r == 9 || c == 9) return std::string("");
            return value::Str(w.ColumnFactors[size_t(c)] * w.RowFactors[size_t(r)]);
        });
    }
};

const std::vector<int> OneToNine{1, 2, 3, 4, 5, 6, 7, 8, 9};
const std::vector<int> SevenTimes{7, 14, 21, 28, 35, 42, 49, 56, 63};

TEST_F(TimesGrid, TheStaircaseHoldsKOncePerRowStep) {
    Form8& w = sheet();
    w.Option7.click(); // the levels do not apply to the addition table
    w.Option1.click();
    script({value::DrawFor(7, 9, 1), RndMax});
    w.Command1.click();
    EXPECT_EQ(w.RepeatedNumber, 7.0f);
    EXPECT_EQ(w.Label1[10].caption(), "＋");
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
            const bool step = r < 9 && c < 9 && c >= 8 - r;
            EXPECT_EQ(w.Cell(r, c).text(), step ? "7" : "");
            EXPECT_EQ(w.SumCells[size_t(r)][size_t(c)].has_value(), step);
            EXPECT_TRUE(w.Cell(r, c).visible());
        }
    EXPECT_EQ(w.window()->focusWidget(), w.Text1[9].widget());
    EXPECT_EQ(captions(w.Label1, 0, 9), repeated(10, ""));
}

TEST_F(TimesGrid, StaircaseTotalsGoIntoTheRedHeadersWithFiveOrSixPoints) {
    struct Typed {
        const char* Name;
        int Row, Column; // the one total box typed wrong or left empty
        const char* Text;
        int Score;
    };
    const Typed cases[] = {
        {"all right", -1, -1, "", 100},     {"row 4 empty", 3, 9, "", 95},
        {"row 5 wrong", 4, 9, "36", 94},    {"column 3 abc", 9, 3, "abc", 95},
        {"column 4 wrong", 9, 4, "34", 94}, {"28abc counts as 28", 3, 9, "28abc", 100},
    };
    Form8& w = sheet();
    script({value::DrawFor(7, 9, 1)});
    w.Command1.click();
    w.Text3[7].setText("1"); // typing over the staircase changes no total
    for (const Typed& t : cases) {
        SCOPED_TRACE(t.Name);
        for (int k = 0; k < 9; ++k) {
            w.Cell(k, 9).setText(std::to_string(SevenTimes[size_t(k)]));
            w.Text10[k].setText(std::to_string(SevenTimes[size_t(k)]));
        }
        if (t.Row >= 0) w.Cell(t.Row, t.Column).setText(t.Text);
        w.Command3.click();
        EXPECT_EQ(w.Score, t.Score);
        EXPECT_EQ(w.Label9.caption(), std::to_string(t.Score) + "  てん ");
        if (t.Row >= 0) {
            EXPECT_EQ(w.Cell(t.Row, t.Column).text(), t.Text); // left as typed
        }
    }
    EXPECT_EQ(numbers(w.Label2, 0, 8), SevenTimes);
    EXPECT_EQ(numbers(w.Label1, 0, 8), SevenTimes);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(w.Label1[k].foreColor(), forms::Red);
        EXPECT_EQ(w.Label2[k].foreColor(), forms::Red);
    }
    EXPECT_EQ(w.Label1[9].caption(), "");
    EXPECT_EQ(w.Cell(9, 9).foreColor(), Form8::FreshText);
    EXPECT_EQ(*w.SumCells[4][9], 35.0f);
    EXPECT_EQ(*w.SumCells[9][4], 35.0f);
    EXPECT_EQ(w.ExpectedAnswer[9][8], 63.0f);

    // A new sheet starts with black, empty headers.
    w.Command1.click();
    EXPECT_EQ(w.Label1[0].caption(), "");
    EXPECT_EQ(w.Label2[0].foreColor(), forms::Black);
}

TEST_F(TimesGrid, TheNineByNineTableAtItsThreeLevels) {
    struct Level {
        forms::OptionButton Form8::*Option;
        std::vector<value::Single> Draws;
        std::vector<int> Columns, Rows;
    };
    const Level levels[] = {
        {&Form8::Option5, {}, OneToNine, OneToNine},
        {&Form8::Option6, {value::DrawFor(4, 9, 1)}, OneToNine, {4, 9, 8, 5, 1, 6, 2, 7, 3}},
        {&Form8::Option7,
         {value::DrawFor(3, 9, 1), value::DrawFor(6, 9, 1)},
         {3, 7, 1, 5, 9, 2, 4, 8, 6},
         {6, 9, 1, 4, 7, 2, 5, 8, 3}},
        {&Form8::Option7,
         {RndMax, RndMax},
         {9, 2, 5, 7, 8, 1, 3, 4, 6},
         {9, 2, 5, 7, 8, 1, 3, 4, 6}},
    };
    Form8& w = sheet();
    w.Option2.click();
    for (const Level& l : levels) {
        (w.*l.Option).click();
        script(join({l.Draws, {0.5f}}));
        w.Command1.click();
        EXPECT_EQ(w.Label1[10].caption(), "×");
        EXPECT_EQ(numbers(w.Label1, 0, 8), l.Columns);
        EXPECT_EQ(numbers(w.Label2, 0, 8), l.Rows);
        for (int k = 0; k < 10; ++k) {
            EXPECT_FALSE(w.Text10[k].visible());
            EXPECT_EQ(w.Cell(k, 9).visible(), false);
        }
        EXPECT_FALSE(w.Label1[9].visible());
        EXPECT_FALSE(w.Label2[9].visible());
        EXPECT_TRUE(w.Cell(8, 8).visible());

        typeProducts(w);
        w.Cell(2, 5).setText("");
        w.Command3.click();
        EXPECT_EQ(w.Label9.caption(), "80  ／８１てん ");
        EXPECT_EQ(w.Cell(2, 5).text(), value::Str(value::Single(l.Columns[5] * l.Rows[2])));
        EXPECT_EQ(w.Cell(2, 5).foreColor(), forms::Red);
        EXPECT_EQ(w.Cell(2, 4).foreColor(), Form8::FreshText);
        w.Command3.click();
        EXPECT_EQ(w.Label9.caption(), "81  ／８１てん ");
    }
}

TEST_F(TimesGrid, UpperLevelsHideWithTheAdditionTableAndStillCountWhenSelected) {
    Form8& w = sheet();
    EXPECT_TRUE(w.Option6.visible());
    EXPECT_TRUE(w.Option7.visible());
    w.Option2.click();
    w.Option6.click();
    w.Option1.click(); // hides ﾚﾍﾞﾙ２ and ﾚﾍﾞﾙ３, ﾚﾍﾞﾙ２ still selected
    EXPECT_FALSE(w.Option6.visible());
    EXPECT_FALSE(w.Option7.visible());
    EXPECT_TRUE(w.Option6.value());

    w.Option2.click(); // nothing shows them again but a start
    EXPECT_FALSE(w.Option6.visible());
    script({value::DrawFor(8, 9, 1)});
    w.Command1.click();
    EXPECT_TRUE(w.Option6.visible());
    EXPECT_TRUE(w.Option7.visible());
    EXPECT_EQ(numbers(w.Label2, 0, 8), (std::vector<int>{8, 4, 5, 1, 6, 2, 7, 3, 9}));

    // A start of the addition table hides them; a reopened window shows them all.
    w.Option1.click();
    w.Option2.click();
    w.Option1.click();
    w.Command1.click();
    EXPECT_FALSE(w.Option7.visible());
    w.Command2.click();
    sheet();
    EXPECT_TRUE(w.Option6.visible());
    EXPECT_TRUE(w.Option7.visible());
    EXPECT_TRUE(w.Option5.value());
}

TEST_F(TimesGrid, ASheetIsMarkedAsTheGameItWasDrawnAs) {
    Form8& w = sheet();
    // Before any start there is no staircase to total: nothing is written, nothing scores.
    w.Command3.click();
    EXPECT_EQ(w.Label9.caption(), "0  てん ");
    EXPECT_EQ(captions(w.Label1, 0, 9), repeated(10, ""));
    EXPECT_NE(w.Label1[0].foreColor(), forms::Red);
    EXPECT_EQ(w.Cell(0, 0).text(), "");

    // A staircase graded after switching to the times table is still totalled.
    script({value::DrawFor(3, 9, 1)});
    w.Command1.click();
    w.Cell(0, 9).setText("3");
    w.Option2.click();
    w.Command3.click();
    EXPECT_EQ(w.Label9.caption(), "5  てん ");
    EXPECT_EQ(w.Label2[8].caption(), "27");
    EXPECT_EQ(w.Cell(1, 1).text(), "");

    // A times table graded after switching to the addition table is still marked as products.
    w.Command1.click();
    typeProducts(w);
    w.Option1.click();
    w.Command3.click();
    EXPECT_EQ(w.Label9.caption(), "81  ／８１てん ");
    EXPECT_EQ(w.Label2[0].foreColor(), forms::Black);

    // Closed and reopened with たしざん九九 selected, it grades the last times table.
    w.Command2.click();
    sheet();
    ASSERT_TRUE(w.Option1.value());
    w.Command3.click();
    EXPECT_EQ(w.Label9.caption(), "0  ／８１てん ");
    EXPECT_EQ(w.Cell(8, 8).text(), "81");
}

TEST_F(TimesGrid, GradingTheTimesTableBeforeAnyStartMarksAgainstZero) {
    Form8& w = sheet();
    w.Option2.click();
    w.Command3.click();
    EXPECT_EQ(w.Label9.caption(), "0  ／８１てん ");
    EXPECT_EQ(w.Cell(0, 0).text(), "0");
    EXPECT_EQ(w.Cell(0, 0).foreColor(), forms::Red);
    EXPECT_EQ(w.Cell(0, 9).text(), ""); // outside the nine-by-nine grid
}

TEST_F(TimesGrid, EnterAndTabSkipTheHiddenRowAndColumn) {
    Form8& w = sheet();
    EXPECT_EQ(afterKey(w.Cell(0, 8), Qt::Key_Return), w.Cell(0, 9).widget());
    EXPECT_EQ(afterKey(w.Cell(9, 9), Qt::Key_Tab), w.Cell(0, 0).widget());
    w.Option2.click();
    w.Command1.setFocus();
    w.Command1.click();
    EXPECT_EQ(w.window()->focusWidget(), w.Cell(0, 0).widget());
    EXPECT_EQ(afterKey(w.Cell(0, 8), Qt::Key_Return), w.Cell(1, 0).widget());
    EXPECT_EQ(afterKey(w.Cell(8, 8), Qt::Key_Tab), w.Cell(0, 0).widget());
}

TEST_F(TimesGrid, ShowsItsTextsExactly) {
    Form8& w = sheet();
    EXPECT_EQ(w.window()->windowTitle().toStdString(), "Hokta  ２年生 の 九九 百ます ゲーム");
    EXPECT_EQ(w.Label6.caption(), "二年生 の ”九九” 百ますゲーム");
    EXPECT_EQ(w.Label3.caption(), "はじめに  えらんでね を" + std::string(8, ' ') +
                                      "えらんでください。    レベル\u3000を えらんで！"
                                      "\u3000\u3000 つぎに かいし をおしてね");
    EXPECT_EQ(w.Option1.caption() + "/" + w.Option2.caption(), "たしざん九九/九九   けいさん");

    script({value::DrawFor(4, 9, 1)});
    w.Command1.click();
    EXPECT_EQ(w.Label3.caption(),
              "よこのかず、\u3000たてのかず\u3000を たして     みずいろ のマス にいれてください。" +
                  std::string(54, ' ') + "\u30004  が  なんこある  いくつかな ! ");
    w.Option2.click();
    w.Command1.click();
    EXPECT_EQ(w.Label3.caption(), "みどり色のカズと き色のカズを かけてください。");
}

} // namespace
