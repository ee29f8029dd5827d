// The random-input soak: opens the program's windows and fires seeded random events at them
// through their real widgets, found by walking each window's widget tree, so a window added to
// the program is covered without a line here. After every event it checks what must always
// hold (see SoakDriver::check). The same seed and event count replay the same run.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <random>
#include <string>

class QString;

namespace forms {
class Application;
}
namespace store {
class Recorder;
}

namespace soak {

struct Outcome {
    long long events = 0;   // events fired
    long long restarts = 0; // fresh applications after the program ended
    bool failed = false;
    std::string failure; // what broke, the seed, the replay command and the last events
};

// The checks on what a window shows, each empty when all is well or else saying what is wrong.
// A text ending in a score suffix ("  てん ", "てん／100てん", "  ／８１てん " …) must have a
// whole number from 0 to the sheet's highest score before it.
std::string scoreFault(const QString& shown);

class SoakDriver {
public:
    explicit SoakDriver(uint64_t seed);
    ~SoakDriver();
    SoakDriver(const SoakDriver&) = delete;
    SoakDriver& operator=(const SoakDriver&) = delete;

    // Fires up to `events` events; stops at the first broken invariant, or after `minutes`
    // when that is above 0. `progressEvery` > 0 prints a line to stderr that often.
    Outcome run(long long events, long long progressEvery = 0, double minutes = 0);
    // Prints every event to stderr as it is fired: the whole list that replays a run.
    void traceEvents() { trace_ = true; }

private:
    void startApplication();
    void fireOne();
    std::string check();
    void note(std::string event);

    uint64_t seed_;
    std::mt19937_64 rng_;
    std::unique_ptr<store::Recorder> recorder_; // beside the application, outliving it
    std::unique_ptr<forms::Application> app_;
    std::deque<std::string> recent_; // the last events, for the failure report
    long long index_ = 0;
    long long restarts_ = 0;
    bool trace_ = false;
};

} // namespace soak
