// The figure drill played as a child plays it: "かいし", a question drawn as circles for each
// operation, a number button pressed and marked at once, the sum written out, the reward
// figure moving piece by piece over a set of ten, and what a wrong answer changes.
#include "drills/drill_fixture.h"
#include "drills/multiplication/figure_drill.h"

#include <QWidget>

using namespace drilltest;
using drills::Form2;

namespace {

// The tops the runtime gives back are whole pixels of 15 twips.
constexpr double OnePixel = 15;

// Fixture for the figure drill. Every test opens Form2 through sheet() and calls draws() before
// the click that starts a question (Command1 or Command4), so the random values are already
// scripted when that click draws the numbers.
class FigureDrill : public DrillFixture {
protected:
    // Registers Form2 under the name "Form2", which is the name sheet() passes to open.
    FigureDrill() { app.registerForm<Form2>("Form2"); }
    Form2& sheet() { return open<Form2>("Form2"); }
    // The next question's two draws from 1..9 (and the two more from 1..5 and 1..4 when a
    // product is drawn again).
    void draws(std::initializer_list<std::pair<int, int>> values) {
        std::vector<value::Single> s;
        // Each pair is (the value wanted, the top of its range), turned into a draw from 1 up to
        // that top; for example {3, 5} asks a 1..5 draw that comes out as 3. The draws are
        // scripted in the order the pairs are listed.
        for (auto [result, k] : values)
            s.push_back(value::DrawFor(result, k, 1));
        script(s);
    }
    // Indices of the visible circles of a row.
    static std::vector<int> shown(forms::ControlArray<forms::Shape>& row) {
        std::vector<int> out;
        // Goes over the control array as index and control pairs, so each index is the control's
        // own index. A row with no visible circle gives an empty vector, which equals upTo(0).
        for (auto& [i, circle] : row)
            if (circle->visible()) out.push_back(i);
        return out;
    }
    // Returns 0..n-1, the indices expected to be visible when the first n circles of a row show;
    // upTo(3) is {0, 1, 2} and upTo(0) is empty.
    static std::vector<int> upTo(int n) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i)
            out.push_back(i);
        return out;
    }
};

// For 9 + 9, both operand rows show circles 0..8 and the answer row Shape2 stays empty until a
// number button is pressed.
TEST_F(FigureDrill, NineAndNineAreEighteenCirclesInTwoRows) {
    Form2& w = sheet();
    draws({{9, 9}, {9, 9}});
    w.Command1.click();
    EXPECT_EQ(shown(w.Shape5), upTo(9));
    EXPECT_EQ(shown(w.Shape6), upTo(9));
    EXPECT_EQ(shown(w.Shape2), upTo(0));
    // Tops are in twips and checked to within one pixel, since the runtime gives back whole
    // pixels.
    EXPECT_NEAR(w.Shape5[0].top(), 4560, OnePixel);
    EXPECT_NEAR(w.Shape6[0].top(), 4920, OnePixel);
    EXPECT_EQ(w.Label3[0].caption(), "＋");
    EXPECT_EQ(w.Label3[1].caption(), "＋");
    EXPECT_EQ(w.Label1.caption(), "あかいろ の まる　と　みどりのまる　あわせていくつ ある。      "
                                  "かず の ぼたん を おしてこたえてください。");
    for (int m = 0; m < 5; ++m)
        EXPECT_TRUE(w.Label6[m].visible()) << m;
    // While a question is open, かいし is disabled and つぎへ is enabled.
    EXPECT_FALSE(w.Command1.enabled());
    EXPECT_TRUE(w.Command4.enabled());

    // Pressing 18, the right answer, lays out 18 answer circles in rows of ten: index 9 is the
    // last of the upper row at 5400 and index 17 is the eighth of the row below at 5760. The sum
    // is written out as 9, 9 and 18, and one right answer shows 10 points.
    w.Command2[18].click();
    EXPECT_EQ(shown(w.Shape2), upTo(18));
    EXPECT_NEAR(w.Shape2[9].top(), 5400, OnePixel);  // ten in the upper row
    EXPECT_NEAR(w.Shape2[17].top(), 5760, OnePixel); // eight below it
    EXPECT_EQ(w.Text2.text(), "9");
    EXPECT_EQ(w.Text3.text(), "9");
    EXPECT_EQ(w.Text4.text(), "18");
    EXPECT_EQ(w.Label4.caption(), "あたり");
    EXPECT_EQ(w.Label5.caption(), "こたえ");
    EXPECT_EQ(w.Label1.caption(),
              "こたえ の かず と まるのかず あってるかな、 こえをだしてかぞえよう！");
    EXPECT_EQ(w.Text1.text(), "10てん／100てん");
}

