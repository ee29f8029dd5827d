// Every graded sheet keeps its problems: one row each, keyed as the sheet showed the problem,
// with the text typed as typed, the right answer and the sheet's own verdict (right, wrong,
// or empty). One table over the drills, each played with scripted draws and a right, a wrong
// and an empty answer.
#include "drills/applied/word_grid.h"
#include "drills/clock/clock.h"
#include "drills/hundred/sum_grid.h"
#include "drills/hundred/times_grid.h"
#include "drills/multiplication/doubling.h"
#include "drills/multiplication/times_table.h"
#include "store/record_fixture.h"

#include <functional>

using namespace recordtest;
using drilltest::RndMin;
using learning::Verdict;

namespace {

// How long each flush may wait for the record's writer to store what was queued; a flush that runs
// out of time fails the case.
constexpr auto Settle = std::chrono::seconds(5);

// One expected problem row; Position is also its index among the result's own rows, so a case may
// check only some positions, as the doubling case checks 0, 1 and 6.
struct Row {
    int Position; // on the sheet
    std::string Key, Typed, Answer;
    Verdict Mark;
};

// Registers by name the drills this test shows beyond the Form2 that RecordFixture already
// registers, and gives the cases a way to show a sheet and to start it with scripted draws.
class ProblemRows : public RecordFixture {
protected:
    ProblemRows() {
        app.registerForm<drills::Form3>("Form3");
        app.registerForm<drills::Form7>("Form7");
        app.registerForm<drills::Form8>("Form8");
        app.registerForm<drills::Form9>("Form9");
        app.registerForm<drills::Form10>("Form10");
        app.registerForm<drills::Form11>("Form11");
    }
    // W must be the type registered under `name`; the window is shown first, then the same
    // instance is returned for the case to type into.
    template <class W> W& sheet(const char* name) {
        app.show(name);
        return app.get<W>(name);
    }
    // A start with these draws of Rnd.
    void start(forms::CommandButton& b, const std::vector<value::Single>& draws) {
        // The draws are scripted before the click, so the start button's own draws are the ones
        // taken from the script.
        script(draws);
        b.click();
    }
};

// One drill played once. Problems is how many rows the whole result must have, while Expected
// lists only the rows checked.
struct Case {
    const char* Name;
    std::function<void()> Play;
    size_t Problems; // rows of the result
    std::vector<Row> Expected;
};

} // namespace

