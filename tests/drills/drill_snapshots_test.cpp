// Pictures of the written drills after a start and after a grading, for a person to look at.
#include "drills/drill_fixture.h"
#include "drills/snapshots.h"

using namespace drilltest;

namespace {

class DrillSnapshots : public drilltest::Snapshots<DrillFixture> {
protected:
    // A child's typing: mostly right, one wrong, one left empty.
    static std::string typed(int k, value::Single answer) {
        if (k == 3) return std::to_string(int(answer) + 1);
        if (k == 7) return "";
        return value::Str(answer);
    }
};

TEST_F(DrillSnapshots, WrittenSheets) {
    for (const char* name : {"Form4", "Form5"}) {
        auto& w = open<drills::WrittenSheet>(name);
        w.Option6.click();
        w.Command1.click();
        app.advance(3000);
        save(w, "started");
        const bool adds = std::string(name) == "Form4";
        for (int k = 0; k < 15; ++k) {
            const value::Single answer =
                adds ? w.TopNumber[k] + w.BottomNumber[k] : w.TopNumber[k] - w.BottomNumber[k];
            w.Text1[k].setText(typed(k, answer));
        }
        w.Command3.click();
        save(w, "graded");
    }
}

TEST_F(DrillSnapshots, Elevator) {
    auto& w = open<drills::Form6>("Form6");
    for (auto* operation : {&w.Option1, &w.Option2}) {
        operation->click();
        w.Option6.click();
        w.Command1.click();
        app.advance(12000);
        const bool adds = operation == &w.Option1;
        save(w, adds ? "addition-started" : "subtraction-started");
        for (int i = 0; i < 12; ++i) {
            const int column = i < 6 ? 0 : 7, s = i % 6;
            const value::Single step = w.StepNumber[column];
            const value::Single answer = adds ? step * value::Single(s + 2)
                                              : w.StartNumber[column] - step * value::Single(s + 1);
            w.Text1[i].setText(typed(i, answer));
        }
        w.Command3.click();
        save(w, adds ? "addition-graded" : "subtraction-graded");
    }
}

} // namespace