// Each row selects an operation, scripts its draws and presses つぎへ. A subtraction drawn as 3 and 7
// is asked as 7 − 3, and equal operands ask for 0. The 9 × 2 and 4 × 5 products stand, while 5 × 5
// and 9 × 9 take two more draws from 1..5 and 1..4. A division is asked as the product over the
// second draw, so 4 and 3 give 12 ÷ 3.
TEST_F(FigureDrill, EachOperationDrawsItsQuestion) {
    struct Question {
        const char* Name;
        forms::OptionButton Form2::*Operation;
        std::initializer_list<std::pair<int, int>> Draws;
        const char* Sign;
        int First, Second, Result;
    };
    const Question questions[] = {
        {"3 - 7 asks 7 - 3", &Form2::Option2, {{3, 9}, {7, 9}}, "－", 7, 3, 4},
        {"7 - 3", &Form2::Option2, {{7, 9}, {3, 9}}, "－", 7, 3, 4},
        {"5 - 5 asks for 0", &Form2::Option2, {{5, 9}, {5, 9}}, "－", 5, 5, 0},
        {"9 x 2 stands", &Form2::Option3, {{9, 9}, {2, 9}}, "×", 9, 2, 18},
        {"4 x 5 = 20 stands", &Form2::Option3, {{4, 9}, {5, 9}}, "×", 4, 5, 20},
        {"5 x 5 is drawn again", &Form2::Option3, {{5, 9}, {5, 9}, {3, 5}, {4, 4}}, "×", 3, 4, 12},
        {"9 x 9 drawn again as 5 x 4",
         &Form2::Option3,
         {{9, 9}, {9, 9}, {5, 5}, {4, 4}},
         "×",
         5,
         4,
         20},
        {"12 / 3", &Form2::Option4, {{4, 9}, {3, 9}}, "÷", 12, 3, 4},
        {"9 x 9 / 9 drawn again as 20 / 4",
         &Form2::Option4,
         {{9, 9}, {9, 9}, {5, 5}, {4, 4}},
         "÷",
         20,
         4,
         5},
    };
    Form2& w = sheet();
    // Pressed once to open play. Every question checked below comes from つぎへ.
    w.Command1.click();
    for (const Question& q : questions) {
        SCOPED_TRACE(q.Name);
        (w.*q.Operation).click();
        draws(q.Draws);
        w.Command4.click();
        EXPECT_EQ(w.FirstNumber, q.First);
        EXPECT_EQ(w.SecondNumber, q.Second);
        EXPECT_EQ(w.ResultNumber, q.Result);
        EXPECT_EQ(w.Label3[0].caption(), q.Sign);
        EXPECT_EQ(w.Label3[1].caption(), q.Sign);
        // A division puts its dividend in the brown row Shape2 and leaves the red row Shape5
        // empty, while the other operations put the first number in Shape5. Shape6 holds the
        // second number in every case.
        const bool division = q.Operation == &Form2::Option4;
        EXPECT_EQ(shown(division ? w.Shape2 : w.Shape5), upTo(q.First));
        EXPECT_EQ(shown(division ? w.Shape5 : w.Shape2), upTo(0));
        EXPECT_EQ(shown(w.Shape6), upTo(q.Second));
    }
}

// For 12 ÷ 3 the twelve brown circles fill two rows at 4200 and 4560 above the green row at 4920.
// The red answer row moves down to 5400, and the five counting marks move up to 3900.
TEST_F(FigureDrill, ADivisionStandsTheBrownRowsAboveTheRuleAndAnswersInRed) {
    Form2& w = sheet();
    w.Option4.click();
    draws({{4, 9}, {3, 9}});
    w.Command1.click();
    EXPECT_EQ(w.Label1.caption(), "ちゃいろ の まる を　みどりのまる で わったら いくつ 、      "
                                  "かず の ぼたん を おしてこたえてください。");
    EXPECT_EQ(shown(w.Shape2), upTo(12));
    EXPECT_NEAR(w.Shape2[0].top(), 4200, OnePixel);
    EXPECT_NEAR(w.Shape2[11].top(), 4560, OnePixel);
    EXPECT_NEAR(w.Shape6[0].top(), 4920, OnePixel);
    EXPECT_NEAR(w.Shape5[0].top(), 5400, OnePixel);
    for (int m = 0; m < 5; ++m)
        EXPECT_NEAR(w.Label6[m].top(), 3900, OnePixel) << m;

    // The right quotient 4 shows four red circles and writes 12, 3 and 4 into the sum boxes.
    w.Command2[4].click();
    EXPECT_EQ(shown(w.Shape5), upTo(4));
    EXPECT_EQ(w.Label4.caption(), "あたり");
    EXPECT_EQ(w.Label1.caption(),
              "こたえの かず と まるのかず あってるかな、 こえをだしてかぞえよう！ ");
    EXPECT_EQ((std::vector<std::string>{w.Text2.text(), w.Text3.text(), w.Text4.text()}),
              (std::vector<std::string>{"12", "3", "4"}));

    // A number above ten shows all ten red circles.
    w.Command2[15].click();
    // Fifteen is past the ten red circles there are, so all ten show and the answer is marked
    // wrong.
    EXPECT_EQ(shown(w.Shape5), upTo(10));
    EXPECT_EQ(w.Label4.caption(), "はずれ ");

    // The next question takes the sum's places again, but the counting marks stay up.
    w.Option1.click();
    draws({{2, 9}, {3, 9}});
    // After switching back to addition, the red row returns to 4560 and the brown row keeps 5400.
    // The counting marks stay at 3900, the mark and the sum boxes are cleared.
    w.Command4.click();
    EXPECT_EQ(w.Label4.caption(), "");
    EXPECT_NEAR(w.Shape5[0].top(), 4560, OnePixel);
    EXPECT_NEAR(w.Shape2[0].top(), 5400, OnePixel);
    EXPECT_NEAR(w.Label6[0].top(), 3900, OnePixel);
    EXPECT_EQ(w.Text2.text(), "");
}

