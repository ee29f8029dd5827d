/*
 * Drives the running program with seeded random input and checks it after every event.
 * startApplication builds a fresh application on a virtual clock, with Rnd fed from the soak's own
 * generator. fireOne picks one open window and one weighted action: a click, typing, a key, a
 * radio choice, passing time, a close, a show, closing the menu or a paint. run alternates
 * fireOne, event processing, deferred deletion and check, restarts when the program ends, and
 * stops at the first fault. Every draw comes from rng_, so the same seed and event count replay
 * the same run.
 */
#include "soak/soak_driver.h"

#include "drills/common/drill_window.h"
#include "forms/onscreen.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/store/recorder.h"
#include "shell/window_registry.h"
#include "windows/windows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <vector>

namespace soak {

namespace {

// Draws for Rnd from the soak's own seed. Reseeding (Randomize) is ignored on purpose: the
// program seeds from the wall clock, and a run must replay the same way.
class ReplayableSource final : public value::RandomSource {
public:
    explicit ReplayableSource(uint64_t seed) : engine_(seed) {}
    // Keeps the low 32 bits of the draw and shifts away 8, leaving 24 bits (0 to 16777215), then
    // scales by 2^-24. That gives [0, 1) in steps of 2^-24; the top value is 16777215 × 2^-24 ≈
    // 0.99999994. A float holds 24 bits exactly, so the result never rounds up to 1.
    value::Single next() override { return value::Single(uint32_t(engine_()) >> 8) * 0x1p-24f; }
    void reseed(uint64_t) override {}

private:
    std::mt19937_64 engine_;
};

// Texts a child, a cat on the keyboard or a pasted document may put into a box.
std::vector<std::string> typedTexts() {
    std::vector<std::string> t{"25",
                               "0",
                               "7",
                               "100",
                               "81",
                               "１２",
                               "２５",
                               "０",
                               "1e39",
                               "-0",
                               "inf",
                               "-inf",
                               "NaN",
                               "1E+07",
                               "-32769",
                               "32768",
                               "99999999999",
                               "0.5",
                               " 1 2 ",
                               "Ｅ５",
                               "１ｅ３９",
                               "−５",
                               "4.9e-324",
                               "1e-400",
                               "1d308",
                               "+",
                               "-",
                               ".",
                               "e",
                               "1..2",
                               "12abc",
                               "あいう",
                               "😀🐻",
                               "\U0001F468\u200D\U0001F469\u200D\U0001F467",
                               "\x01\x07\x1b\x7f",
                               "\t\r\n",
                               "مرحبا ١٢٣",
                               "\u202E12\u202C",
                               "שלום 45",
                               "e\u0301\u0301\u0301",
                               "\u3000１\u3000"};
    // Ten thousand nines: a number far past any integer or double range.
    t.push_back(std::string(10000, '9'));
    // A 10000-digit mantissa with an exponent of -10000.
    t.push_back(std::string(10000, '1') + "e-10000");
    std::string mixed;
    // i % 3 is 0 for i = 0, 3, …, 2499, so the string holds 834 "x" and 1666 "８". At 3 UTF-8 bytes
    // per "８" that is 5832 bytes.
    for (int i = 0; i < 2500; ++i)
        mixed += i % 3 ? "８" : "x";
    t.push_back(mixed);
    std::string emoji;
    // 2500 four-byte emoji: 10000 bytes.
    for (int i = 0; i < 2500; ++i)
        emoji += "🐻";
    t.push_back(emoji);
    return t;
}

// How each sheet shows a score: the number, then one of these. The grid of 81 counts to 81.
struct ScoreForm {
    std::string_view suffix;
    int highest;
};
// scoreFault takes the first suffix that matches, so order matters. "  てん " must come before " てん
// ": "85  てん " also ends in " てん ". Checked the other way, it would leave "85 " with its space and
// be judged a fault.
constexpr std::array<ScoreForm, 5> ScoreForms{{
    {"てん／100てん", 100},
    {"  ／８１てん ", 81},
    {" てん  ", 100},
    {"  てん ", 100},
    {" てん ", 100},
}};

// Print buttons are kept out of every pick and every click target in fireOne.
bool isPrintButton(const QWidget* w) {
    auto* b = qobject_cast<const QAbstractButton*>(w);
    return b && b->text().contains(QStringLiteral("いんさつ"));
}

bool isTextBox(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

// Any widget that is not a line or text edit yields an empty string, which scoreFault passes.
QString boxText(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* e = qobject_cast<const QTextEdit*>(w)) return e->toPlainText();
    return {};
}

// A text box the soak has typed into holds what was typed, not the program's text.
constexpr const char* TypedInto = "soakTypedInto";
// The caption a label had when the soak first saw it: its layout's or its load's.
constexpr const char* FirstText = "soakFirstText";

// Both events go through sendEvent, so they are handled before this returns, not queued.
void sendKey(QWidget* target, int key, Qt::KeyboardModifiers mods, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &release);
}

// A child's click at a point of a window: whatever stands there in front takes it.
void clickAt(QWidget* window, QPoint at, bool twice) {
    // childAt gives the frontmost child at the point, which may be a widget other than the one
    // aimed at.
    QWidget* target = window->childAt(at);
    if (!target) target = window;
    const QPointF local = target->mapFrom(window, at);
    const QPointF global = window->mapToGlobal(at);
    // The second pass sends a double-click event in place of a press, giving press, release,
    // double-click, release.
    for (int n = 0; n < (twice ? 2 : 1); ++n) {
        const auto kind = n == 1 ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress;
        QMouseEvent press(kind, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    }
}

} // namespace

// The score check: a text ending in a score suffix has a whole number in range before it.
std::string scoreFault(const QString& shown) {
    // The check works on UTF-8 bytes, so the suffix compare is byte-wise.
    const std::string text = shown.toStdString();
    for (const ScoreForm& f : ScoreForms) {
        if (text.size() < f.suffix.size() ||
            text.compare(text.size() - f.suffix.size(), f.suffix.size(), f.suffix) != 0)
            continue;
        const std::string number = text.substr(0, text.size() - f.suffix.size());
        // Only 1 to 4 ASCII digits pass. This keeps stoi from overflowing, and rejects "-3",
        // "1e3", "32767" (five digits) and an empty number.
        const bool digits =
            !number.empty() && number.size() <= 4 &&
            std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
        // Example: "82  ／８１てん " leaves "82" > 81, a fault; "101  てん " leaves 101 > 100.
        if (!digits || std::stoi(number) > f.highest)
            return "score text '" + text + "' is not a whole number from 0 to " +
                   std::to_string(f.highest);
        return {};
    }
    // A text with no score suffix, such as "９０てん、まんてんだよ！", is not a score and passes.
    return {};
}

// rng_ is seeded with the seed, so every later choice, including each restart's Rnd seed, follows
// from it.
SoakDriver::SoakDriver(uint64_t seed) : seed_(seed), rng_(seed) {}

SoakDriver::~SoakDriver() = default;

void SoakDriver::startApplication() {
    // The old application goes first, and its deleteLater'd widgets are flushed before the new one
    // builds any windows.
    app_.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    recorder_ = std::make_unique<store::Recorder>(); // never opened: the soak keeps nothing
    app_ = std::make_unique<forms::Application>(forms::ClockMode::Virtual);
    recorder_->attachTo(*app_);
    shell::registerWindows(*app_);
    // Each fresh start draws one value from rng_, so each start's Rnd stream differs but is still
    // fixed by the seed.
    app_->setRandomSource(std::make_unique<ReplayableSource>(rng_()));
    app_->show(windows::Splash);
}

void SoakDriver::note(std::string event) {
    // Each line carries the event index so the failure report matches the replay count.
    std::string line = "#" + std::to_string(index_) + " " + std::move(event);
    if (trace_) std::fprintf(stderr, "%s\n", line.c_str());
    recent_.push_back(std::move(line));
    // Only the last 40 events are kept.
    if (recent_.size() > 40) recent_.pop_front();
}

void SoakDriver::fireOne() {
    // max(n, 1) keeps the modulo from dividing by zero; n = 0 yields 0.
    const auto below = [this](size_t n) { return size_t(rng_() % std::max<size_t>(n, 1)); };

    std::vector<forms::Form*> open;
    for (const std::string& name : app_->loadedForms())
        if (forms::Form* f = app_->form(name); f && f->window()) open.push_back(f);
    // With nothing on screen there is nothing to act on, so the run restarts.
    if (open.empty()) {
        note("no window open: fresh start");
        startApplication();
        return;
    }
    forms::Form& form = *open[below(open.size())];
    QWidget* window = form.window();
    const std::string where = form.name() + ": ";

    std::vector<QWidget*> shown;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisibleTo(window) && w->isEnabled() && !isPrintButton(w)) shown.push_back(w);
    const auto pickOf = [&](auto keep) -> QWidget* {
        std::vector<QWidget*> some;
        for (QWidget* w : shown)
            if (keep(w)) some.push_back(w);
        return some.empty() ? nullptr : some[below(some.size())];
    };

