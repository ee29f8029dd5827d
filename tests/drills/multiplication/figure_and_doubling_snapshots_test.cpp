// Pictures of the doubling game and the figure drill in the middle of play, for a person to
// look at.
#include "drills/drill_fixture.h"
#include "drills/multiplication/doubling.h"
#include "drills/multiplication/figure_drill.h"
#include "drills/snapshots.h"

using namespace drilltest;

namespace {

class MultiplicationSnapshots : public drilltest::Snapshots<DrillFixture> {
protected:
    MultiplicationSnapshots() {
        app.registerForm<drills::Form2>("Form2");
        app.registerForm<drills::Form11>("Form11");
    }
};

TEST_F(MultiplicationSnapshots, Doubling) {
    auto& w = open<drills::Form11>("Form11");
    save(w, "opened");
    script({value::DrawFor(9, 9, 1), value::DrawFor(9, 9, 1)});
    w.Command1.click();
    app.advance(42000);
    const char* typed[] = {"18",  "36",  "72", "144", "280", "576", "1152",
                           "576", "288", "",   "72",  "36",  "18"};
    for (int i = 0; i < drills::Form11::Boxes; ++i)
        w.Text1[i].setText(typed[i]);
    save(w, "started");
    w.Command3.click();
    save(w, "graded");
}

TEST_F(MultiplicationSnapshots, FigureDrill) {
    auto& w = open<drills::Form2>("Form2");
    save(w, "opened");
    script({value::DrawFor(7, 9, 1), value::DrawFor(8, 9, 1)});
    w.Command1.click();
    save(w, "addition-asked");
    for (int k = 0; k < 3; ++k) { // three right answers: three pieces have moved
        w.Command2[int(w.ResultNumber)].click();
        if (k < 2) w.Command4.click();
    }
    save(w, "addition-answered");

    w.Option4.click();
    script({value::DrawFor(4, 9, 1), value::DrawFor(3, 9, 1)});
    w.Command4.click();
    w.Command2[5].click(); // wrong: the figure changes
    save(w, "division-wrong");
    w.Command2[4].click();
    save(w, "division-right");

    w.Option3.click();
    script({value::DrawFor(5, 9, 1), value::DrawFor(5, 9, 1), value::DrawFor(4, 5, 1),
            value::DrawFor(4, 4, 1)});
    w.Command4.click();
    for (int k = 0; k < 5; ++k)
        w.Command2[16].click(); // the set of ten ends here
    save(w, "set-ended");
}

} // namespace