// The reward pieces' left edges are captured from the layout before play. After the k-th right
// answer, pieces 0..k-1 sit 3000 twips right of their layout place; after the third, for example,
// pieces 0, 1 and 2 have moved.
TEST_F(FigureDrill, TenRightAnswersMoveTheWholeFigureAndEndTheSet) {
    Form2& w = sheet();
    std::vector<double> layoutLeft;
    for (forms::Shape* piece : w.RewardPicture)
        layoutLeft.push_back(piece->left());
    EXPECT_NEAR(layoutLeft[0], 360, OnePixel); // Shape1 moves first
    EXPECT_NEAR(layoutLeft[9], 1200, OnePixel);

    draws({{1, 9}, {2, 9}});
    w.Command1.click();
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        // Always answers right by pressing the button whose number is ResultNumber. つぎへ comes
        // between answers, but not after the tenth.
        w.Command2[int(w.ResultNumber)].click();
        for (size_t p = 0; p < w.RewardPicture.size(); ++p)
            EXPECT_NEAR(w.RewardPicture[p]->left(), layoutLeft[p] + (int(p) < k ? 3000 : 0),
                        OnePixel)
                << p;
        if (k < 10) {
            EXPECT_EQ(w.Text1.text(), std::to_string(10 * k) + "てん／100てん");
            EXPECT_FALSE(w.Command1.enabled());
            w.Command4.click();
        }
    }
    // The tenth answer ends the set. It shows 100 points and the start prompt, enables かいし,
    // disables つぎへ and resets Score and AnswerCount to 0 while the 100 stays in sight.
    EXPECT_EQ(w.Text1.text(), "100てん／100てん");
    EXPECT_EQ(w.Label1.caption(), " かいし を おしてね");
    EXPECT_TRUE(w.Command1.enabled());
    EXPECT_FALSE(w.Command4.enabled());
    EXPECT_EQ(w.Score, 0);
    EXPECT_EQ(w.AnswerCount, 0);

    // A button pressed after the set is marked against the last question and begins a new set.
    w.Command2[int(w.ResultNumber)].click();
    EXPECT_EQ(w.Text1.text(), "10てん／100てん");
    EXPECT_EQ(w.AnswerCount, 1);
    EXPECT_NEAR(w.RewardPicture[0]->left(), layoutLeft[0] + 3000, OnePixel);
}

// For 2 + 3, pressing 4 is wrong. It scores nothing and moves no reward piece, but it raises
// Shape3[0] to 1900 with a height of 80 and lifts Shape3[1] from 2760 to 2500.
TEST_F(FigureDrill, AWrongAnswerChangesTheFigureAndEveryPressCounts) {
    Form2& w = sheet();
    const double bodyTop = w.Shape3[1].top();
    EXPECT_NEAR(bodyTop, 2760, OnePixel);
    draws({{2, 9}, {3, 9}});
    w.Command1.click();

    w.Command2[4].click();
    EXPECT_EQ(w.Label4.caption(), "はずれ ");
    EXPECT_EQ(w.Label5.caption(), "");
    EXPECT_EQ(w.Text1.text(), "0てん／100てん");
    EXPECT_NEAR(w.Shape3[0].top(), 1900, OnePixel);
    EXPECT_NEAR(w.Shape3[0].height(), 80, OnePixel);
    EXPECT_NEAR(w.Shape3[1].top(), 2500, OnePixel);
    EXPECT_NEAR(w.Shape1.left(), 360, OnePixel); // nothing moves

    // A second press on the same question counts too; the circles of both presses stay.
    w.Command2[5].click();
    EXPECT_EQ(w.Label4.caption(), "あたり");
    EXPECT_EQ(w.Text1.text(), "10てん／100てん");
    EXPECT_EQ(w.AnswerCount, 2);
    EXPECT_EQ(shown(w.Shape2), upTo(5));
    EXPECT_NEAR(w.Shape3[0].top(), 1900, OnePixel); // the change stays
}

