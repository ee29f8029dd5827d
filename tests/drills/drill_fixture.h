// What the drill tests share: an application on the virtual clock with the written drills
// and a stand-in menu registered, a learning record beside it (not opened: it keeps nothing
// until a test opens it), scripted draws, and reading a row of labels at once.
#pragma once

#include "drills/written/addition.h"
#include "drills/written/elevator.h"
#include "drills/written/subtraction.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/store/recorder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace drilltest {

// The menu the end button returns to; only its being shown matters here.
class MenuStandIn final : public forms::Form {
public:
    explicit MenuStandIn(forms::Application& app) : Form(app, "Form1") {
        window({.Caption = "メニュー", .ClientWidth = 3000, .ClientHeight = 2000});
    }
};

// A key pressed and let go on whatever has the keyboard, as a child presses it.
inline void press(Qt::Key k) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_TRUE(target);
    QKeyEvent down(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, k, Qt::NoModifier);
    QApplication::sendEvent(target, &up);
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
}

// The smallest and the largest value Rnd can give.
inline constexpr value::Single RndMin = 0.0f;
inline const value::Single RndMax = std::nextafter(1.0f, 0.0f);

class DrillFixture : public testing::Test {
protected:
    DrillFixture() {
        recorder.attachTo(app);
        app.registerForm<MenuStandIn>("Form1");
        app.registerForm<drills::Form4>("Form4");
        app.registerForm<drills::Form5>("Form5");
        app.registerForm<drills::Form6>("Form6");
        app.show("Form1");
    }

    template <class T> T& open(const char* name) {
        app.show(name);
        return app.get<T>(name);
    }

    // The next draws of Rnd, in order; the last one repeats.
    void script(const std::vector<value::Single>& draws) {
        auto source =
            std::make_unique<value::ScriptedSource>(std::initializer_list<value::Single>{});
        for (value::Single v : draws)
            source->push(v);
        app.setRandomSource(std::move(source));
    }

    store::Recorder recorder; // outlives the application's windows
    forms::Application app{forms::ClockMode::Virtual};
};

// n copies of a draw, for scripts.
inline std::vector<value::Single> times(int n, value::Single v) {
    return std::vector<value::Single>(size_t(n), v);
}
inline std::vector<value::Single> join(std::initializer_list<std::vector<value::Single>> parts) {
    std::vector<value::Single> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The captions of labels first to last of an array.
inline std::vector<std::string> captions(forms::ControlArray<forms::Label>& labels, int first,
                                         int last) {
    std::vector<std::string> out;
    for (int i = first; i <= last; ++i)
        out.push_back(labels[i].caption());
    return out;
}

inline std::vector<std::string> repeated(int n, const std::string& s) {
    return std::vector<std::string>(size_t(n), s);
}

} // namespace drilltest
