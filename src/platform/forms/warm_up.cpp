#include "platform/forms/warm_up.h"

#include "platform/forms/types.h"
#include "platform/forms/widgets.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>

namespace forms {

void warmUp() {
    // Both faces in both weights: fontconfig's match, the font files and the common glyphs.
    QImage scratch(256, 64, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&scratch);
        p.setRenderHint(QPainter::TextAntialiasing);
        const QString sample =
            QStringLiteral("0123456789０１２３４５６７８９＋－てんタイムあいうアイウ");
        for (const Font& f : {Gothic(12), Gothic(12, Bold), Mincho(12), Mincho(12, Bold)}) {
            p.setFont(toQFont(f));
            p.drawText(0, 40, sample);
        }
    }
    // The embedded pictures, decoded into the pixmap cache the windows read from.
    for (const QString& name : QDir(QStringLiteral(":/pictures")).entryList(QDir::Files))
        picture(name.toStdString());
    // The first of each kind of control loads its style and text machinery.
    QWidget host;
    host.resize(200, 100);
    // In the windows' face: the default font would load a fallback face for the Japanese
    // texts that no window uses, and keep its file in memory.
    host.setFont(toQFont(Gothic(9)));
    new QLineEdit(QStringLiteral("12"), &host);
    new QTextEdit(QStringLiteral("12"), &host);
    new QRadioButton(QStringLiteral("あ"), &host);
    new QPushButton(QStringLiteral("スタート"), &host);
    host.render(&scratch);
}

namespace {
class AfterFirstPaint final : public QObject {
protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() == QEvent::Paint && obj->isWidgetType() &&
            static_cast<QWidget*>(obj)->isWindow()) {
            qApp->removeEventFilter(this);
            // A moment after the splash is on the screen, well before a child's first click.
            QTimer::singleShot(100, qApp, [] { warmUp(); });
            deleteLater();
        }
        return false;
    }
};
} // namespace

void warmUpAfterFirstPaint() {
    qApp->installEventFilter(new AfterFirstPaint);
}

} // namespace forms