// Before any start the question's result is 0, so button 0 is right and every layout circle is
// still visible.
TEST_F(FigureDrill, BeforeTheFirstStartZeroIsRight) {
    Form2& w = sheet();
    EXPECT_EQ(w.Label1.caption(), "かいし ぼたん おしてね");
    EXPECT_EQ(shown(w.Shape5), upTo(10)); // every circle at its layout place
    EXPECT_EQ(shown(w.Shape2), upTo(20));
    EXPECT_FALSE(w.Label6[0].visible());
    w.Command2[0].click();
    EXPECT_EQ(w.Label4.caption(), "あたり");
    EXPECT_EQ(w.Text1.text(), "10てん／100てん");
    EXPECT_EQ(w.Text4.text(), "0");
}

// 3 + 3 is answered 6 (right, which moves Shape1 to 3360) and then 1 (wrong). やめる unloads the
// sheet and leaves Form1 loaded.
TEST_F(FigureDrill, AReopenedSheetComesBackFromTheLayoutWithItsCounters) {
    Form2& w = sheet();
    draws({{3, 9}, {3, 9}});
    w.Command1.click();
    w.Command2[6].click();
    w.Command2[1].click();
    ASSERT_NEAR(w.Shape1.left(), 3360, OnePixel);
    w.Command3.click();
    EXPECT_FALSE(w.loaded());
    EXPECT_TRUE(app.isLoaded("Form1"));

    sheet();
    // On reopening, the counters and the last result come back as they were, while the pieces, the
    // body, the buttons and the operation return to their layout state. Pressing 6 again therefore
    // scores 20.
    EXPECT_EQ(w.Score, 10);
    EXPECT_EQ(w.AnswerCount, 2);
    EXPECT_EQ(w.ResultNumber, 6);
    EXPECT_NEAR(w.Shape1.left(), 360, OnePixel);
    EXPECT_NEAR(w.Shape3[1].top(), 2760, OnePixel);
    EXPECT_TRUE(w.Command1.enabled());
    EXPECT_TRUE(w.Option1.value());
    w.Command2[6].click(); // the question of the last opening, still held
    EXPECT_EQ(w.Text1.text(), "20てん／100てん");
}

TEST_F(FigureDrill, ShowsItsTextsExactly) {
    Form2& w = sheet();
    EXPECT_EQ(w.window()->windowTitle().toStdString(), "Hokta  二年生の ずすう");
    EXPECT_EQ(w.MonthCaption.caption(), "がつ");
    EXPECT_EQ(w.DayCaption.caption(), "にち");
    EXPECT_EQ(w.NameCaption.caption(), "なまえ");
    EXPECT_EQ(w.Label9.caption(), "さいてん");
    EXPECT_EQ(w.Label2.caption(), "ボタン");
    EXPECT_EQ(w.Frame1.caption(), "えらんでね");
    EXPECT_EQ((std::vector<std::string>{w.Option1.caption(), w.Option2.caption(),
                                        w.Option3.caption(), w.Option4.caption()}),
              (std::vector<std::string>{"たし算", "ひき算", "かけ算", "わり算"}));
    EXPECT_EQ((std::vector<std::string>{w.Command1.caption(), w.Command4.caption(),
                                        w.Command3.caption(), w.Command5.caption()}),
              (std::vector<std::string>{"かいし", "つぎへ", "やめる", "いんさつ"}));
    // The number buttons are captioned with their own indices, 0 through NumberButtons − 1.
    for (int n = 0; n < Form2::NumberButtons; ++n)
        EXPECT_EQ(w.Command2[n].caption(), std::to_string(n));
    EXPECT_EQ(captions(w.Label6, 0, 4), (std::vector<std::string>{"2", "4", "6", "8", "10"}));

    // The asking prompt is the operation's sentence followed by this shared tail. It is checked
    // after つぎへ with no draws scripted, so only the selected operation matters to the text.
    const std::string ask = "      かず の ぼたん を おしてこたえてください。";
    const std::pair<forms::OptionButton*, std::string> asks[] = {
        {&w.Option2, "あかいろ の まる から　みどりのまる ひいたらいくつ 、"},
        {&w.Option3, "あかいろ の まる に　みどりのまる かけたらいくつ 、"},
    };
    for (const auto& [option, text] : asks) {
        option->click();
        w.Command4.click();
        EXPECT_EQ(w.Label1.caption(), text + ask);
    }
}

} // namespace
