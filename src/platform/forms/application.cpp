#include "platform/forms/application.h"

#include "learning/results.h"
#include "platform/forms/font_setup.h"
#include "platform/forms/form.h"
#include "platform/forms/print_spooler.h"
#include "platform/forms/widgets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <thread>

static void initAssets() {
    Q_INIT_RESOURCE(assets);
}

namespace forms {

// Sends key presses to a window with KeyPreview before its controls see them.
class KeyPreviewFilter final : public QObject {
public:
    explicit KeyPreviewFilter(Application& app) : app_(app) {}

protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !obj->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(obj);
        // A key event travels up through the parents; take it once, at its first receiver.
        QWidget* focus = QApplication::focusWidget();
        if (focus ? w != focus : w != w->window()) return false;
        Form* form = nullptr;
        for (const std::string& name : app_.loadedForms()) {
            Form* f = app_.form(name);
            if (f && f->window() == w->window()) form = f;
        }
        if (!form || !form->props().KeyPreview) return false;
        int ascii = keyAscii(static_cast<QKeyEvent*>(e));
        if (ascii == 0) return false;
        if (app_.busy()) { // runs after the running handler; the key goes on meanwhile
            const unsigned gen = form->generation();
            app_.dispatch([form, gen, ascii]() mutable {
                if (form->loaded() && form->generation() == gen) form->Form_KeyPress(ascii);
            });
            return false;
        }
        bool swallow = false;
        app_.dispatch([&] {
            form->Form_KeyPress(ascii);
            swallow = ascii == 0;
        });
        return swallow;
    }

private:
    static int keyAscii(const QKeyEvent* k) {
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
            return 9;
        default:
            break;
        }
        const QString t = k->text();
        return t.isEmpty() ? 0 : int(t.at(0).unicode());
    }
    Application& app_;
};

struct Application::Impl {
    QElapsedTimer elapsed;
    PrintSpooler printer;
    // Where results go while no learning record is attached: nowhere.
    struct NoRecord final : learning::ResultSink {
        void add(learning::Result) noexcept override {}
    } noRecord;
    QTimer realTimer;
    std::unique_ptr<KeyPreviewFilter> keys;
    // The running animation, in real mode: when it began and how much time it has asked for.
    bool animating = false;
    qint64 animStart = 0;
    double animTime = 0;
    double nextFrame = 0;
};

void startToolkit(int argc, char** argv) {
    if (QApplication::instance()) return;
    startFontSetup();
    static int fakeArgc = 1;
    static char name[] = "sansu";
    static char* fakeArgv[] = {name, nullptr};
    if (argc == 0 && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept for the life of the process and never destroyed: Qt's own globals are gone by the
    // time static destructors run, and a QApplication destroyed then crashes the exit.
    if (argc == 0)
        new QApplication(fakeArgc, fakeArgv);
    else
        new QApplication(*new int(argc), argv);
    QApplication::setStyle("Fusion");
    QApplication::setQuitOnLastWindowClosed(false);
    initAssets();
    // Tools and tests may measure a text before any window is made: they wait here, so Qt
    // never starts a second set-up beside the running one. The program waits in its first
    // window, after making its widgets.
    if (argc == 0) waitForFontSetup();
}

Application::Application(ClockMode mode)
    : impl_(std::make_unique<Impl>()), mode_(mode),
      random_(std::make_unique<value::MersenneSource>(
          uint64_t(std::chrono::system_clock::now().time_since_epoch().count()))) {
    startToolkit();
    impl_->elapsed.start();
    impl_->realTimer.setSingleShot(true);
    impl_->realTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&impl_->realTimer, &QTimer::timeout, [this] { fireDue(); });
    impl_->keys = std::make_unique<KeyPreviewFilter>(*this);
    qApp->installEventFilter(impl_->keys.get());
}

