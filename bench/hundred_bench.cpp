// The hundred-cell sheets: a start and a grading of a full sheet, each with the window
// repainted, should fit in one 60 Hz frame (16.7 ms). Grading is measured at its worst: every
// box wrong, so every one gets its correction written in red.
#include "drills/hundred/sum_grid.h"
#include "drills/hundred/times_grid.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

// The application, its two hundred-cell windows open on the virtual clock.
struct Sheets {
    Sheets() {
        forms::startToolkit();
        app.registerForm<drills::Form7>("Form7");
        app.registerForm<drills::Form8>("Form8");
    }
    template <class T> T& open(const char* name) {
        app.show(name);
        QApplication::processEvents();
        return app.get<T>(name);
    }
    forms::Application app{forms::ClockMode::Virtual};
};

void repaint(forms::Form& w) {
    w.window()->repaint();
    QApplication::processEvents();
}

void fillWrong(drills::HundredSheet& w) {
    for (int r = 0; r < drills::HundredSheet::Size; ++r)
        for (int c = 0; c < drills::HundredSheet::Size; ++c)
            w.Cell(r, c).setText("1");
}

// A child's rounds: a start, the sheet filled in (not timed), a grading, each repainted.
void playRounds(benchmark::State& state, drills::HundredSheet& w) {
    for (auto _ : state) {
        w.Command1.click();
        repaint(w);
        state.PauseTiming();
        fillWrong(w);
        repaint(w);
        state.ResumeTiming();
        w.Command3.click();
        repaint(w);
    }
}

void BM_SumGridStart(benchmark::State& state) {
    Sheets s;
    auto& w = s.open<drills::Form7>("Form7");
    w.Option2.click();
    w.Option7.click();
    for (auto _ : state) {
        w.Command1.click();
        repaint(w);
    }
}
BENCHMARK(BM_SumGridStart)->Unit(benchmark::kMillisecond);

void BM_SumGridGradeAllWrong(benchmark::State& state) {
    Sheets s;
    auto& w = s.open<drills::Form7>("Form7");
    w.Option7.click();
    w.Command1.click();
    for (auto _ : state) {
        state.PauseTiming();
        fillWrong(w);
        repaint(w);
        state.ResumeTiming();
        w.Command3.click();
        repaint(w);
    }
}
BENCHMARK(BM_SumGridGradeAllWrong)->Unit(benchmark::kMillisecond);

void BM_SumGridStartAndGrade(benchmark::State& state) {
    Sheets s;
    auto& w = s.open<drills::Form7>("Form7");
    w.Option6.click();
    playRounds(state, w);
}
BENCHMARK(BM_SumGridStartAndGrade)->Unit(benchmark::kMillisecond);

void BM_TimesTableStartAndGrade(benchmark::State& state) {
    Sheets s;
    auto& w = s.open<drills::Form8>("Form8");
    w.Option2.click();
    w.Command1.click(); // the upper levels show again
    w.Option7.click();
    playRounds(state, w);
}
BENCHMARK(BM_TimesTableStartAndGrade)->Unit(benchmark::kMillisecond);

// The staircase: the whole ten-by-ten sheet shown again, 45 boxes written, totals graded.
void BM_StaircaseStartAndGrade(benchmark::State& state) {
    Sheets s;
    auto& w = s.open<drills::Form8>("Form8");
    playRounds(state, w);
}
BENCHMARK(BM_StaircaseStartAndGrade)->Unit(benchmark::kMillisecond);

} // namespace
