// The figure drill's set of ten is recorded with the time the child spent on it: from its own
// "かいし", or, for a set begun without one (answers after the last set ended, before any
// "かいし", after the sheet was closed and opened again), from its first answer.
#include "store/record_fixture.h"

using namespace recordtest;
using drills::Form2;

namespace {

constexpr auto Settle = std::chrono::seconds(5);

class FigureDrillTime : public RecordFixture {
protected:
    // n answers, two seconds apart, the first two seconds from now.
    void answer(Form2& w, int n) {
        for (int i = 0; i < n; ++i) {
            app.advance(2000);
            w.Command2[3].click();
        }
    }
    int lastSeconds() {
        EXPECT_TRUE(store().flush(Settle));
        const std::vector<learning::Entry> rows = store().all({});
        return rows.empty() ? -1 : rows.back().Of.Seconds;
    }
};

TEST_F(FigureDrillTime, ASetIsTimedFromItsOwnStartOrElseFromItsFirstAnswer) {
    openRecord();
    auto& w = open<Form2>("Form2");

    app.advance(50000); // before any かいし: from the first answer, 9 gaps of 2 s
    answer(w, Form2::AnswersPerSet);
    EXPECT_EQ(lastSeconds(), 18);

    app.advance(100000); // after that set ended, with no かいし of its own
    answer(w, Form2::AnswersPerSet);
    EXPECT_EQ(lastSeconds(), 18);

    w.Command1.click(); // its own かいし: from the start, 10 answers of 2 s
    answer(w, Form2::AnswersPerSet);
    EXPECT_EQ(lastSeconds(), 20);

    w.Command1.click(); // begun, closed for a while, opened again: from the first answer since
    answer(w, 3);
    w.Command3.click();
    app.advance(100000);
    open<Form2>("Form2");
    answer(w, Form2::AnswersPerSet - 3);
    EXPECT_EQ(lastSeconds(), 12);
}

} // namespace
