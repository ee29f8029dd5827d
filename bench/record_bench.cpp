// The learning record's costs: what recording adds to a grading (the same grading with the
// record open and with it off), the cost of handing one result over, and opening the record
// window over 100,000 stored results.
#include "drills/written/addition.h"
#include "platform/forms/application.h"
#include "platform/record/recorder.h"
#include "record/record_window.h"

#include <QTemporaryDir>

#include <array>
#include <string>
#include <cstdio>

#include <benchmark/benchmark.h>

namespace {

class MenuStandIn final : public forms::Form {
public:
    explicit MenuStandIn(forms::Application& app) : Form(app, "Form1") {
        window({.Caption = "メニュー", .ClientWidth = 3000, .ClientHeight = 2000});
    }
};

// A grading on the addition sheet, recorded or not.
void grading(benchmark::State& state, record::StartMode mode) {
    QTemporaryDir dir;
    forms::Application app{forms::ClockMode::Virtual};
    app.registerForm<MenuStandIn>("Form1");
    app.registerForm<drills::Form4>("Form4");
    app.recorder().open(dir.path().toStdString(), mode);
    app.show("Form4");
    auto& sheet = app.get<drills::Form4>("Form4");
    sheet.Text11[2].setText("たろう");
    sheet.Command1.click();
    for (auto _ : state)
        sheet.Command3_Click();
    app.recorder().flush(std::chrono::seconds(30));
}

void BM_GradingRecorded(benchmark::State& state) {
    grading(state, record::StartMode::Record);
}
BENCHMARK(BM_GradingRecorded)->Unit(benchmark::kMicrosecond);

void BM_GradingNotRecorded(benchmark::State& state) {
    grading(state, record::StartMode::DoNotRecord);
}
BENCHMARK(BM_GradingNotRecorded)->Unit(benchmark::kMicrosecond);

void BM_HandOverOneResult(benchmark::State& state) {
    QTemporaryDir dir;
    record::Recorder store;
    store.open(dir.path().toStdString());
    const record::Result r{.Window = "Form4",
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
void fillYear(record::Recorder& store) {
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
    forms::Application app{forms::ClockMode::Virtual};
    app.registerForm<MenuStandIn>("Form1");
    app.registerForm<records::frmRecord>("frmRecord");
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
    record::Recorder store;
    store.open(dir.path().toStdString());
    fillYear(store);
    const record::Filter everyone{}, one{record::Filter::Names::One, "たろう", "Form4"};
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

} // namespace