TEST_F(ProblemRows, EverySheetKeepsItsProblemsAsShownWithTheSheetsVerdicts) {
    // Each start using this gets its lowest draws, which yield the keys listed below, such as 11+1
    // on the addition sheet and 1×0 on the tables.
    const std::vector<value::Single> lowest(200, RndMin);
    const Case cases[] = {
        {"Form4 たし算",
         [&] {
             auto& w = sheet<drills::Form4>("Form4");
             start(w.Command1, lowest);
             w.Text1[0].setText("12");
             w.Text1[1].setText("13");
             w.Command3.click();
         },
         15,
         {{0, "11+1", "12", "12", Verdict::Right},
          {1, "11+1", "13", "12", Verdict::Wrong},
          {2, "11+1", "", "12", Verdict::Empty}}},
        {"Form5 ひき算, full-width digits and an ideographic blank",
         [&] {
             auto& w = sheet<drills::Form5>("Form5");
             start(w.Command1, lowest);
             w.Text1[0].setText("２０");
             w.Text1[1].setText("19");
             w.Text1[2].setText("　");
             w.Command3.click();
         },
         15,
         {{0, "21−1", "２０", "20", Verdict::Right},
          {1, "21−1", "19", "20", Verdict::Wrong},
          {2, "21−1", "　", "20", Verdict::Empty}}},
        {"Form6 elevator, subtraction from 42 by 7",
         [&] {
             auto& w = sheet<drills::Form6>("Form6");
             w.Option2.click();
             // The expected rows show this start at 42 with each question 7 less than the one
             // before: 42−7, 35−7, 28−7.
             start(w.Command1, std::vector<value::Single>(2, value::DrawFor(7, 9, 1)));
             w.Text1[0].setText("35");
             w.Text1[1].setText("27");
             w.Command3.click();
         },
         12,
         {{0, "42−7", "35", "35", Verdict::Right},
          {1, "35−7", "27", "28", Verdict::Wrong},
          {2, "28−7", "", "21", Verdict::Empty}}},
        {"Form3 the first page of the tables: an empty 1×0 is empty, not right",
         [&] {
             auto& w = sheet<drills::Form3>("Form3");
             start(w.Command1, lowest);
             // Box 0 is left blank: the right answer to 1×0 is 0, and a blank must still be Empty,
             // not read as 0 and marked Right.
             w.Text1[1].setText("1");
             w.Text1[2].setText("3");
             w.Command3.click();
         },
         20,
         {{0, "1×0", "", "0", Verdict::Empty},
          {1, "1×1", "1", "1", Verdict::Right},
          {2, "1×2", "3", "2", Verdict::Wrong}}},
        {"Form3 あなあき九九",
         [&] {
             auto& w = sheet<drills::Form3>("Form3");
             w.Option2.click();
             start(w.Command1, lowest);
             // The hidden factor depends on the draws, so the sheet's own correct answer is typed;
             // the expected row is rebuilt from the sheet after grading.
             w.Text1[0].setText(value::Str(w.CorrectAnswer[0]));
             w.Command3.click();
         },
         20,
         {{0, "", "", "", Verdict::Right}}}, // filled in below from the sheet
        {"Form11 doubling and halving",
         [&] {
             auto& w = sheet<drills::Form11>("Form11");
             start(w.Command1, lowest);
             w.Text1[0].setText("2");
             w.Text1[1].setText("5");
             w.Command3.click();
         },
         13,
         {{0, "1×2", "2", "2", Verdict::Right},
          {1, "2×2", "5", "4", Verdict::Wrong},
          {6, "256÷2", "", "128", Verdict::Empty}}},
        {"Form7 hundred cells: column number + row number",
         [&] {
             auto& w = sheet<drills::Form7>("Form7");
             start(w.Command1, lowest); // columns all 1, rows in the order 1, 3, 5 …
             w.Cell(0, 0).setText("2");
             w.Cell(1, 0).setText("5");
             // A plain blank must be Empty, as the ideographic blank is on the subtraction sheet.
             w.Cell(2, 0).setText(" ");
             w.Command3.click();
         },
         100,
         {{0, "1+1", "2", "2", Verdict::Right},
          {1, "1+3", "5", "4", Verdict::Wrong},
          {2, "1+5", " ", "6", Verdict::Empty}}},
        {"Form8 九九 grid: column factor × row factor",
         [&] {
             auto& w = sheet<drills::Form8>("Form8");
             w.Option2.click();
             start(w.Command1, lowest);
             w.Cell(0, 0).setText("1");
             w.Cell(1, 0).setText("1");
             w.Command3.click();
         },
         81,
         {{0, "1×1", "1", "1", Verdict::Right},
          {1, "1×2", "1", "2", Verdict::Wrong},
          {2, "1×3", "", "3", Verdict::Empty}}},
        {"Form8 staircase totals",
         [&] {
             auto& w = sheet<drills::Form8>("Form8");
             w.Option1.click();
             start(w.Command1, lowest);
             w.Cell(0, 9).setText("1");
             w.Cell(1, 9).setText("3");
             w.Command3.click();
         },
         18,
         {{0, "1が1こ", "1", "1", Verdict::Right},
          {1, "1が2こ", "3", "2", Verdict::Wrong},
          {2, "1が3こ", "", "3", Verdict::Empty}}},
        {"Form10 word grid: a drawn cell; the cells never drawn are no problems at all",
         [&] {
             auto& w = sheet<drills::Form10>("Form10");
             w.Command1.click();
             // Scripted after the start and before the cell click, so these draws fill the clicked
             // cell; cell (2, 0) is typed but never drawn, which is why this result has only one
             // problem row.
             script({value::DrawFor(5, 5, 5), value::DrawFor(9, 5, 5)});
             w.Cell(1, 0).click();
             w.Cell(1, 0).setText("45");
             w.Cell(2, 0).setText("7");
             w.Command3.click();
         },
         1,
         {{0, "1-0: 5, 9", "45", "45", Verdict::Right}}},
        {"Form9 clock: a series kept question by question up to 100",
         [&] {
             auto& w = sheet<drills::Form9>("Form9");
             w.Option6.click();
             start(w.Command1, lowest);
             // The first question is answered right, wrong and blank, with Command6 after each
             // grading; the expected rows show all three keyed by the same 12:10 question.
             for (const char* typed : {"12", "11", ""}) {
                 w.Text1.setText(typed);
                 w.Command3.click();
                 w.Command6.click();
             }
             // The series is stored only once the score reaches full marks, so right answers go on
             // until then.
             while (w.Score < drills::Form9::FullMarks) {
                 w.Text1.setText("12");
                 w.Command3.click();
                 w.Command6.click();
             }
         },
         12,
         {{0, "12:10 短い針", "12", "12", Verdict::Right},
          {1, "12:10 短い針", "11", "12", Verdict::Wrong},
          {2, "12:10 短い針", "", "12", Verdict::Empty}}},
        {"Form2 figure drill: ten presses",
         [&] {
             auto& w = sheet<drills::Form2>("Form2");
             start(w.Command1, lowest);
             for (int i = 0; i < drills::Form2::AnswersPerSet; ++i) {
                 if (i > 0) w.Command4.click();
                 // The second answer presses 3 where 2 is right, giving the one Wrong row.
                 w.Command2[i == 1 ? 3 : 2].click();
             }
         },
         10,
         {{0, "1+1", "2", "2", Verdict::Right}, {1, "1+1", "3", "2", Verdict::Wrong}}},
        {"Form2 figure drill: the operation changed before an answer",
         [&] {
             auto& w = sheet<drills::Form2>("Form2");
             w.Option1.click();
             start(w.Command1, lowest); // asks 1+1
             w.Command2[2].click();
             w.Option3.click();     // × chosen, the question on the sheet still 1+1
             w.Command2[2].click(); // so 2 is its right answer, and the key says 1+1
             w.Command4.click();    // the next question is asked as 1×1
             for (int i = 2; i < drills::Form2::AnswersPerSet; ++i)
                 w.Command2[1].click();
         },
         10,
         {{0, "1+1", "2", "2", Verdict::Right},
          {1, "1+1", "2", "2", Verdict::Right},
          {2, "1×1", "1", "1", Verdict::Right}}},
    };
    // Every case writes into the same record, so each one is checked against the count taken just
    // before it rather than against a fixed total.
    openRecord();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const long long before = store().count({});
        c.Play();
        ASSERT_TRUE(store().flush(Settle));
        // Exactly one new result per case; a sheet that stored nothing or stored twice stops here.
        ASSERT_EQ(store().count({}), before + 1);
        // The newest result gives the window and the second it was graded at, and these pick out
        // its problem rows.
        const std::vector<learning::Entry> results = store().latest({}, 1);
        const std::vector<learning::Try> rows = store().problems({.Window = results[0].Of.Window});
        std::vector<learning::Try> mine;
        for (const learning::Try& r : rows)
            if (r.When == results[0].When) mine.push_back(r);
        // Older results of the same window at the same second are told apart by their order.
        mine.erase(mine.begin(), mine.end() - std::min(mine.size(), c.Problems));
        // Fewer matching rows than Problems means the result lost some of its problems.
        ASSERT_EQ(mine.size(), c.Problems);
        std::vector<Row> expected = c.Expected;
        // The あなあき key is the green factor, "×□=", then the yellow number, as the sheet showed it.
        // The typed text and the answer are both the correct answer, so this row is known only
        // after play.
        if (std::string(c.Name).find("あなあき") != std::string::npos) {
            auto& w = app.get<drills::Form3>("Form3");
            expected[0] = {0, value::Str(w.GreenNumber[0]) + "×□=" + value::Str(w.YellowNumber[0]),
                           value::Str(w.CorrectAnswer[0]), value::Str(w.CorrectAnswer[0]),
                           Verdict::Right};
        }
        for (const Row& e : expected) {
            SCOPED_TRACE("position " + std::to_string(e.Position));
            // Indexing by Position needs the kept rows in sheet order from position 0; the check
            // on the next line confirms the stored position matches.
            const learning::Try& r = mine[size_t(e.Position)];
            EXPECT_EQ(r.Position, e.Position);
            EXPECT_EQ(r.Of.Key, e.Key);
            EXPECT_EQ(r.Of.Typed, e.Typed);
            EXPECT_EQ(r.Of.Answer, e.Answer);
            // Verdicts are compared as ints so that a failure prints their numbers.
            EXPECT_EQ(int(r.Of.Mark), int(e.Mark));
        }
    }
}
