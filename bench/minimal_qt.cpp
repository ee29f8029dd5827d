// A minimal Qt Widgets program: one label and one button; quits once its window has painted.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace {
class FirstPaint final : public QObject {
protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() == QEvent::Paint && obj->isWidgetType() &&
            static_cast<QWidget*>(obj)->isWindow()) {
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        }
        return false;
    }
};
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    FirstPaint probe;
    app.installEventFilter(&probe);
    QWidget window;
    window.resize(492, 283);
    QLabel label("２年生の算数", &window);
    label.move(20, 20);
    QPushButton button("スタート", &window);
    button.move(20, 60);
    window.show();
    return app.exec();
}