    // Out of 1000 draws: 300 clicks, 200 typings, 150 keys, 100 choices, 150 time steps, 40
    // closes, 30 shows, 15 menu closes and 15 paints.
    const size_t roll = below(1000);
    if (roll < 300) { // a click, now and then a double click, on any control
        QWidget* w = pickOf([](QWidget*) { return true; });
        if (!w) return;
        const QPoint at = w->mapTo(window, w->rect().center());
        // The widget at the aimed point is checked too, since a print button standing in front
        // would take the click.
        QWidget* hit = window->childAt(at);
        if (hit && isPrintButton(hit)) return;
        // One click in ten is a double click.
        const bool twice = below(10) == 0;
        note(where + (twice ? "double click " : "click ") + onscreen::describe(w));
        clickAt(window, at, twice);
    } else if (roll < 500) { // typing into a box, sometimes over what it holds
        // Built once and kept across calls.
        static const std::vector<std::string> texts = typedTexts();
        QWidget* box = pickOf(isTextBox);
        if (!box) return;
        const std::string& text = texts[below(texts.size())];
        const bool replace = below(2) == 0;
        note(where + (replace ? "replace in " : "type into ") + onscreen::describe(box) + " '" +
             onscreen::brief(QString::fromStdString(text)) + "' (" + std::to_string(text.size()) +
             " bytes)");
        // Marked before typing, so check no longer reads this box as the program's own score text.
        box->setProperty(TypedInto, true);
        box->setFocus();
        // Ctrl+A selects what the box holds, so the text that follows replaces it.
        if (replace) sendKey(box, Qt::Key_A, Qt::ControlModifier, {});
        if (box->isVisible())
            sendKey(box, Qt::Key_unknown, Qt::NoModifier, QString::fromStdString(text));
    } else if (roll < 650) { // Enter, Tab, Escape, Backspace where the focus is
        static constexpr std::array<std::pair<int, const char*>, 6> keys{{
            {Qt::Key_Return, "\r"},
            {Qt::Key_Enter, "\r"},
            {Qt::Key_Tab, "\t"},
            {Qt::Key_Backtab, ""},
            {Qt::Key_Escape, "\x1b"},
            {Qt::Key_Backspace, "\b"},
        }};
        // Backtab goes with Shift held, as a keyboard sends it.
        const auto& [key, text] = keys[below(keys.size())];
        QWidget* target = window->focusWidget();
        // The focused widget takes the key three times in four; otherwise a random text box, and
        // failing both, the window.
        if (!target || below(4) == 0) target = pickOf(isTextBox);
        if (!target) target = window;
        if (isTextBox(target)) target->setProperty(TypedInto, true);
        note(where + "key " + std::to_string(key) + " to " + onscreen::describe(target));
        sendKey(target, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier, text);
    } else if (roll < 750) { // a choice in an option group
        QWidget* option = pickOf([](QWidget* w) { return qobject_cast<QRadioButton*>(w); });
        if (!option) return;
        note(where + "choose " + onscreen::describe(option));
        clickAt(window, option->mapTo(window, option->rect().center()), false);
    } else if (roll < 900) { // time passes; very rarely a whole school day and more
        static constexpr std::array<long long, 8> steps{1, 40, 250, 1000, 1000, 3000, 15000, 60000};
        // One time step in 20000 is 33,000,000 ms, about nine hours and a fifth.
        const long long ms = below(20000) == 0 ? 33'000'000 : steps[below(steps.size())];
        note("advance " + std::to_string(ms) + " ms");
        app_->advance(ms);
    } else if (roll < 940) { // a window closed by its title bar
        note(where + "close");
        window->close();
    } else if (roll < 970) { // a window opened by name, as another window would
        std::vector<std::string_view> names;
        // Only names this application has a form for can be shown.
        for (std::string_view n : windows::All)
            if (app_->hasForm(n)) names.push_back(n);
        const std::string_view name = names[below(names.size())];
        note("show " + std::string(name));
        app_->show(name);
    } else if (roll < 985) { // the menu closed while drills are open
        forms::Form* menu = app_->form(windows::Menu);
        if (!menu || !menu->window()) return;
        note("close the menu");
        menu->window()->close();
    } else { // painted, as the screen would: long texts and odd scripts go through painting
        note(where + "paint");
        (void)window->grab();
    }
}

