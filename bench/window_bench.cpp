// The windows on the real clock, offscreen: how long each menu entry takes from its click to
// its window painted (the first time in a fresh process, and again after the window closed),
// the peak memory with every window open against a minimal Qt program, and the gaps between
// frames of the menu's animation. Prints table rows: | measure | result | goal | met |
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/forms/warm_up.h"
#include "platform/store/recorder.h"
#include "shell/menu.h"
#include "shell/window_registry.h"
#include "windows/windows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr double Frame = 1000.0 / 60; // one 60 Hz frame, in milliseconds

// Paint events of every widget, with the window they belong to and their times.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(const QElapsedTimer& clock) : clock_(clock) {
        qApp->installEventFilter(this);
    }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    struct Paint {
        QWidget* window;
        double ms; // on the clock
    };
    std::vector<Paint> paints;
    // The times of one window's paints since a moment.
    std::vector<double> of(QWidget* window, double since) const {
        std::vector<double> t;
        for (const Paint& p : paints)
            if (p.window == window && p.ms >= since) t.push_back(p.ms);
        return t;
    }

protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() == QEvent::Paint && obj->isWidgetType())
            paints.push_back(
                {static_cast<QWidget*>(obj)->window(), double(clock_.nsecsElapsed()) / 1e6});
        return false;
    }

private:
    const QElapsedTimer& clock_;
};

// Runs the event loop until the window has painted and stayed quiet for a while; returns the
// time of its last paint, or -1 when it never painted.
double settle(PaintWatch& watch, QWidget* window, const QElapsedTimer& clock, double since) {
    const double start = double(clock.nsecsElapsed()) / 1e6;
    double quietSince = start;
    size_t seen = 0;
    for (;;) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        const double now = double(clock.nsecsElapsed()) / 1e6;
        const std::vector<double> t = watch.of(window, since);
        if (t.size() != seen) seen = t.size(), quietSince = now;
        if (seen > 0 && now - quietSince > 150) return t.back();
        if (now - start > 5000) return -1;
    }
}

struct Opening {
    std::string name;
    double ms = -1;
};

// Clicks menu entry i and measures until the window it opens has painted.
Opening openEntry(forms::Application& app, shell::Form1& menu, int i, PaintWatch& watch,
                  const QElapsedTimer& clock) {
    const auto before = app.loadedForms();
    const double t0 = double(clock.nsecsElapsed()) / 1e6;
    menu.Command1[i].click();
    Opening o;
    for (const std::string& n : app.loadedForms())
        if (std::find(before.begin(), before.end(), n) == before.end()) o.name = n;
    if (o.name.empty()) return o;
    const double painted = settle(watch, app.form(o.name)->window(), clock, t0);
    o.ms = painted < 0 ? -1 : painted - t0;
    return o;
}

struct Program {
    store::Recorder recorder; // beside the application, as the program has it
    forms::Application app{forms::ClockMode::Real};
    QElapsedTimer clock;
    PaintWatch watch{clock};
    shell::Form1* menu = nullptr;
    Program() {
        clock.start();
        recorder.attachTo(app);
        shell::registerWindows(app);
        app.show(windows::Menu);
        menu = &app.get<shell::Form1>(windows::Menu);
        settle(watch, menu->window(), clock, 0);
    }
};

// Spawns this program (or another) with arguments; returns its exit status, its standard
// output.
struct Child {
    int status = -1;
    std::string out;
};
Child spawn(const std::vector<std::string>& args) {
    int pipeFd[2];
    if (pipe(pipeFd) != 0) return {};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, pipeFd[1], 1);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&fa, pipeFd[0]);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    Child c;
    const int spawned = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(pipeFd[1]);
    if (spawned != 0) {
        close(pipeFd[0]);
        return c;
    }
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFd[0], buffer, sizeof buffer)) > 0)
        c.out.append(buffer, size_t(n));
    close(pipeFd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    c.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return c;
}

double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void row(const std::string& measure, const std::string& result, const std::string& goal, bool met) {
    std::printf("| %s | %s | %s | %s |\n", measure.c_str(), result.c_str(), goal.c_str(),
                met ? "yes" : "NO");
}

std::string ms(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f ms", v);
    return b;
}

// The process's peak resident memory so far, in KiB.
long peakKiB() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
    std::fclose(f);
    return kib;
}

// Child: opens entry i first thing after the menu has painted and prints "name ms".
int openFirst(int i) {
    Program p;
    // As the program does while its splash waits for the child's click.
    forms::warmUp();
    const Opening o = openEntry(p.app, *p.menu, i, p.watch, p.clock);
    std::printf("%s %.3f\n", o.name.c_str(), o.ms);
    p.app.end();
    return 0;
}

// Child: "きろく" pressed for the first time in a process, over a record of a few results:
// the record window's module and the store's are loaded on the way. Prints milliseconds.
int recordFirst() {
    Program p;
    char folder[] = "/tmp/sansu-record-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    p.app.recorder().open(folder);
    for (int i = 0; i < 20; ++i)
        p.app.recorder().add(
            {.Window = "Form4", .Title = "たしざん", .Score = 5 * i, .Name = "たろう"});
    p.app.recorder().flush(std::chrono::seconds(5));
    const double t0 = double(p.clock.nsecsElapsed()) / 1e6;
    p.menu->Command4.click();
    forms::Form* record = p.app.form(windows::Record);
    const double painted = record ? settle(p.watch, record->window(), p.clock, t0) : -1;
    std::printf("%.3f\n", painted < 0 ? -1 : painted - t0);
    p.app.end();
    std::system((std::string("rm -rf ") + folder).c_str());
    return painted < 0;
}

