// Pictures of the hundred-cell games mid-play and after grading, for a person to look at.
#include "drills/hundred/hundred_fixture.h"
#include "drills/snapshots.h"

using namespace hundredtest;

namespace {

class HundredSnapshots : public drilltest::Snapshots<HundredFixture> {
protected:
    // A child's typing, part way down the sheet: mostly right, a few wrong, the rest empty.
    static std::string typed(int r, int c, value::Single answer) {
        if (r >= 6) return "";
        if ((r * 10 + c) % 17 == 5) return value::Str(answer + 1);
        return value::Str(answer);
    }
};

TEST_F(HundredSnapshots, SumGrid) {
    auto& w = open<drills::Form7>("Form7");
    save(w, "opened");
    for (auto* operation : {&w.Option1, &w.Option2}) {
        operation->click();
        w.Option6.click();
        w.Command1.click();
        app.advance(42000);
        const bool adds = operation == &w.Option1;
        fill(w, [&](int r, int c) {
            const value::Single a = adds ? w.ColumnNumbers[size_t(c)] + w.RowNumbers[size_t(r)]
                                         : w.ColumnNumbers[size_t(c)] - w.RowNumbers[size_t(r)];
            return typed(r, c, a);
        });
        save(w, adds ? "addition-playing" : "subtraction-playing");
        w.Command3.click();
        save(w, adds ? "addition-graded" : "subtraction-graded");
    }
}

TEST_F(HundredSnapshots, TimesGrid) {
    auto& w = open<drills::Form8>("Form8");
    save(w, "opened");
    script({value::DrawFor(7, 9, 1)});
    w.Command1.click();
    app.advance(17000);
    for (int k = 0; k < 9; ++k) {
        w.Cell(k, 9).setText(k == 5 ? "40" : value::Str(value::Single(7 * (k + 1))));
        if (k < 6) w.Text10[k].setText(value::Str(value::Single(7 * (k + 1))));
    }
    save(w, "staircase-playing");
    w.Command3.click();
    save(w, "staircase-graded");

    // The upper levels come back with the first start of the times table.
    w.Option2.click();
    w.Command1.click();
    w.Option7.click();
    script({value::DrawFor(3, 9, 1), value::DrawFor(6, 9, 1)});
    w.Command1.click();
    app.advance(65000);
    fill(w, [&](int r, int c) {
        if (r == 9 || c == 9) return std::string("");
        return typed(r, c, w.ColumnFactors[size_t(c)] * w.RowFactors[size_t(r)]);
    });
    save(w, "times-playing");
    w.Command3.click();
    save(w, "times-graded");
}

} // namespace
