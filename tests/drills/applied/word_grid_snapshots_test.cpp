// Pictures of the word-problem sheet for a person to look at: opened, with a long problem
// shown, and after grading.
#include "drills/applied/word_grid_fixture.h"
#include "drills/snapshots.h"

using namespace drilltest;

namespace {

class WordGridSnapshots : public drilltest::Snapshots<WordGridFixture> {
protected:
};

TEST_F(WordGridSnapshots, Sheet) {
    drills::Form10& w = sheet();
    save(w, "opened");
    w.Command1.click();
    app.advance(5000);
    // A few cells worked, some right and one wrong; the longest problems shown in turn.
    clickCell(w, 1, 0, {RndMax, RndMax});
    w.Cell(1, 0).setText("81");
    clickCell(w, 3, 8, {RndMax, RndMax});
    w.Cell(3, 8).setText("４０");
    clickCell(w, 9, 9, {RndMax, RndMax});
    w.Cell(9, 9).setText("1495");
    clickCell(w, 10, 1, {RndMax, RndMax});
    w.Cell(10, 1).setText("20000");
    clickCell(w, 5, 5, {RndMax, RndMin});
    w.Cell(5, 5).setText("44");
    save(w, "problem");
    for (const auto& [row, column] : {std::pair{1, 4}, {3, 1}, {3, 8}, {7, 0}, {6, 1}, {10, 0}}) {
        clickCell(w, row, column, {RndMax, RndMax});
        save(w, "problem-" + std::to_string(row) + "-" + std::to_string(column));
    }
    w.Command3.click();
    save(w, "graded");
}

} // namespace
