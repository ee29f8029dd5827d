// What the hundred-cell tests share: both games registered, reading a row or a column of the
// grid, filling the grid, and pressing keys in a box.
#pragma once

#include "drills/drill_fixture.h"
#include "drills/hundred/sum_grid.h"
#include "drills/hundred/times_grid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <functional>

namespace hundredtest {

class HundredFixture : public drilltest::DrillFixture {
protected:
    HundredFixture() {
        app.registerForm<drills::Form7>("Form7");
        app.registerForm<drills::Form8>("Form8");
    }

    // Every box of the grid given a text by its row and column.
    static void fill(drills::HundredSheet& w,
                     const std::function<std::string(int row, int column)>& text) {
        for (int r = 0; r < drills::HundredSheet::Size; ++r)
            for (int c = 0; c < drills::HundredSheet::Size; ++c)
                w.Cell(r, c).setText(text(r, c));
    }

    // The box holding the keyboard focus after a key pressed in the given one.
    static QWidget* afterKey(forms::TextBox& box, Qt::Key key) {
        box.setFocus();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Tab ? "\t" : "\r");
        QApplication::sendEvent(box.widget(), &press);
        return box.form().window()->focusWidget();
    }
};

// Numbers shown in labels first to last of an array.
inline std::vector<int> numbers(forms::ControlArray<forms::Label>& labels, int first, int last) {
    std::vector<int> out;
    for (int i = first; i <= last; ++i)
        out.push_back(std::stoi(labels[i].caption()));
    return out;
}

} // namespace hundredtest