Application::~Application() {
    qApp->removeEventFilter(impl_->keys.get());
    impl_->realTimer.stop();
    ended_ = true;
    queue_.clear();
    for (auto& [name, f] : forms_)
        if (f) f->destroyWidgets();
    timers_.clear();
    forms_.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---- Windows

void Application::registerForm(std::string name, Factory make) {
    factories_[std::move(name)] = std::move(make);
}

bool Application::hasForm(std::string_view name) const {
    return factories_.count(name) != 0;
}

std::vector<std::string>
Application::unregistered(const std::vector<std::string_view>& names) const {
    std::vector<std::string> missing;
    for (std::string_view n : names)
        if (!hasForm(n)) missing.emplace_back(n);
    return missing;
}

Form* Application::form(std::string_view name) {
    if (auto it = forms_.find(name); it != forms_.end()) return it->second.get();
    auto f = factories_.find(name);
    if (f == factories_.end()) {
        qWarning("no window named %.*s", int(name.size()), name.data());
        return nullptr;
    }
    auto made = f->second(*this);
    if (!made) return nullptr; // its module could not be loaded: said where it failed
    // A window registered under one name but built with another would be found by neither.
    if (made->name() != name)
        throw std::logic_error("window " + made->name() + " registered as " + std::string(name));
    Form* raw = made.get();
    forms_.emplace(std::string(name), std::move(made));
    return raw;
}

bool Application::isLoaded(std::string_view name) const {
    auto it = forms_.find(name);
    return it != forms_.end() && it->second->loaded();
}

std::vector<std::string> Application::loadedForms() const {
    std::vector<std::string> names;
    for (Form* f : loaded_)
        names.push_back(f->name());
    return names;
}

void Application::show(std::string_view name) {
    Form* f = form(name);
    if (!f) return;
    dispatch([f] { f->Show(); });
}

void Application::formLoaded(Form& f) {
    if (std::find(loaded_.begin(), loaded_.end(), &f) == loaded_.end()) loaded_.push_back(&f);
}

void Application::formUnloaded(Form& f) {
    loaded_.erase(std::remove(loaded_.begin(), loaded_.end(), &f), loaded_.end());
    if (loaded_.empty()) {
        // No window left: the program ends.
        ended_ = true;
        queue_.clear();
        if (running_) QCoreApplication::exit(0);
    }
}

void Application::end() {
    if (ended_) return;
    ended_ = true;
    queue_.clear();
    for (Form* f : std::vector<Form*>(loaded_))
        f->Closing();
    for (Form* f : std::vector<Form*>(loaded_))
        f->destroyWidgets();
    loaded_.clear();
    timers_.clear();
    impl_->realTimer.stop();
    if (running_) QCoreApplication::exit(0);
}

namespace {
class FirstPaintProbe final : public QObject {
protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() == QEvent::Paint && obj->isWidgetType() &&
            static_cast<QWidget*>(obj)->isWindow() && !done_) {
            done_ = true;
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        }
        return false;
    }

private:
    bool done_ = false;
};
} // namespace

void Application::quitAfterFirstPaintIfAsked() {
    if (qEnvironmentVariableIsEmpty("SANSU_PROBE_FIRST_PAINT")) return;
    qApp->installEventFilter(new FirstPaintProbe); // lives until the program ends
}

int Application::exec() {
    if (ended_) return 0;
    running_ = true;
    const int code = QApplication::exec();
    running_ = false;
    return code;
}

// ---- One event at a time

void Application::dispatch(std::function<void()> handler) {
    if (ended_) return;
    if (busy_) {
        queue_.push_back(std::move(handler));
        return;
    }
    busy_ = true;
    impl_->animating = false;
    auto run = [this](std::function<void()>& h) {
        try {
            h();
        } catch (const std::exception& e) {
            // A fault in one handler must not take the child's work with it.
            std::fprintf(stderr, "sansu: a handler failed: %s\n", e.what());
        }
    };
    run(handler);
    while (!queue_.empty() && !ended_) {
        auto next = std::move(queue_.front());
        queue_.pop_front();
        impl_->animating = false;
        run(next);
    }
    busy_ = false;
}

// ---- Time

PrintSpooler& Application::printer() {
    return impl_->printer;
}

void Application::attachRecord(learning::ResultSink& results, store::Recorder& recorder) {
    results_ = &results;
    recorder_ = &recorder;
}

learning::ResultSink& Application::results() {
    return results_ ? *results_ : impl_->noRecord;
}

store::Recorder& Application::recorder() {
    if (!recorder_) throw std::logic_error("no learning record is attached");
    return *recorder_;
}

