// The learning record's costs: what recording adds to a grading (the same grading with the
// record open and with it off), the cost of handing one result over, and opening the record
// window over 100,000 stored results.
#include "drills/written/addition.h"
#include "platform/forms/application.h"
#include "platform/record/recorder.h"
#include "record/record_window.h"

#include <QTemporaryDir>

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

// Opening the record window (choosers, both charts, the latest results) over 100,000 results
// of six children on five drills over a year.
void BM_OpenRecordWindow100k(benchmark::State& state) {
    QTemporaryDir dir;
    forms::Application app{forms::ClockMode::Virtual};
    app.registerForm<MenuStandIn>("Form1");
    app.registerForm<records::frmRecord>("frmRecord");
    app.recorder().open(dir.path().toStdString());
    const char* names[] = {"たろう", "はなこ", "じろう", "さくら", "けんた", ""};
    const char* windows[] = {"Form2", "Form4", "Form5", "Form6", "Form11"};
    for (int i = 0; i < 100000; ++i) {
        const int day = i * 365 / 100000;
        char when[32];
        std::snprintf(when, sizeof when, "2026-%02d-%02d %02d:%02d:00", 1 + day / 31 % 12,
                      1 + day % 28, 8 + i % 12, i % 60);
        app.recorder().addAt({.Window = windows[i % 5],
                              .Title = std::string("ドリル ") + windows[i % 5],
                              .Level = "ﾚﾍﾞﾙ１",
                              .Score = i % 91,
                              .FullScore = 90,
                              .Seconds = 60 + i % 200,
                              .Name = names[i % 6]},
                             when);
        // The queue holds a bounded number of results while the file is busy.
        if (i % 5000 == 4999) app.recorder().flush(std::chrono::seconds(60));
    }
    app.recorder().flush(std::chrono::seconds(120));
    app.show("Form1");
    for (auto _ : state) {
        app.show("frmRecord");
        state.PauseTiming();
        app.form("frmRecord")->Unload();
        state.ResumeTiming();
    }
    state.counters["results"] = double(app.recorder().count({}));
}
BENCHMARK(BM_OpenRecordWindow100k)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
