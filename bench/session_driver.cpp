// A child's session, played inside the real program: this library is preloaded into the
// installed or built `sansu` by session_probe and drives its windows only through what a
// child sees (the splash clicked, each menu entry's button, then in the sheet its start,
// grade and end buttons, found by their captions), twice over every drill. It prints the
// resident memory after the menu, after each round and the peak, then ends the program
// through the menu's "やめる".
#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <vector>

namespace {

// KiB of "VmRSS:" or "VmHWM:" in /proc/self/status.
long statusKiB(const char* field) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kib = -1;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0) kib = std::atol(line + n);
    std::fclose(f);
    return kib;
}

std::vector<QWidget*> shownWindows() {
    std::vector<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) out.push_back(w);
    return out;
}

QAbstractButton* button(QWidget* window, std::initializer_list<const char*> captions) {
    for (const char* c : captions)
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled() && b->text() == QString::fromUtf8(c)) return b;
    return nullptr;
}

bool hasButton(QWidget* window, const char* caption) {
    return button(window, {caption}) != nullptr;
}

// The shown window with a button of this caption.
QWidget* windowWith(const char* caption) {
    for (QWidget* w : shownWindows())
        if (hasButton(w, caption)) return w;
    return nullptr;
}

void click(QWidget* w, QPoint at) {
    QWidget* target = w->childAt(at) ? w->childAt(at) : w;
    const QPointF local = target->mapFrom(w, at);
    const QPointF global = w->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

void fail(const char* what) {
    std::printf("session: %s\n", what);
    std::fflush(stdout);
    QApplication::exit(3);
}

// The session as steps, each run from the program's own event loop a moment after the one
// before (never from a nested loop, where windows closed by deleteLater would stay).
class Session {
public:
    void begin() {
        after(0, [this] { clickSplash(0); });
    }

private:
    void after(int ms, std::function<void()> step) { QTimer::singleShot(ms, qApp, step); }

    void clickSplash(int tries) {
        if ((menu_ = windowWith("きろく"))) return after(300, [this] { atMenu(); });
        if (tries == 100) return fail("the menu never showed");
        const auto shown = shownWindows();
        if (!shown.empty()) click(shown.front(), QPoint(40 + tries * 4 % 400, 40 + tries % 200));
        after(50, [this, tries] { clickSplash(tries + 1); });
    }

    void atMenu() {
        afterMenu_ = statusKiB("VmRSS:");
        // The drills' buttons on the menu, top to bottom.
        for (QAbstractButton* b : menu_->findChildren<QAbstractButton*>())
            if (b->text() == QString::fromUtf8("スタート")) entries_.push_back(b);
        std::sort(entries_.begin(), entries_.end(),
                  [](auto* a, auto* b) { return a->y() < b->y(); });
        open(0);
    }

    void open(size_t k) {
        if (k == 2 * entries_.size()) return finish();
        if (k == entries_.size()) rounds_.push_back(statusKiB("VmRSS:"));
        const auto before = shownWindows();
        entries_[k % entries_.size()]->click();
        after(200, [this, k, before] {
            QWidget* sheet = nullptr;
            for (QWidget* w : shownWindows())
                if (std::find(before.begin(), before.end(), w) == before.end()) sheet = w;
            if (!sheet) return fail("a menu entry opened no window");
            if (auto* start = button(sheet, {"スタート", "かいし"})) start->click();
            after(100, [this, k, sheet] {
                // A grading: the sheets' button, or on the figure drill an answer.
                if (auto* grade = button(sheet, {"さいてん", "1"})) grade->click();
                after(100, [this, k, sheet] {
                    auto* end = button(sheet, {"おわり", "やめる"});
                    if (!end) return fail("a sheet has no end button");
                    end->click();
                    ++sheets_;
                    after(200, [this, k] { open(k + 1); });
                });
            });
        });
    }

    void finish() {
        rounds_.push_back(statusKiB("VmRSS:"));
        malloc_trim(0);
        const long trimmed = statusKiB("VmRSS:");
        std::printf("menu %ld round1 %ld round2 %ld trimmed %ld peak %ld sheets %d\n", afterMenu_,
                    rounds_[0], rounds_[1], trimmed, statusKiB("VmHWM:"), sheets_);
        std::fflush(stdout);
        if (auto* quit = button(menu_, {"やめる"})) quit->click();
    }

    QWidget* menu_ = nullptr;
    std::vector<QAbstractButton*> entries_;
    std::vector<long> rounds_;
    long afterMenu_ = 0;
    int sheets_ = 0;
};

void startSession() {
    static Session session; // lives as long as the program it drives
    session.begin();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startSession)
