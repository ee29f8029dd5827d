// ふくしゅう's costs on the event thread: choosing a session's problems over a child's memories
// of all 243 facts (the 九九, the sums and the differences), and one answer in the window, from
// Enter to the next problem shown and repainted, with the child's memory moved and the answer
// kept for the record. Each should stay far inside one 60 Hz frame: the first under 1 ms, the
// answer's own bookkeeping under 1 ms beside its repaint. The window's opening, repainted, too.
#include "drills/review/review_window.h"
#include "learning/review.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/store/recorder.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

namespace review = learning::review;

// A child who has met every fact: some missed, some slow, most fast, over the last weeks.
std::vector<learning::FactMemory> everyFact(double today) {
    std::vector<learning::FactMemory> out;
    int i = 0;
    for (review::Set s : {review::Set::TimesTable, review::Set::Sums, review::Set::Differences})
        for (const std::string& key : review::factsOf(s)) {
            learning::FactMemory m{.Key = key};
            const learning::fsrs::Rating r = i % 7 == 0   ? learning::fsrs::Rating::Again
                                             : i % 3 == 0 ? learning::fsrs::Rating::Hard
                                                          : learning::fsrs::Rating::Good;
            review::remember(m, learning::fsrs::Rating::Good, today - 30 + i % 11);
            review::remember(m, r, today - i % 9);
            out.push_back(m);
            ++i;
        }
    return out;
}

void BM_PlanOverAChildsFacts(benchmark::State& state) {
    const double today = 20500.4;
    const std::vector<learning::FactMemory> memories = everyFact(today);
    for (auto _ : state)
        benchmark::DoNotOptimize(review::plan(review::Set::TimesTable, memories, today,
                                              {.Problems = review::MostProblems}));
}
BENCHMARK(BM_PlanOverAChildsFacts)->Unit(benchmark::kMicrosecond);

// The menu's stand-in: a window left open, so closing ふくしゅう does not end the program.
struct Menu final : forms::Form {
    explicit Menu(forms::Application& app) : Form(app, "Form1") {
        window({.Caption = "menu", .ClientWidth = 1500, .ClientHeight = 1500});
    }
};

struct Window {
    Window() {
        forms::startToolkit();
        recorder.attachTo(app);
        app.registerForm<Menu>("Form1");
        app.registerForm<drills::frmReview>("frmReview");
        app.show("Form1");
    }
    store::Recorder recorder; // not opened: results go to its queue, as at a program's start
    forms::Application app{forms::ClockMode::Virtual};
};

void BM_OpenTheWindow(benchmark::State& state) {
    Window w;
    for (auto _ : state) {
        w.app.show("frmReview");
        auto& f = w.app.get<drills::frmReview>("frmReview");
        f.window()->repaint();
        QApplication::processEvents();
        state.PauseTiming();
        f.Unload();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTheWindow)->Unit(benchmark::kMillisecond);

// Enter on a right answer, and the next problem shown; the session begun again when it ends
// (not timed). With the repaint, or only what the answer itself costs the event thread.
void answers(benchmark::State& state, bool repaint) {
    Window w;
    w.app.show("frmReview");
    auto& f = w.app.get<drills::frmReview>("frmReview");
    f.nameBox.setText("たろう");
    f.countChooser.setListIndex(6); // 40
    for (auto _ : state) {
        if (!f.inSession()) {
            state.PauseTiming();
            f.startButton.click();
            state.ResumeTiming();
        }
        f.answerBox.setText(review::rightAnswerOf(f.session()->current()));
        w.app.advance(1000);
        f.enterPressed();
        w.app.advance(drills::frmReview::RightShownMs);
        if (repaint) {
            f.window()->repaint();
            QApplication::processEvents();
        }
    }
}

void BM_AnAnswer(benchmark::State& state) {
    answers(state, true);
}
BENCHMARK(BM_AnAnswer)->Unit(benchmark::kMicrosecond);

void BM_AnAnswersBookkeeping(benchmark::State& state) {
    answers(state, false);
}
BENCHMARK(BM_AnAnswersBookkeeping)->Unit(benchmark::kMicrosecond);

} // namespace