std::string Application::documentsFolder() const {
    if (!documents_.empty()) return documents_;
    // A folder of one's own (a shared classroom computer, the test suite) may be asked for.
    if (const QByteArray dir = qgetenv("SANSU_DOCUMENTS_DIR"); !dir.isEmpty())
        return dir.toStdString();
    return fromQString(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

long long Application::now() const {
    return mode_ == ClockMode::Virtual ? virtualNow_ : impl_->elapsed.elapsed();
}

void Application::timerChanged(Timer& t) {
    const bool active = t.loaded_ && t.enabled_ && t.interval_ > 0;
    auto it = std::find(timers_.begin(), timers_.end(), &t);
    if (active && it == timers_.end()) timers_.push_back(&t);
    if (!active && it != timers_.end()) timers_.erase(it);
    armRealTimer();
}

void Application::timerGone(Timer& t) {
    timers_.erase(std::remove(timers_.begin(), timers_.end(), &t), timers_.end());
    armRealTimer();
}

void Application::armRealTimer() {
    if (mode_ != ClockMode::Real) return;
    if (timers_.empty() || ended_) {
        impl_->realTimer.stop();
        return;
    }
    long long due = timers_.front()->due_;
    for (Timer* t : timers_)
        due = std::min(due, t->due_);
    impl_->realTimer.start(int(std::clamp(due - now(), 0LL, 1LL << 30)));
}

void Application::fireDue() {
    const long long t0 = now();
    for (Timer* t : std::vector<Timer*>(timers_)) {
        if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) continue;
        if (t->due_ > t0) continue;
        const long long due = t->due_;
        t->due_ += t->interval_;
        if (t->due_ <= t0) t->due_ = t0 + t->interval_; // fell behind: no burst of catch-ups
        if (t->tickQueued_) continue; // ticks piling up behind a long handler count once
        t->tickQueued_ = true;
        dispatch([this, t, due] {
            t->tickQueued_ = false;
            runTick(*t, due);
        });
    }
    armRealTimer();
}

void Application::runTick(Timer& t, long long due) {
    if (std::find(timers_.begin(), timers_.end(), &t) == timers_.end() || !t.Tick) return;
    // While the tick runs, a new interval it sets counts from this due time.
    struct InTick {
        Timer& t;
        ~InTick() { t.inTick_ = false; }
    } guard{t};
    t.inTick_ = true;
    t.tickDue_ = due;
    t.Tick();
}

void Application::advance(long long ms) {
    const long long target = virtualNow_ + std::max(0LL, ms);
    while (!ended_) {
        Timer* next = nullptr;
        for (Timer* t : timers_)
            if (t->due_ <= target && (!next || t->due_ < next->due_)) next = t;
        if (!next) break;
        virtualNow_ = std::max(virtualNow_, next->due_);
        const long long due = next->due_;
        next->due_ += next->interval_;
        Timer* t = next;
        dispatch([this, t, due] { runTick(*t, due); });
    }
    virtualNow_ = target;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Application::pace(double ms) {
    paced_ += ms;
    if (mode_ != ClockMode::Real) return;
    Impl& d = *impl_;
    if (!d.animating) {
        d.animating = true;
        d.animStart = d.elapsed.elapsed();
        d.animTime = 0;
        d.nextFrame = 0;
    }
    d.animTime += ms;
    if (d.animTime < d.nextFrame) return;
    // Present a frame: paint what moved and answer the desktop, so the program never looks
    // hung. Clicks and keys that come in now are queued behind this handler.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double hz = screen && screen->refreshRate() > 1 ? screen->refreshRate() : 60.0;
    d.nextFrame = d.animTime + 1000.0 / hz;
    const double ahead = d.animTime - double(d.elapsed.elapsed() - d.animStart);
    if (ahead > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ahead));
}

// ---- Randomness

void Application::setRandomSource(std::unique_ptr<value::RandomSource> source) {
    random_ = std::move(source);
}

value::Single Application::rnd() {
    return random_->next();
}

void Application::randomize() {
    const auto t = uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    random_->reseed(t ^ (++seedCounter_ * 0x9E3779B97F4A7C15ULL));
}

} // namespace forms
