// A minimal Qt Widgets program: one label and one button; quits once its window has painted.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstdio>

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
    const int code = app.exec();
    // For the memory benchmark: the peak resident memory, in KiB, as the workbook reports it.
    if (!qEnvironmentVariableIsEmpty("SANSU_PROBE_PEAK_MEMORY")) {
        QFile status("/proc/self/status");
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("VmHWM:"))
                    std::printf("%s\n", line.mid(6).trimmed().split(' ').first().constData());
    }
    return code;
}
