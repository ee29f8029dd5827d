// The doubling and halving game: the two chains a start draws (the halving one built from its
// bottom number up), the points of each box, marking with red corrections, the clock, and the
// sheet's texts and keyboard flow.
#include "drills/drill_fixture.h"
#include "drills/multiplication/doubling.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

using namespace drilltest;
using drills::Form11;

namespace {

class Doubling : public DrillFixture {
protected:
    Doubling() { app.registerForm<Form11>("Form11"); }
    Form11& sheet() { return open<Form11>("Form11"); }
    // Starts a game with this start number and bottom number (both 1..9).
    void start(Form11& w, int startNumber, int bottomNumber) {
        script({value::DrawFor(startNumber, 9, 1), value::DrawFor(bottomNumber, 9, 1)});
        w.Command1.click();
    }
    static void type(Form11& w, const std::vector<std::string>& texts) {
        for (int i = 0; i < Form11::Boxes; ++i)
            w.Text1[i].setText(texts[size_t(i)]);
    }
};

using Texts = std::vector<std::string>;

struct Game {
    int Start, Bottom;
    const char* Top;
    Texts Answers; // Text1(0..12): doubling, then halving from the top
};

TEST_F(Doubling, AStartDrawsBothChainsAndAFullSheetScores100) {
    const Game games[] = {
        {9,
         9,
         "2304",
         {"18", "36", "72", "144", "288", "576", "1152", "576", "288", "144", "72", "36", "18"}},
        {1, 1, "256", {"2", "4", "8", "16", "32", "64", "128", "64", "32", "16", "8", "4", "2"}},
        {3,
         5,
         "1280",
         {"6", "12", "24", "48", "96", "192", "640", "320", "160", "80", "40", "20", "10"}},
    };
    Form11& w = sheet();
    for (const Game& g : games) {
        SCOPED_TRACE(g.Top);
        start(w, g.Start, g.Bottom);
        EXPECT_EQ(w.Label1[0].caption(), std::to_string(g.Start));
        EXPECT_EQ(captions(w.Label1, 1, 6), repeated(6, "2"));
        EXPECT_EQ(w.Label1[7].caption(), g.Top);
        EXPECT_EQ(captions(w.Label1, 8, 15), repeated(8, "2"));
        EXPECT_EQ(w.Label1[16].caption(), std::to_string(g.Bottom));
        EXPECT_EQ(captions(w.Label9, 0, 12), repeated(13, "")); // nothing shown before grading

        type(w, g.Answers);
        w.Command3.click();
        EXPECT_EQ(captions(w.Label9, 0, 12), g.Answers);
        for (int i = 0; i < Form11::Boxes; ++i)
            EXPECT_EQ(w.Label9[i].foreColor(), forms::Red) << i;
        EXPECT_EQ(w.Label17.caption(), "100  てん ");
    }
}

TEST_F(Doubling, EachBoxEarnsItsOwnPoints) {
    const Texts right{"18",  "36",  "72",  "144", "288", "576", "1152",
                      "576", "288", "144", "72",  "36",  "18"};
    struct Partial {
        const char* Name;
        std::vector<int> RightBoxes;
        int Score;
    };
    const Partial cases[] = {
        {"nothing", {}, 0},
        {"the last box of each column", {5, 12}, 18},
        {"the first five doubling boxes", {0, 1, 2, 3, 4}, 40},
        {"the whole doubling column", {0, 1, 2, 3, 4, 5}, 50},
        {"the first six halving boxes", {6, 7, 8, 9, 10, 11}, 42},
        {"the whole halving column", {6, 7, 8, 9, 10, 11, 12}, 50},
        {"one of each kind", {0, 5, 6, 12}, 8 + 10 + 7 + 8},
    };
    Form11& w = sheet();
    start(w, 9, 9);
    for (const Partial& c : cases) {
        SCOPED_TRACE(c.Name);
        Texts typed(Form11::Boxes, "1");
        for (int i : c.RightBoxes)
            typed[size_t(i)] = right[size_t(i)];
        type(w, typed);
        w.Command3.click(); // every grading counts from zero
        EXPECT_EQ(w.Score, c.Score);
        EXPECT_EQ(w.Label17.caption(), std::to_string(c.Score) + "  てん ");
        EXPECT_EQ(captions(w.Label9, 0, 12), right);
    }
}

TEST_F(Doubling, AnAnswerBoxIsReadAsANumberWhateverIsTyped) {
    struct Reading {
        std::string Typed;
        bool Right;
    };
    const Reading readings[] = {
        {"64", true},
        {"64.0", true},
        {" 64", true},
        {"６４", true},
        {"64てん", true},
        {"6 4", true},
        {"64\n", true},
        {"", false},
        {"abc", false},
        {"1e39", false},
        {"64.0000001", false},
        {"-64", false},
        {std::string(10000, '9'), false},
    };
    Form11& w = sheet();
    start(w, 1, 1); // the last doubling box is 64, worth 10
    for (const Reading& r : readings) {
        SCOPED_TRACE(r.Typed.substr(0, 12));
        w.Text1[5].setText(r.Typed);
        w.Command3.click();
        EXPECT_EQ(w.Score, r.Right ? 10 : 0);
    }
}

TEST_F(Doubling, GradingBeforeAStartMarksAgainstTheNumbersLastDrawn) {
    Form11& w = sheet();
    // The first opening: nothing drawn yet, so every empty box matches its 0.
    w.Command3.click();
    EXPECT_EQ(w.Label17.caption(), "100  てん ");
    EXPECT_EQ(captions(w.Label9, 0, 12), repeated(13, "0"));

    // A start empties the chains and the boxes but leaves the last score in sight.
    start(w, 2, 3);
    EXPECT_EQ(w.Label17.caption(), "100  てん ");
    EXPECT_EQ(w.Score, 0);

    // Reopened: the sheet is empty, but grading marks against the game of the last start.
    w.Command2.click();
    EXPECT_FALSE(w.loaded());
    sheet();
    EXPECT_EQ(w.Label1[0].caption(), "");
    w.Text1[0].setText("4");
    w.Text1[12].setText("6");
    w.Command3.click();
    EXPECT_EQ(w.Score, 16);
    EXPECT_EQ(w.Label9[5].caption(), "128");
    EXPECT_EQ(w.Label9[6].caption(), "384");
}

TEST_F(Doubling, TheClockRunsFromAStartUntilGrading) {
    Form11& w = sheet();
    app.advance(2000);
    EXPECT_EQ(w.Label4.caption(), "");
    start(w, 5, 5);
    app.advance(3500);
    EXPECT_EQ(w.Label4.caption(), "3");
    w.Command3.click();
    app.advance(5000);
    EXPECT_EQ(w.Label4.caption(), "3");
    start(w, 5, 5);
    EXPECT_EQ(w.Label4.caption(), "");
    EXPECT_EQ(w.ElapsedSeconds, 0);
}

TEST_F(Doubling, ShowsItsTextsExactlyAndNoChoices) {
    Form11& w = sheet();
    EXPECT_EQ(w.window()->windowTitle().toStdString(), "Hokta   バイバイ、ハンハン  ゲーム");
    EXPECT_EQ(w.Label6[5].caption(), "バイバイ、ハンハン　ゲーム");
    EXPECT_EQ(w.Label3.caption(),
              "かけざんは　数字を下にむかって、２ばい　してみよう！　　　　　　　　　　　　　　　　"
              "　わりざんは　数字を　下にむかって　半分にわけてみょう！下の数字をばい、ばい　して"
              "もおなじだよ！");
    EXPECT_EQ(w.MonthCaption.caption(), "月");
    EXPECT_EQ(w.DayCaption.caption(), "日");
    EXPECT_EQ(w.NameCaption.caption(), "名前");
    EXPECT_EQ(captions(w.Label2, 0, 5), repeated(6, "×"));
    EXPECT_EQ(captions(w.Label2, 6, 13), repeated(8, "）"));
    EXPECT_EQ(w.Command1.caption(), "スタート");
    EXPECT_EQ(w.Command3.caption(), "さいてん");
    EXPECT_EQ(w.Command2.caption(), "おわり");
    EXPECT_EQ(w.Command5.caption(), "いんさつ");
    EXPECT_FALSE(w.Frame1.visible());
    EXPECT_FALSE(w.Frame2.visible());
}

// Enter after an answer goes on down the chain being worked, from the doubling column's last
// box to the top of the halving column, and from the last box back to the first.
TEST_F(Doubling, EnterFollowsTheChainsInTheOrderTheyAreWorked) {
    Form11& w = sheet();
    start(w, 4, 4);
    w.window()->activateWindow();
    const auto enterIn = [&](int box) {
        w.Text1[box].setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(w.Text1[box].widget(), &enter);
        return w.window()->focusWidget();
    };
    EXPECT_EQ(enterIn(0), w.Text1[1].widget());
    EXPECT_EQ(enterIn(5), w.Text1[6].widget());
    EXPECT_EQ(enterIn(11), w.Text1[12].widget());
    EXPECT_EQ(enterIn(12), w.Text1[0].widget());
}

} // namespace
