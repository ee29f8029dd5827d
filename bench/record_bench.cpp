// The learning record's costs: what recording adds to a grading (the same grading with the
// record open and with it off), the cost of handing one result over, opening the record
// window over 100,000 stored results, its にがて view and practice sheet over 1,000,000
// stored problems, and けす of one child's sheets of a drill among them.
#include "drills/hundred/sum_grid.h"
#include "drills/written/addition.h"
#include "platform/forms/application.h"
#include "platform/store/recorder.h"
#include "recordview/record_window.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <cstdio>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

namespace {

class MenuStandIn final : public forms::Form {
public:
    explicit MenuStandIn(forms::Application& app) : Form(app, "Form1") {
        window({.Caption = "メニュー", .ClientWidth = 3000, .ClientHeight = 2000});
    }
};

// Gradings of one sheet, recorded or not: the addition sheet (15 problems) or a whole
// hundred-cell sheet (100 problems handed to the record with each grading).
template <class Sheet>
void grading(benchmark::State& state, store::StartMode mode, const char* name) {
    QTemporaryDir dir;
    store::Recorder recorder;
    forms::Application app{forms::ClockMode::Virtual};
    recorder.attachTo(app);
    app.registerForm<MenuStandIn>("Form1");
    app.registerForm<Sheet>(name);
    app.recorder().open(dir.path().toStdString(), mode);
    app.show(name);
    auto& sheet = app.get<Sheet>(name);
    sheet.Text11[2].setText("たろう");
    sheet.Command1.click();
    long long graded = 0;
    for (auto _ : state) {
        // Each grading of a new sheet: a sheet graded again hands nothing to the record.
        state.PauseTiming();
        sheet.Command1.click();
        state.ResumeTiming();
        sheet.Command3_Click();
        // The queue holds a bounded number of results while the writer catches up.
        if (++graded % 1000 == 0) {
            state.PauseTiming();
            app.recorder().flush(std::chrono::seconds(60));
            state.ResumeTiming();
        }
    }
    app.recorder().flush(std::chrono::seconds(60));
}

void BM_GradingRecorded(benchmark::State& state) {
    grading<drills::Form4>(state, store::StartMode::Record, "Form4");
}
BENCHMARK(BM_GradingRecorded)->Unit(benchmark::kMicrosecond);

void BM_GradingNotRecorded(benchmark::State& state) {
    grading<drills::Form4>(state, store::StartMode::DoNotRecord, "Form4");
}
BENCHMARK(BM_GradingNotRecorded)->Unit(benchmark::kMicrosecond);

void BM_HundredCellGradingRecorded(benchmark::State& state) {
    grading<drills::Form7>(state, store::StartMode::Record, "Form7");
}
BENCHMARK(BM_HundredCellGradingRecorded)->Unit(benchmark::kMicrosecond);

void BM_HundredCellGradingNotRecorded(benchmark::State& state) {
    grading<drills::Form7>(state, store::StartMode::DoNotRecord, "Form7");
}
BENCHMARK(BM_HundredCellGradingNotRecorded)->Unit(benchmark::kMicrosecond);

void BM_HandOverOneResult(benchmark::State& state) {
    QTemporaryDir dir;
    store::Recorder store;
    store.open(dir.path().toStdString());
    const learning::Result r{.Window = "Form4",
                             .Title = "Hokta  ２年生 の たし算",
                             .Level = "ﾚﾍﾞﾙ２",
                             .Score = 84,
                             .FullScore = 90,
                             .Seconds = 131,
                             .Name = "たろう"};
    for (auto _ : state)
        store.add(r);
    store.flush(std::chrono::seconds(60));
}
BENCHMARK(BM_HandOverOneResult)->Unit(benchmark::kMicrosecond);

// 100,000 results of six children on five drills over a year.
void fillYear(store::Recorder& store) {
    const char* names[] = {"たろう", "はなこ", "じろう", "さくら", "けんた", ""};
    const char* windows[] = {"Form2", "Form4", "Form5", "Form6", "Form11"};
    for (int i = 0; i < 100000; ++i) {
        const int day = i * 365 / 100000;
        char when[32];
        std::snprintf(when, sizeof when, "2026-%02d-%02d %02d:%02d:00", 1 + day / 31 % 12,
                      1 + day % 28, 8 + i % 12, i % 60);
        store.addAt({.Window = windows[i % 5],
                     .Title = std::string("ドリル ") + windows[i % 5],
                     .Level = "ﾚﾍﾞﾙ１",
                     .Score = i % 91,
                     .FullScore = 90,
                     .Seconds = 60 + i % 200,
                     .Name = names[i % 6]},
                    when);
        // The queue holds a bounded number of results while the file is busy.
        if (i % 5000 == 4999) store.flush(std::chrono::seconds(60));
    }
    store.flush(std::chrono::seconds(120));
}

// Opening the record window (choosers, both charts, the latest results) over 100,000 results
// of six children on five drills over a year.
void BM_OpenRecordWindow100k(benchmark::State& state) {
    QTemporaryDir dir;
    store::Recorder recorder;
    forms::Application app{forms::ClockMode::Virtual};
    recorder.attachTo(app);
    app.registerForm<MenuStandIn>("Form1");
    app.registerForm<recordview::frmRecord>("frmRecord");
    app.recorder().open(dir.path().toStdString());
    fillYear(app.recorder());
    app.show("Form1");
    for (auto _ : state) {
        app.show("frmRecord");
        state.PauseTiming();
        app.form("frmRecord")->Unload();
        state.ResumeTiming();
    }
    // A label rather than a counter: every case of a run must share its counters for the
    // table that scripts/bench reads.
    state.SetLabel(std::to_string(app.recorder().count({})) + " results");
}
BENCHMARK(BM_OpenRecordWindow100k)->Unit(benchmark::kMillisecond)->Iterations(10);

// The reads the window makes, one by one, over the same 100,000 results.
void BM_Reads100k(benchmark::State& state) {
    QTemporaryDir dir;
    store::Recorder store;
    store.open(dir.path().toStdString());
    fillYear(store);
    const learning::Filter everyone{},
        one{.Who = learning::Filter::Names::One, .Name = "たろう", .Window = "Form4"};
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0:
            benchmark::DoNotOptimize(store.names());
            break;
        case 1:
            benchmark::DoNotOptimize(store.drills());
            break;
        case 2:
            benchmark::DoNotOptimize(store.latest(everyone, 100));
            break;
        case 3:
            benchmark::DoNotOptimize(store.series(everyone));
            break;
        case 4:
            benchmark::DoNotOptimize(store.series(one));
            break;
        default:
            benchmark::DoNotOptimize(store.count(everyone));
        }
    }
    state.SetLabel(std::array{"names", "drills", "latest 100", "daily means, everyone",
                              "one child, one drill", "count"}[size_t(state.range(0))]);
}
BENCHMARK(BM_Reads100k)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(5);