std::string SoakDriver::check() {
    // A program that has ended is not checked; run restarts it after this returns.
    if (app_->ended()) return {};
    std::string fault;
    const auto fail = [&](const std::string& where, const std::string& what) {
        // Only the first fault is kept, so the report names one.
        if (fault.empty()) fault = where + ": " + what;
    };
    const auto names = app_->loadedForms();
    if (names.empty()) fail("program", "running with no window loaded");
    for (const std::string& name : names) {
        forms::Form* f = app_->form(name);
        if (!f || !f->window()) {
            fail(name, "loaded without a window");
            continue;
        }
        if (auto* drill = dynamic_cast<drills::DrillWindow*>(f);
            drill && drill->ElapsedSeconds < 0) // 16 bits: passing 32767 would wrap below 0
            fail(name, "ElapsedSeconds is " + std::to_string(drill->ElapsedSeconds));
        for (QWidget* w : f->window()->findChildren<QWidget*>()) {
            // Score text is checked in every label, visible or not.
            if (auto* label = qobject_cast<QLabel*>(w)) {
                const QString text = label->text();
                if (std::string s = scoreFault(text); !s.empty()) fail(name, s);
                // Captions as laid out are judged by the pictures of each window; what the
                // program writes while it runs (scores, times, numbers, marks) must fit.
                const QVariant first = label->property(FirstText);
                // The first text seen is recorded and never judged for fit. A label is only fitted
                // once the program has changed its text and it is visible.
                if (!first.isValid()) {
                    label->setProperty(FirstText, text);
                } else if (first.toString() != text && label->isVisibleTo(f->window())) {
                    if (std::string s = onscreen::textFault(label); !s.empty()) fail(name, s);
                }
            } else if (isTextBox(w) && !w->property(TypedInto).toBool()) {
                if (std::string s = scoreFault(boxText(w)); !s.empty()) fail(name, s);
            }
        }
    }
    return fault;
}

