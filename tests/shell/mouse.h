// A child's mouse click at a point of a window: pressed and released on whatever widget
// stands there, so labels, pictures and frames in front take the click as they would.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QWidget>

namespace shell_test {

// The widget a click at this point of the window lands on.
inline QWidget* widgetAt(QWidget* window, QPoint at) {
    QWidget* w = window->childAt(at);
    return w ? w : window;
}

inline void clickAt(QWidget* window, QPoint at) {
    QWidget* target = widgetAt(window, at);
    const QPointF local = target->mapFrom(window, at);
    const QPointF global = window->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

// The centre of a widget, in the coordinates of its window.
inline QPoint centreOf(const QWidget* w) {
    return w->mapTo(w->window(), w->rect().center());
}

} // namespace shell_test