// Child: every window the program has, open at once and painted.
int allOpen() {
    Program p;
    for (std::string_view n : windows::All)
        if (p.app.hasForm(n) && n != windows::Splash) {
            p.app.show(n);
            settle(p.watch, p.app.form(n)->window(), p.clock, 0);
        }
    p.app.show(windows::Splash);
    settle(p.watch, p.app.form(windows::Splash)->window(), p.clock, 0);
    std::printf("%ld\n", peakKiB());
    p.app.end();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", getenv("QT_QPA_PLATFORM") ? getenv("QT_QPA_PLATFORM") : "offscreen",
           1);
    const std::string self = argv[0];
    const std::string mode = argc > 1 ? argv[1] : "";
    forms::startToolkit();
    if (mode == "--open-first" && argc > 2) return openFirst(std::atoi(argv[2]));
    if (mode == "--all-open") return allOpen();
    if (mode == "--record-first") return recordFirst();
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    // Which entries open a window, from the menu itself.
    std::vector<int> entries;
    {
        Program p;
        for (auto& [index, button] : p.menu->Command1)
            entries.push_back(index);
        p.app.end();
    }

    // The first opening in a fresh process, each entry in its own processes.
    struct Result {
        std::string name;
        std::vector<double> first, again;
    };
    std::vector<Result> results;
    for (int i : entries) {
        Result r;
        for (int n = 0; n < runs; ++n) {
            const Child c = spawn({self, "--open-first", std::to_string(i)});
            char name[64] = {};
            double v = -1;
            if (c.status == 0 && std::sscanf(c.out.c_str(), "%63s %lf", name, &v) == 2 && v >= 0) {
                r.name = name;
                r.first.push_back(v);
            }
        }
        if (!r.name.empty()) results.push_back(r);
    }
    // Again in one process: each window closed, then opened from the menu once more.
    {
        Program p;
        for (int i : entries) {
            Opening o = openEntry(p.app, *p.menu, i, p.watch, p.clock);
            if (o.name.empty()) continue;
            auto it = std::find_if(results.begin(), results.end(),
                                   [&](const Result& r) { return r.name == o.name; });
            for (int n = 0; n < runs && it != results.end(); ++n) {
                p.app.form(o.name)->Unload();
                QApplication::processEvents();
                o = openEntry(p.app, *p.menu, i, p.watch, p.clock);
                if (o.ms >= 0) it->again.push_back(o.ms);
            }
        }

        // The menu's animation on the real clock. A frame can be presented whenever the
        // animation lets the event loop run; a heartbeat timer marks each such moment, so the
        // longest gap between beats is the longest the window could not repaint or answer.
        // (Paints alone would not do: while the scene holds still nothing needs painting.)
        std::vector<double> beats;
        QTimer heartbeat;
        heartbeat.setTimerType(Qt::PreciseTimer);
        QObject::connect(&heartbeat, &QTimer::timeout,
                         [&] { beats.push_back(double(p.clock.nsecsElapsed()) / 1e6); });
        heartbeat.start(1);
        const double t0 = double(p.clock.nsecsElapsed()) / 1e6;
        beats.push_back(t0);
        p.menu->Image1.click();
        const double t1 = double(p.clock.nsecsElapsed()) / 1e6;
        beats.push_back(t1);
        heartbeat.stop();
        double worst = 0;
        int over = 0;
        for (size_t k = 1; k < beats.size(); ++k) {
            worst = std::max(worst, beats[k] - beats[k - 1]);
            over += beats[k] - beats[k - 1] > 50;
        }
        size_t painted = 0;
        for (double t : p.watch.of(p.menu->window(), t0))
            painted += t <= t1;
        row("menu animation: longest gap between frames (" + ms(t1 - t0) + ", " +
                std::to_string(over) + " gaps over 50 ms, " + std::to_string(painted) +
                " widget paints)",
            ms(worst), "≤ 50 ms", worst <= 50);
        p.app.end();
    }
    for (const Result& r : results) {
        const double f = median(r.first), a = median(r.again);
        row("open " + r.name + " from the menu, first in a process", ms(f), "≤ 16.7 ms",
            f <= Frame);
        row("open " + r.name + " from the menu, again", ms(a), "≤ 16.7 ms", a <= Frame);
    }

    // "きろく" the first time in a process, its modules loaded on the way.
    {
        std::vector<double> first;
        for (int n = 0; n < runs; ++n) {
            const Child c = spawn({self, "--record-first"});
            if (c.status == 0) first.push_back(std::atof(c.out.c_str()));
        }
        const double f = median(first);
        row("open the record window (\"きろく\") first in a process, its modules loaded on the way",
            ms(f), "< 300 ms", f >= 0 && f < 300);
    }

    // Peak memory with every window open, against the minimal Qt program.
    std::vector<double> ours, minimal;
    for (int n = 0; n < 3; ++n) {
        // Each process reports its own peak: a spawned child's rusage would also count the
        // memory of this process, which it shares until it starts its program.
        const Child w = spawn({self, "--all-open"});
        setenv("SANSU_PROBE_FIRST_PAINT", "1", 1);
        setenv("SANSU_PROBE_PEAK_MEMORY", "1", 1);
        const Child m = spawn({MINIMAL_EXE});
        unsetenv("SANSU_PROBE_FIRST_PAINT");
        unsetenv("SANSU_PROBE_PEAK_MEMORY");
        if (w.status == 0) ours.push_back(std::atof(w.out.c_str()));
        if (m.status == 0) minimal.push_back(std::atof(m.out.c_str()));
    }
    const double o = median(ours), m = median(minimal);
    char result[96];
    std::snprintf(result, sizeof result, "%.1f MiB / %.1f MiB = %.2f×", o / 1024, m / 1024, o / m);
    row("peak memory, every window open / minimal Qt program", result, "≤ 1.5×", o / m <= 1.5);
    return 0;
}