// 1,000,000 problems: 10,000 sheets of 100 over a year, the 九九 grid and the hundred cells
// of one-digit additions, a few facts missed often. Kind: six children taking turns sheet by
// sheet; worst: たろう's 1,500 sheets all a year old, then his sister's 8,500 since.
enum class Layout { Kind, Worst };
void fillMillionProblems(store::Recorder& store, Layout layout = Layout::Kind) {
    const char* names[] = {"たろう", "はなこ", "じろう", "さくら", "けんた", ""};
    for (int i = 0; i < 10000; ++i) {
        const int day = i * 365 / 10000;
        char when[32];
        std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d:00",
                      layout == Layout::Worst && i < 1500 ? 2025 : 2026, 1 + day / 31 % 12,
                      1 + day % 28, 8 + i % 12, i % 60);
        const bool times = i % 2 == 0;
        const char* name = layout == Layout::Kind ? names[i % 6] : i < 1500 ? "たろう" : "はなこ";
        learning::Result r{.Window = times ? "Form8" : "Form7",
                           .Title = "ひゃくます",
                           .Score = 80,
                           .FullScore = 100,
                           .Seconds = 120,
                           .Name = name};
        for (int k = 0; k < 100; ++k) {
            const int a = 1 + k / 10 % 9, b = 1 + k % 9;
            const bool miss = (a * b + i) % 13 == 0 || (times && a == 7 && b == 8 && i % 3);
            const std::string answer = std::to_string(times ? a * b : a + b);
            r.Problems.push_back(
                {.Key = std::to_string(a) + (times ? "×" : "+") + std::to_string(b),
                 .Typed = miss ? "1" : answer,
                 .Answer = answer,
                 .Mark = miss ? learning::Verdict::Wrong : learning::Verdict::Right});
        }
        store.addAt(std::move(r), when);
        if (i % 500 == 499) store.flush(std::chrono::seconds(120));
    }
    store.flush(std::chrono::seconds(300));
}