Outcome SoakDriver::run(long long events, long long progressEvery, double minutes) {
    Outcome out;
    const auto t0 = std::chrono::steady_clock::now();
    const auto limit = std::chrono::duration<double, std::ratio<60>>(minutes);
    startApplication();
    for (index_ = 0; index_ < events; ++index_) {
        fireOne();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // check runs before the restart so that a fault is seen in the application that caused it.
        std::string fault = check();
        if (app_->ended()) {
            note("the program ended: fresh start");
            ++restarts_;
            startApplication();
        }
        if (!fault.empty()) {
            std::ostringstream s;
            s << "soak fault after event " << index_ << " with seed " << seed_ << ": " << fault
              << "\nreplay: soak --seed " << seed_ << " --events " << index_ + 1
              << "\nthe last events:\n";
            for (const std::string& e : recent_)
                s << "  " << e << "\n";
            out.failed = true;
            out.failure = s.str();
            // Counted here because break skips the loop's own increment; out.events then includes
            // the failing event.
            ++index_;
            break;
        }
        if (progressEvery > 0 && (index_ + 1) % progressEvery == 0)
            std::fprintf(stderr, "soak: %lld events, %lld fresh starts\n", index_ + 1, restarts_);
        // The clock is read only every 1000 events.
        if (minutes > 0 && (index_ + 1) % 1000 == 0 &&
            std::chrono::steady_clock::now() - t0 > limit) {
            ++index_;
            break;
        }
    }
    out.events = index_;
    out.restarts = restarts_;
    // The application is destroyed and its pending deletions flushed before returning, as at a
    // restart.
    app_.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return out;
}

} // namespace soak
