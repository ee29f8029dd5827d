// The one-day clock on the real clock: the clock window runs a whole day (1440 ticks of 83 ms)
// offscreen, and the probe reports how long it really took against 1440 × 83 ms = 119.52 s,
// how far the ticks strayed from their schedule, how often the hands were repainted and how
// much processor time the day cost. Takes about two minutes:
//   QT_QPA_PLATFORM=offscreen build-bench/bench/day_clock_probe
#include "drills/clock/clock.h"
#include "platform/forms/application.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int DayTicks = 1440;
constexpr double TickMs = 83.0;
constexpr double IdealDayMs = DayTicks * TickMs; // 119 520 ms
constexpr double FirstTickMs = 1000.0;           // the interval the timer has at load

// Counts the paints of the given widgets.
class PaintCounter final : public QObject {
public:
    std::vector<QWidget*> Watched;
    long long Paints = 0;

protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() == QEvent::Paint &&
            std::find(Watched.begin(), Watched.end(), obj) != Watched.end())
            ++Paints;
        return false;
    }
};

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main() {
    forms::startToolkit();
    forms::Application app{forms::ClockMode::Real};
    app.registerForm<drills::Form9>("Form9");
    app.show("Form9");
    auto& w = app.get<drills::Form9>("Form9");

    // Let the window paint once before the day begins.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    PaintCounter paints;
    paints.Watched = {w.Line2[0].widget(), w.Line2[12].widget()};
    qApp->installEventFilter(&paints);

    std::vector<double> tickAt; // milliseconds after the press
    tickAt.reserve(DayTicks + 16);
    const double cpu0 = cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    w.Command4.click();
    value::Single seen = w.DayMinutes;
    // A day that never ends is given up after four minutes.
    while (w.Timer1.enabled() && clock.elapsed() < 240000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (w.DayMinutes != seen) {
            seen = w.DayMinutes;
            tickAt.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
    }
    const double pressToEnd = double(clock.nsecsElapsed()) / 1e6;
    const double cpu = cpuSeconds() - cpu0;
    qApp->removeEventFilter(&paints);

    const int ticks = int(tickAt.size());
    std::printf("ticks: %d (expected %d), day ended: %s, hour position %d\n", ticks, DayTicks,
                w.Timer1.enabled() ? "no" : "yes", int(w.DayHourPosition));
    if (ticks < 2) return 1;

    // The first tick comes after the load interval (1000 ms); the other 1439 are 83 ms apart.
    // A day at this pace is the mean tick interval times 1440.
    const double span = tickAt.back() - tickAt.front();
    const double meanTick = span / (ticks - 1);
    const double dayAtPace = meanTick * DayTicks;
    const double error = (dayAtPace - IdealDayMs) / IdealDayMs * 100;
    double worstLate = 0, worstEarly = 0;
    for (int i = 0; i < ticks; ++i) {
        const double late = tickAt[size_t(i)] - (tickAt.front() + i * TickMs);
        worstLate = std::max(worstLate, late);
        worstEarly = std::min(worstEarly, late);
    }
    const double idealPressToEnd = FirstTickMs + (DayTicks - 1) * TickMs;

    std::printf("first tick after the press: %.1f ms (ideal %.0f)\n", tickAt.front(), FirstTickMs);
    std::printf("mean tick interval: %.3f ms (ideal %.0f)\n", meanTick, TickMs);
    std::printf("day length at that pace (1440 ticks): %.3f s, ideal %.2f s, error %+.3f %%\n",
                dayAtPace / 1000, IdealDayMs / 1000, error);
    std::printf("press to end: %.3f s, ideal %.3f s, error %+.3f %%\n", pressToEnd / 1000,
                idealPressToEnd / 1000, (pressToEnd - idealPressToEnd) / idealPressToEnd * 100);
    std::printf("ticks against their schedule: at most %.2f ms late, %.2f ms early\n", worstLate,
                -worstEarly);
    std::printf("minute hand paints: %lld for %d ticks\n", paints.Paints, ticks);
    std::printf("processor time: %.2f s, %.2f %% of the day\n", cpu,
                cpu / (pressToEnd / 1000) * 100);
    std::printf("within 1 %%: %s\n", std::fabs(error) <= 1.0 ? "yes" : "no");
    return 0;
}
