// Pictures of the 九九 sheet in each exercise after a start and after a grading, for a person
// to look at.
#include "drills/drill_fixture.h"
#include "drills/multiplication/times_table.h"
#include "drills/snapshots.h"

using namespace drilltest;
using drills::Form3;

namespace {

class TimesTableSnapshots : public drilltest::Snapshots<DrillFixture> {
protected:
    TimesTableSnapshots() { app.registerForm<Form3>("Form3"); }
};

TEST_F(TimesTableSnapshots, EachExercise) {
    struct Exercise {
        const char* Stage;
        forms::OptionButton Form3::*Choice;
        forms::OptionButton Form3::*Level;
        int Turns; // pages turned after the start
    };
    const Exercise exercises[] = {{"table-last-page", &Form3::Option1, &Form3::Option5, 4},
                                  {"mixed", &Form3::Option1, &Form3::Option6, 0},
                                  {"missing", &Form3::Option2, &Form3::Option5, 0}};
    auto& w = open<Form3>("Form3");
    save(w, "opened");
    for (const Exercise& e : exercises) {
        (w.*e.Choice).click();
        (w.*e.Level).click();
        w.Command1.click();
        for (int t = 0; t < e.Turns; ++t)
            w.Command4.click();
        app.advance(7000);
        save(w, std::string(e.Stage) + "-started");
        // A child's typing: mostly right, one wrong, one left empty, one in full width.
        for (int i = 0; i < Form3::Items; ++i) {
            const bool missing = w.Text1[i].left() < w.Label2[i].left();
            const int answer = int(missing ? w.YellowNumber[i] / w.GreenNumber[i]
                                           : w.GreenNumber[i] * w.YellowNumber[i]);
            std::string text = std::to_string(answer);
            if (i == 3) text = std::to_string(answer + 1);
            if (i == 12) text = "";
            if (i == 16) text = answer == 8 ? "８" : "９";
            w.Text1[i].setText(text);
        }
        w.Command3.click();
        save(w, std::string(e.Stage) + "-graded");
    }
}

} // namespace
