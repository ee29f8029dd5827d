// The 九九 practice sheet played as a child would: the pages of the tables and their odd
// cycle, the mixed orders, the missing factors with their re-seeded draws, the marking with
// its empty-box rule, and a sheet graded as the exercise it was drawn for.
#include "drills/common/digit_orders.h"
#include "drills/drill_fixture.h"
#include "drills/multiplication/times_table.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <memory>

using namespace drilltest;
using drills::Form3;

namespace {

class TimesTable : public DrillFixture {
protected:
    TimesTable() { app.registerForm<Form3>("Form3"); }
    Form3& sheet() { return open<Form3>("Form3"); }

    // Keys drawn by Int(Rnd × 9) + 1, in order.
    void scriptKeys(std::initializer_list<int> keys) {
        std::vector<value::Single> draws;
        for (int k : keys)
            draws.push_back(value::DrawFor(k, 9, 1));
        script(draws);
    }
    // What a child who knows the tables writes: the product, or the missing factor.
    static std::string rightAnswer(Form3& w, int i) {
        const double green = std::stod(w.Label1[i].caption());
        const double yellow = std::stod(w.Label2[i].caption());
        const bool missing = w.Text1[i].left() < w.Label2[i].left();
        return std::to_string(int(missing ? yellow / green : green * yellow));
    }
    static std::vector<std::string> digits(const drills::DigitOrder& order) {
        std::vector<std::string> out;
        for (int d : order)
            out.push_back(std::to_string(d));
        return out;
    }
    static std::vector<std::string> typed(Form3& w) {
        std::vector<std::string> out;
        for (int i = 0; i < Form3::Items; ++i)
            out.push_back(w.Text1[i].text());
        return out;
    }
};

const std::vector<std::string> RowNumbers{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

// ---- ﾚﾍﾞﾙ１: the tables page by page

struct Page {
    const char* Green; // column A; column B holds the next table
    const char* GreenB;
    const char* Instruction;
};
const Page Pages[] = {
    {"1", "2", "　２　のだん　おわったら　つぎのページ　をおしてね！"},
    {"3", "4", "　４　のだん　おわったら　つぎのページ　をおしてね！"},
    {"5", "6", "　６　のだん　おわったら　つぎのページ　をおしてね！"},
    {"7", "8", "　８　のだん　おわったら　つぎのページ　をおしてね！"},
    {"9", "10", "　９　のだん　おわったら　スタート、か　えらんでね　に　もどってください。"},
};

void expectPage(Form3& w, const Page& p) {
    EXPECT_EQ(captions(w.Label1, 0, 9), repeated(10, p.Green));
    EXPECT_EQ(captions(w.Label1, 10, 19), repeated(10, p.GreenB));
    EXPECT_EQ(captions(w.Label2, 0, 9), RowNumbers);
    EXPECT_EQ(captions(w.Label2, 10, 19), RowNumbers);
    EXPECT_EQ(w.Label3.caption(), p.Instruction);
}

TEST_F(TimesTable, AStartShowsTheFirstPageAndTheNextPageButtonRunsOnePastFiveToTwo) {
    Form3& w = sheet();
    w.Command1.click();
    SCOPED_TRACE("start");
    expectPage(w, Pages[0]);
    EXPECT_TRUE(w.Command4.visible());

    // After the 9-and-10 page the 3-and-4 page comes, not the 1-and-2 page.
    for (int page : {1, 2, 3, 4, 1, 2, 3, 4, 1}) {
        SCOPED_TRACE(page);
        w.Command4.click();
        expectPage(w, Pages[page]);
    }
    w.Command1.click();
    SCOPED_TRACE("start again");
    expectPage(w, Pages[0]);
}

TEST_F(TimesTable, APageTurnKeepsTheAnswersAndScoreClearsTheCorrectionsAndRestartsTheClock) {
    Form3& w = sheet();
    w.Command1.click();
    for (int i = 0; i < 20; ++i)
        w.Text1[i].setText(rightAnswer(w, i));
    app.advance(2500);
    w.Command3.click();
    ASSERT_EQ(w.Label9.caption(), "100  てん ");
    ASSERT_EQ(w.Label4.caption(), "2");

    w.Command4.click();
    EXPECT_EQ(captions(w.Label11, 0, 19), repeated(20, ""));
    EXPECT_EQ(w.Label9.caption(), "100  てん ");
    EXPECT_EQ(typed(w)[19], "18");
    EXPECT_EQ(w.ElapsedSeconds, 0);
    app.advance(999); // a whole second before the first tick of the new page
    EXPECT_EQ(w.Label4.caption(), "2");
    app.advance(1);
    EXPECT_EQ(w.Label4.caption(), "1");

    // The old answers are marked against the new page: 3 × r and 4 × r.
    w.Command3.click();
    EXPECT_EQ(w.Label11[19].caption(), "36");
    EXPECT_EQ(w.Score, 10); // 1 × 0 and 2 × 0 were 0, as are 3 × 0 and 4 × 0
}

TEST_F(TimesTable, TheNextPageBeforeAnyStartShowsTheThreeAndFourPageAndStartsTheClock) {
    Form3& w = sheet();
    EXPECT_TRUE(w.Command4.visible());
    app.advance(3000);
    EXPECT_EQ(w.Label4.caption(), "");
    w.Command4.click();
    expectPage(w, Pages[1]);
    // Where the boxes stood when the window opened.
    EXPECT_EQ(w.Label2[0].left(), 1440);
    EXPECT_EQ(w.Text1[0].left(), 2520);
    app.advance(2000);
    EXPECT_EQ(w.Label4.caption(), "2");
}

// ---- ﾚﾍﾞﾙ２: mixed orders

TEST_F(TimesTable, MixedOrdersFillEachHalfColumnFromItsOwnDrawnOrder) {
    Form3& w = sheet();
    w.Option6.click();
    for (int k = 1; k <= 9; ++k) {
        // Four different keys, so that the order of the draws shows.
        const int k2 = k % 9 + 1, k3 = k2 % 9 + 1, k4 = k3 % 9 + 1;
        SCOPED_TRACE(testing::Message() << k << " " << k2 << " " << k3 << " " << k4);
        scriptKeys({k, k2, k3, k4});
        w.Command1.click();
        EXPECT_EQ(captions(w.Label1, 0, 9), digits(drills::DigitOrders[size_t(k)]));
        EXPECT_EQ(captions(w.Label1, 10, 19), digits(drills::DigitOrders[size_t(k2)]));
        EXPECT_EQ(captions(w.Label2, 0, 9), digits(drills::DigitOrders[size_t(k3)]));
        EXPECT_EQ(captions(w.Label2, 10, 19), digits(drills::DigitOrders[size_t(k4)]));
        // Every digit exactly once in each half column.
        for (auto* labels : {&w.Label1, &w.Label2})
            for (int first : {0, 10}) {
                auto half = captions(*labels, first, first + 9);
                std::sort(half.begin(), half.end());
                EXPECT_EQ(half, RowNumbers);
            }
    }
    EXPECT_FALSE(w.Command4.visible());
    EXPECT_EQ(w.Label3.caption(), "みどり色のカズと き色のカズを かけてください。");
    EXPECT_EQ(w.Text1[0].left(), 2640);
    EXPECT_EQ(w.Text1[10].left(), 6240);
}

// ---- あなあき九九: missing factors

// Records the generator's use: "seed" for each Randomize, "draw" for each Rnd.
class RecordingSource final : public value::RandomSource {
public:
    RecordingSource(std::vector<std::string>& log, value::Single draw) : log_(log), draw_(draw) {}
    value::Single next() override {
        log_.push_back("draw");
        return draw_;
    }
    void reseed(uint64_t) override { log_.push_back("seed"); }

private:
    std::vector<std::string>& log_;
    value::Single draw_;
};

TEST_F(TimesTable, MissingFactorsAreDrawnPerColumnAfterAFreshSeed) {
    Form3& w = sheet();
    w.Option2.click();
    std::vector<std::string> log;
    app.setRandomSource(std::make_unique<RecordingSource>(log, RndMin));
    w.Command1.click();
    EXPECT_EQ(log, (std::vector<std::string>{"seed", "draw", "draw", "seed", "draw", "draw"}));
}

TEST_F(TimesTable, MissingFactorsAreNeverZeroAndTheBoxStandsBeforeTheProduct) {
    Form3& w = sheet();
    w.Option2.click();
    ASSERT_EQ(w.Label2[0].left(), 1440); // as the window opened

    // The examples a teacher checks by hand: key 3 for column A's hidden factors, key 1 for
    // column B's green numbers.
    scriptKeys({5, 3, 1, 9});
    w.Command1.click();
    EXPECT_EQ(captions(w.Label1, 0, 9),
              (std::vector<std::string>{"5", "7", "9", "1", "3", "4", "6", "8", "5", "2"}));
    EXPECT_EQ(captions(w.Label1, 10, 19),
              (std::vector<std::string>{"1", "3", "5", "7", "9", "10", "2", "4", "6", "8"}));
    EXPECT_EQ(captions(w.Label2, 0, 9), // 5·3, 7·7, 9·1, 1·5, 3·9, 4·2, 6·4, 8·8, 5·6, 2·2
              (std::vector<std::string>{"15", "49", "9", "5", "27", "8", "24", "64", "30", "4"}));
    EXPECT_EQ(w.CorrectAnswer[14], 9.0f); // key 9's 0 in column B's hidden factors

    EXPECT_EQ(w.Text1[0].left(), 1560);
    EXPECT_EQ(w.Label2[0].left(), 2640);
    EXPECT_EQ(w.Text1[10].left(), 5160);
    EXPECT_EQ(w.Label2[10].left(), 6240);
    EXPECT_FALSE(w.Option6.visible());
    EXPECT_TRUE(w.Option5.value());
    EXPECT_FALSE(w.Command4.visible());
    EXPECT_EQ(w.Label3.caption(), "あなあき九九 の れんしゅう を しましょう。");

    // Every key in every block: no factor is 0, the product is shown, and column B's green
    // numbers reach 10.
    bool greenTen = false;
    for (int k = 1; k <= 9; ++k) {
        SCOPED_TRACE(k);
        scriptKeys({k, k, k, k});
        w.Command1.click();
        for (int i = 0; i < 20; ++i) {
            const value::Single green = std::stof(w.Label1[i].caption());
            EXPECT_NE(green, 0.0f) << i;
            EXPECT_NE(w.CorrectAnswer[i], 0.0f) << i;
            EXPECT_EQ(w.Label2[i].caption(), value::Str(green * w.CorrectAnswer[i])) << i;
            greenTen |= green == 10.0f;
            EXPECT_LE(green, i < 10 ? 9.0f : 10.0f) << i;
        }
    }
    EXPECT_TRUE(greenTen);
}

TEST_F(TimesTable, TheStartAfterMissingFactorsShowsLevelTwoAgainAndRunsTheSelectedLevel) {
    Form3& w = sheet();
    w.Option2.click();
    w.Command1.click();
    w.Option1.click(); // ﾚﾍﾞﾙ１ is still selected from the missing-factor start
    w.Command1.click();
    EXPECT_TRUE(w.Option6.visible());
    EXPECT_TRUE(w.Command4.visible());
    expectPage(w, Pages[0]);
    EXPECT_EQ(w.Label2[0].left(), 1560);
    EXPECT_EQ(w.Text1[0].left(), 2640);
    EXPECT_EQ(w.Label2[19].left(), 5160);
    EXPECT_EQ(w.Text1[19].left(), 6240);
}

// ---- Marking

TEST_F(TimesTable, TwentyRightItemsScoreOneHundredInEveryExercise) {
    struct Exercise {
        const char* Name;
        forms::OptionButton Form3::*Choice;
        forms::OptionButton Form3::*Level;
    };
    const Exercise exercises[] = {{"九九 ﾚﾍﾞﾙ１", &Form3::Option1, &Form3::Option5},
                                  {"九九 ﾚﾍﾞﾙ２", &Form3::Option1, &Form3::Option6},
                                  {"あなあき九九", &Form3::Option2, &Form3::Option5}};
    Form3& w = sheet();
    for (const Exercise& e : exercises) {
        SCOPED_TRACE(e.Name);
        (w.*e.Choice).click();
        (w.*e.Level).click();
        scriptKeys({4, 8, 2, 6});
        w.Command1.click();
        for (int i = 0; i < 20; ++i)
            w.Text1[i].setText(rightAnswer(w, i));
        w.Command3.click();
        EXPECT_EQ(w.Score, 100);
        EXPECT_EQ(w.Label9.caption(), "100  てん ");
    }
}

TEST_F(TimesTable, WrongEmptyAndFullWidthAnswersAreMarkedWithRedCorrections) {
    Form3& w = sheet();
    w.Command1.click(); // 1 × r and 2 × r
    const std::vector<std::string> answers{
        "",    "1",  "2",    "4",    "4",
        "5",   "6",  "7",    "8",    "9", // 1 × 0 left empty, 1 × 3 wrong
        "０",  "２", "４",   "６",   "８",
        "abc", "12", "１４", "1e39", "18", // full width, letters
    };
    for (int i = 0; i < 20; ++i)
        w.Text1[i].setText(answers[size_t(i)]);
    w.Command3.click();
    EXPECT_EQ(w.Score, 80); // four wrong: the empty 1 × 0, 1 × 3, "abc" and 1e39
    EXPECT_EQ(w.Label9.caption(), "80  てん ");
    EXPECT_EQ(captions(w.Label11, 0, 9), RowNumbers);
    EXPECT_EQ(captions(w.Label11, 10, 19),
              (std::vector<std::string>{"0", "2", "4", "6", "8", "10", "12", "14", "16", "18"}));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(w.Label11[i].foreColor(), forms::Red) << i;
    EXPECT_EQ(typed(w), answers); // grading leaves the boxes as typed
}

TEST_F(TimesTable, AnEmptyBoxIsNeverRightAndNothingTypedCrashes) {
    struct Reading {
        int Item; // 0 is 1 × 0, 17 is 2 × 7
        std::string Typed;
        bool Right;
    };
    const Reading readings[] = {
        {0, "", false},     {0, " ", false}, // blanks only look empty, and are
        {0, "　", false},                    // an ideographic space too
        {0, "0", true},     {0, "０", true},     {0, " 0 ", true},
        {0, "abc", true}, // no number reads 0, like every box on every sheet
        {17, "14", true},   {17, "１４", true},  {17, "14.0", true},
        {17, "1 4", true},  {17, "15", false},   {17, "abc", false},
        {17, "-14", false}, {17, "1e39", false}, {17, std::string(10000, '9'), false},
    };
    Form3& w = sheet();
    w.Command1.click();
    for (const Reading& r : readings) {
        SCOPED_TRACE(r.Typed.substr(0, 12));
        w.Text1[r.Item].setText(r.Typed);
        w.Command3.click();
        EXPECT_EQ(w.Score, r.Right ? 5 : 0);
        w.Text1[r.Item].setText("");
    }
}

TEST_F(TimesTable, ASheetIsGradedAsTheExerciseItWasDrawnFor) {
    Form3& w = sheet();
    // Missing factors, then "九九" selected before grading: the hidden factors are marked,
    // not green × product.
    w.Option2.click();
    scriptKeys({1, 1, 1, 1});
    w.Command1.click();
    for (int i = 0; i < 20; ++i)
        w.Text1[i].setText(rightAnswer(w, i));
    w.Option1.click();
    w.Command3.click();
    EXPECT_EQ(w.Label9.caption(), "100  てん ");
    EXPECT_EQ(captions(w.Label11, 0, 9),
              (std::vector<std::string>{"1", "3", "5", "7", "9", "5", "2", "4", "6", "8"}));

    // Closed and opened again ("九九" selected by the layout): the last start's hidden
    // factors are still the answers, though they are no longer on the sheet.
    w.Command2.click();
    EXPECT_TRUE(app.isLoaded("Form1"));
    sheet();
    ASSERT_TRUE(w.Option1.value());
    w.Command3.click();
    EXPECT_EQ(w.Label11[5].caption(), "5");
    EXPECT_EQ(w.Label9.caption(), "0  てん ");

    // A page of the tables turned there is a 九九 sheet: its products are marked.
    w.Option2.click();
    w.Command4.click();
    w.Text1[3].setText("9"); // 3 × 3
    w.Command3.click();
    EXPECT_EQ(captions(w.Label11, 10, 12), (std::vector<std::string>{"0", "4", "8"}));
    EXPECT_EQ(w.Score, 5);

    // A 九九 start, then "あなあき九九" selected: still the products.
    w.Option1.click();
    w.Command1.click();
    w.Option2.click();
    w.Command3.click();
    EXPECT_EQ(w.Label11[19].caption(), "18");
}

TEST_F(TimesTable, BeforeAnyStartTheSelectedExerciseMarksTheZeros) {
    Form3& w = sheet();
    w.Text1[0].setText("0");
    w.Command3.click();
    EXPECT_EQ(captions(w.Label11, 0, 19), repeated(20, "0"));
    EXPECT_EQ(w.Label9.caption(), "5  てん "); // the empty boxes earn nothing
}

// ---- The window

TEST_F(TimesTable, OpensWithItsTextsAndChoices) {
    Form3& w = sheet();
    EXPECT_EQ(w.window()->windowTitle().toStdString(), "Hokta  ２年生の  九九 れんしゅう");
    EXPECT_EQ(w.Label6.caption(), "　２年生 の 九九　れんしゅう");
    EXPECT_EQ(w.Label3.caption(), "はじめに えらんでねを えらんでください。                  "
                                  "レベル　を えらんで　   つぎに かいし をおしてね");
    EXPECT_EQ(w.Label10[20].caption(), "×　");
    for (int r = 0; r < 10; ++r) {
        if (r > 0) {
            EXPECT_EQ(w.Label10[20 + r].caption(), "×") << r;
        }
        EXPECT_EQ(w.Label10[r].caption(), "×") << r;
        EXPECT_EQ(w.Label10[10 + r].caption(), "＝") << r;
        EXPECT_EQ(w.Label10[30 + r].caption(), "＝") << r;
    }
    EXPECT_EQ(w.Command4.caption(), "つぎの　　ページ");
    EXPECT_EQ(w.Command2.caption(), "やめる");
    EXPECT_TRUE(w.Option1.value());
    EXPECT_EQ(w.Option2.caption(), "あなあき九九");
    EXPECT_TRUE(w.Option5.value());
    EXPECT_EQ(w.Option6.caption(), "ﾚﾍﾞﾙ２");
    EXPECT_FALSE(w.Option7.loaded()); // two levels only
    EXPECT_EQ(w.Label9.caption(), "");
}

TEST_F(TimesTable, EnterWorksDownColumnAThenColumnBAndBackToTheTop) {
    Form3& w = sheet();
    w.Command1.click();
    QApplication::setActiveWindow(w.window());
    for (auto [from, to] : {std::pair{0, 1}, {9, 10}, {19, 0}}) {
        SCOPED_TRACE(from);
        w.Text1[from].setFocus();
        ASSERT_EQ(w.window()->focusWidget(), w.Text1[from].widget());
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(w.Text1[from].widget(), &enter);
        EXPECT_EQ(w.window()->focusWidget(), w.Text1[to].widget());
    }
}

} // namespace
