// The application: the windows of the program (made on first use by name), the one event
// dispatch (handlers run one at a time, in order), the clock behind every timer (real in the
// program, virtual in tests), the random generator, and the program's end.
#pragma once

#include "platform/value/value.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

class Form;
class Timer;
class PrintSpooler;
} // namespace forms

namespace learning {
class ResultSink;
}
namespace store {
class Recorder;
}
namespace classroom {
class ClassSync;
}

namespace forms {

enum class ClockMode {
    Real,    // timers follow the wall clock and frames are paced in real time
    Virtual, // time moves only by advance(); animations run instantly
};

struct Version {
    int Major = 1, Minor = 0, Revision = 0;
};

class Application {
public:
    explicit Application(ClockMode mode = ClockMode::Virtual);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The program's windows, each made by its factory the first time it is asked for.
    using Factory = std::function<std::unique_ptr<Form>(Application&)>;
    void registerForm(std::string name, Factory make);
    template <class T> void registerForm(std::string name) {
        registerForm(std::move(name), [](Application& a) { return std::make_unique<T>(a); });
    }
    bool hasForm(std::string_view name) const;
    // The names among these that no window was registered under.
    std::vector<std::string> unregistered(const std::vector<std::string_view>& names) const;
    Form* form(std::string_view name); // nullptr when the program has no such window
    // The window of that name as its class; throws std::logic_error when there is none.
    template <class T> T& get(std::string_view name) {
        Form* f = form(name);
        if (!f) throw std::logic_error("no window named " + std::string(name));
        return dynamic_cast<T&>(*f);
    }
    bool isLoaded(std::string_view name) const;
    std::vector<std::string> loadedForms() const;

    // Shows a window by name from outside any handler (start-up, tools, tests).
    void show(std::string_view name);

    // Runs the event loop until the program ends; returns the exit code.
    int exec();
    // For the start-up probe: with SANSU_PROBE_FIRST_PAINT set, the program quits as soon
    // as its first window has painted.
    void quitAfterFirstPaintIfAsked();
    bool ended() const { return ended_; }
    void end(); // closes every window without events and ends the program

    // Runs a handler now, or after the running one (and those already waiting) ends.
    void dispatch(std::function<void()> handler);
    bool busy() const { return busy_; }

    // Time: milliseconds since the application began, real or virtual.
    long long now() const;
    // Virtual clock only: moves time forward, firing every due timer in order.
    void advance(long long ms);
    // Total animation time asked for through Form::Pace (milliseconds).
    double pacedMilliseconds() const { return paced_; }

    // The one random generator; tests put a scripted source in.
    void setRandomSource(std::unique_ptr<value::RandomSource> source);
    value::Single rnd();
    void randomize();

    const Version& version() const { return version_; }
    const std::string& title() const { return title_; }
    void setTitle(std::string t) { title_ = std::move(t); }

    ClockMode mode() const { return mode_; }

    // Where PrintForm sends its jobs.
    PrintSpooler& printer();

    // The learning record, owned beside the application (by the program, a tool or a test)
    // and attached here for the windows (store::Recorder::attachTo): sheets hand results()
    // one result per grading; the record windows read recorder(). Without one attached,
    // results go nowhere and recorder() throws std::logic_error.
    void attachRecord(learning::ResultSink& results, store::Recorder& recorder);
    learning::ResultSink& results();
    store::Recorder& recorder();
    // The same, or nullptr without one (a window that reads the record only when there is one).
    store::Recorder* recorderIfAny() { return recorder_; }
    // The class server's sync of a pupil's computer, owned beside the application too;
    // nullptr without a class server.
    void attachClassSync(classroom::ClassSync* sync) { sync_ = sync; }
    classroom::ClassSync* classSync() const { return sync_; }

    // Where files made for the user go (a PDF when there is no printer, a CSV of the record):
    // the user's documents folder unless set here or by SANSU_DOCUMENTS_DIR.
    std::string documentsFolder() const;
    void setDocumentsFolder(std::string folder) { documents_ = std::move(folder); }

private:
    friend class Form;
    friend class Timer;
    void formLoaded(Form& f);
    void formUnloaded(Form& f);
    void timerChanged(Timer& t);
    void timerGone(Timer& t);
    void fireDue();
    void runTick(Timer& t, long long due);
    void armRealTimer();
    void pace(double ms);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    ClockMode mode_;
    std::map<std::string, Factory, std::less<>> factories_;
    std::map<std::string, std::unique_ptr<Form>, std::less<>> forms_;
    std::vector<Form*> loaded_;
    std::vector<Timer*> timers_;
    std::deque<std::function<void()>> queue_;
    std::unique_ptr<value::RandomSource> random_;
    Version version_;
    std::string title_ = "２年生の算数";
    std::string documents_;
    learning::ResultSink* results_ = nullptr;
    store::Recorder* recorder_ = nullptr;
    classroom::ClassSync* sync_ = nullptr;
    long long virtualNow_ = 0;
    double paced_ = 0;
    unsigned long long seedCounter_ = 0;
    bool busy_ = false;
    bool ended_ = false;
    bool running_ = false;
};

// Makes the toolkit ready (once per process). The program passes its arguments; tools and
// tests pass none and get the offscreen platform unless a display is asked for.
void startToolkit(int argc = 0, char** argv = nullptr);

} // namespace forms
