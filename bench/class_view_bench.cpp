// The teacher's class view over a board-size class server (ten thousand pupils, ten million
// problems: bench/class_view_data.sql makes one): the table of one class, the class view's
// opening, what the class and one pupil get wrong, and the record window's にがて view over
// the class. The teacher's CONNINFO comes from SANSU_BENCH_CLASS_SERVER; without it the
// benchmark says so and measures nothing. Each figure is the median of a few runs, warm.
#include "platform/classroom/class_server.h"
#include "platform/forms/application.h"
#include "platform/forms/module.h"
#include "platform/store/recorder.h"
#include "platform/store/store.h"
#include "recordview/class_window.h"
#include "recordview/record_window.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class MenuStandIn final : public forms::Form {
public:
    explicit MenuStandIn(forms::Application& app) : Form(app, "Form1") {
        window({.Caption = "メニュー", .ClientWidth = 3000, .ClientHeight = 2000});
    }
};

double medianMs(int runs, const std::function<void()>& what) {
    std::vector<double> ms;
    what(); // warm
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        what();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

void row(const std::string& measure, double ms, double goalMs) {
    std::printf("| class view: %s | %.1f ms | < %.0f ms | %s |\n", measure.c_str(), ms, goalMs,
                ms < goalMs ? "yes" : "NO");
}

} // namespace

int main() {
    const char* conninfo = std::getenv("SANSU_BENCH_CLASS_SERVER");
    if (!conninfo || !*conninfo) {
        std::printf("SANSU_BENCH_CLASS_SERVER is not set: no class server to measure "
                    "(bench/class_view_data.sql makes one)\n");
        return 0;
    }
    forms::startToolkit();
    store::Recorder recorder; // never opened: the views read the class
    forms::Application app(forms::ClockMode::Virtual);
    recorder.attachTo(app);
    app.registerForm<MenuStandIn>("Form1");
    app.registerForm<recordview::frmRecord>("frmRecord");
    app.registerForm<recordview::frmClass>("frmClass");
    app.show("Form1"); // so that unloading the measured windows does not end the program
    std::string error;
    auto make = reinterpret_cast<classroom::MakeClassReader>(forms::moduleFunction(
        classroom::ClassroomModule, classroom::MakeClassReaderFunction, &error));
    if (!make) {
        std::printf("no class reader: %s\n", error.c_str());
        return 1;
    }
    std::unique_ptr<classroom::ClassReader> reader(make(conninfo));
    if (!reader->connect(&error)) {
        std::printf("%s\n", error.c_str());
        return 1;
    }
    const std::vector<std::string> accounts = reader->names();
    if (accounts.empty()) {
        std::printf("the class has no results\n");
        return 1;
    }
    const learning::Filter one{.Who = learning::Filter::Names::One, .Name = accounts.front()};
    constexpr int Runs = 9;

    row("board() of a class of " + std::to_string(accounts.size()),
        medianMs(Runs, [&] { reader->board(); }), 500);
    auto& view = app.get<recordview::frmClass>("frmClass");
    view.ReadFrom(*reader);
    row("frmClass opens",
        medianMs(Runs,
                 [&] {
                     if (view.loaded()) view.Unload();
                     app.show("frmClass");
                 }),
        500);
    row("facts() of the class, everything",
        medianMs(Runs, [&] { reader->facts({}, learning::Period::Everything); }), 500);
    row("facts() of a pupil, this month",
        medianMs(Runs, [&] { reader->facts(one, learning::Period::ThisMonth); }), 500);
    auto& record = app.get<recordview::frmRecord>("frmRecord");
    row("frmRecord over a pupil opens",
        medianMs(Runs,
                 [&] {
                     if (record.loaded()) record.Unload();
                     record.readClass(*reader, accounts.front(), false);
                     app.show("frmRecord");
                 }),
        500);
    row("frmRecord's にがて over the class opens",
        medianMs(Runs,
                 [&] {
                     if (record.loaded()) record.Unload();
                     record.readClass(*reader, {}, true);
                     app.show("frmRecord");
                 }),
        1000);
    app.end();
    return 0;
}