// What the にがて view reads over the million problems: every fact of everyone over
// everything, one child's facts of a month, and a fact's last tries.
void BM_WeakFacts1M(benchmark::State& state) {
    static QTemporaryDir dir; // filled once for every case
    static store::Recorder store;
    static const bool filled = [] {
        store.open(dir.path().toStdString());
        fillMillionProblems(store);
        return true;
    }();
    (void)filled;
    const learning::Filter everyone{}, one{.Who = learning::Filter::Names::One, .Name = "たろう"};
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0:
            benchmark::DoNotOptimize(store.facts(everyone, learning::Period::Everything));
            break;
        case 1:
            benchmark::DoNotOptimize(store.facts(one, learning::Period::ThisMonth));
            break;
        case 2:
            benchmark::DoNotOptimize(store.facts(everyone, learning::Period::ThisMonth));
            break;
        default:
            benchmark::DoNotOptimize(
                store.tries(one, learning::Period::Everything, {"7×8"}, {"Form8"}, 10));
        }
    }
    state.SetLabel(std::array{"facts, everyone, everything", "facts, one child, a month",
                              "facts, everyone, a month",
                              "last 10 tries of 7×8"}[size_t(state.range(0))]);
}
BENCHMARK(BM_WeakFacts1M)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(5);
// The にがて view opening (one read of the facts, the table, each drill's most missed with
// their last answers) for one child, and the practice sheet made from it, over 1,000,000
// problems: in the kind layout, and for the child whose rows are old behind his sister's.
void BM_WeakSpots1M(benchmark::State& state) {
    static QTemporaryDir kindDir, worstDir; // each filled once for every case
    const int kind = int(state.range(0));
    const bool worst = kind >= 4;
    static bool filled[2] = {false, false};
    if (!filled[worst]) {
        store::Recorder store;
        store.open((worst ? worstDir : kindDir).path().toStdString());
        fillMillionProblems(store, worst ? Layout::Worst : Layout::Kind);
        filled[worst] = true;
    }
    store::Recorder recorder;
    forms::Application app{forms::ClockMode::Virtual};
    recorder.attachTo(app);
    app.registerForm<MenuStandIn>("Form1");
    app.registerForm<recordview::frmRecord>("frmRecord");
    app.recorder().open((worst ? worstDir : kindDir).path().toStdString());
    app.show("Form1");
    app.show("frmRecord");
    auto& w = app.get<recordview::frmRecord>("frmRecord");
    // 0: the view, 1: the sheet, for one child; 2: the view, 3: the sheet, for everyone;
    // 4, 5: the view and the sheet for the child whose rows are old (the worst layout)
    for (int i = 0; i < w.nameChooser.listCount(); ++i)
        if (w.nameChooser.itemText(i) == (kind == 2 || kind == 3 ? "みんな" : "たろう"))
            w.nameChooser.select(i);
    const bool sheet = kind % 2 == 1;
    if (sheet) w.weakSpotsClicked();
    size_t problems = 0;
    for (auto _ : state) {
        if (sheet) {
            std::optional<forms::Document> doc = w.weakSpots.practiceSheet();
            problems = doc ? doc->Pages.front().Boxes.size() : 0;
        } else {
            w.weakSpotsClicked(); // にがて
            state.PauseTiming();
            w.weakSpotsClicked(); // back to the charts
            state.ResumeTiming();
        }
    }
    state.SetLabel((sheet ? "practice sheet (" + std::to_string(problems) + " problems)"
                          : std::string("にがて view")) +
                   (worst       ? ", the child whose rows are old (worst layout)"
                    : kind >= 2 ? ", everyone"
                                : ", one child"));
}
BENCHMARK(BM_WeakSpots1M)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(5);

// けす of one child's sheets of one drill in a copy of the file of 1,000,000 problems: たろう's
// 750 sheets of the 九九 grid, beside his 750 of the hundred cells and his sister's 8,500 (the
// worst layout). The sheets go, with their problems and their tries in the sums, and the
// memories are made again of that child alone from the answers he has left.
void BM_EraseOneChildsDrill1M(benchmark::State& state) {
    static QTemporaryDir filledDir; // filled once, copied for every erase
    static const bool filled = [] {
        store::Recorder store;
        store.open(filledDir.path().toStdString());
        fillMillionProblems(store, Layout::Worst);
        return true;
    }();
    (void)filled;
    const learning::Filter taro{
        .Who = learning::Filter::Names::One, .Name = "たろう", .Window = "Form8"};
    long long erased = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            QTemporaryDir dir;
            for (const QString tail : {"", "-wal"})
                QFile::copy(QDir(filledDir.path()).filePath(store::FileName + tail),
                            QDir(dir.path()).filePath(store::FileName + tail));
            // The writer waits: the erase runs on the reader's connection, as the window's.
            store::Recorder store;
            store.open(dir.path().toStdString(), store::StartMode::Record, std::chrono::hours(1));
            benchmark::DoNotOptimize(store.count({})); // the file open and in the cache
            state.ResumeTiming();
            erased = store.erase(taro);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(erased) + " sheets erased");
}
BENCHMARK(BM_EraseOneChildsDrill1M)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
