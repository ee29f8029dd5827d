#include "platform/forms/widgets.h"

#include "platform/forms/application.h"
#include "platform/forms/form.h"

#include <QCloseEvent>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QResizeEvent>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

#include <cmath>

namespace forms {

QRect pixelRect(const Box& b) {
    int x = twipsToPixels(b.Left), y = twipsToPixels(b.Top);
    return {x, y, twipsToPixels(b.Left + b.Width) - x, twipsToPixels(b.Top + b.Height) - y};
}

QColor toQColor(Color c) {
    switch (c) {
    case SystemWindow:
        return QColor(0xFF, 0xFF, 0xFF);
    case SystemWindowText:
        return QColor(0, 0, 0);
    case SystemButtonFace:
        return QColor(0xF0, 0xF0, 0xF0);
    case SystemButtonText:
        return QColor(0, 0, 0);
    default:
        break;
    }
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

Color fromQColor(const QColor& c) {
    return Color(c.red()) | (Color(c.green()) << 8) | (Color(c.blue()) << 16);
}

QString toQString(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

std::string fromQString(const QString& s) {
    QByteArray u = s.toUtf8();
    return std::string(u.constData(), size_t(u.size()));
}

QFont toQFont(const Font& f) {
    // fontconfig knows neither Windows name here, and its own fallback for kana is the
    // fixed-pitch IPAGothic, so the proportional IPA faces are named first, by hand.
    static const QStringList gothic = {"IPAPGothic", "IPAexGothic", "Noto Sans CJK JP",
                                       "IPAGothic",  "VL PGothic",  "Takao PGothic"};
    static const QStringList mincho = {"IPAPMincho", "IPAexMincho", "Noto Serif CJK JP",
                                       "IPAMincho",  "IPAPGothic",  "Noto Sans CJK JP"};
    const bool isMincho =
        f.Name.find("明朝") != std::string::npos || f.Name.find("Mincho") != std::string::npos;
    QFont font;
    font.setFamilies(isMincho ? mincho : gothic);
    // Sizes in device-independent pixels (points at 96 per inch), so text fits the boxes
    // the layouts give it whatever the screen's own dots per inch.
    font.setPixelSize(std::max(1, int(std::lround(f.Size * 96.0 / 72.0))));
    font.setBold(f.Bold == Weight::Bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

void setColors(QWidget* w, Color back, Color fore, bool fillBack) {
    QPalette pal = w->palette();
    const QColor b = toQColor(back), f = toQColor(fore);
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        pal.setColor(role, b);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(role, f);
    w->setPalette(pal);
    w->setAutoFillBackground(fillBack);
}

// ---- Label

LabelWidget::LabelWidget(QWidget* parent, std::function<void()> onClick)
    : QLabel(parent), onClick_(std::move(onClick)) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

void LabelWidget::setBordered(bool on) {
    bordered_ = on;
    setContentsMargins(on ? QMargins(2, 1, 2, 1) : QMargins());
}

FittedText fitText(const QString& text, const QFont& font, QSize box) {
    const int slash = int(text.indexOf(u'/'));
    QList<QStringList> ways{{text}};
    if (slash > 0 && slash + 1 < text.size())
        ways << QStringList{text.left(slash + 1), text.mid(slash + 1)};
    // Fonts made from a window's layout are sized in pixels; others in points. Either way
    // no smaller than 5 points (7 pixels at 96 dots an inch).
    const bool pixels = font.pointSizeF() <= 0;
    const double largest = pixels ? font.pixelSize() : font.pointSizeF();
    const double smallest = pixels ? 7.0 : 5.0, step = pixels ? 1.0 : 0.5;
    for (const QStringList& lines : ways) {
        QFont f = font;
        for (double size = largest; size >= smallest; size -= step) {
            if (pixels)
                f.setPixelSize(int(size));
            else
                f.setPointSizeF(size);
            const QFontMetrics fm(f);
            bool fits = fm.height() * int(lines.size()) <= box.height();
            for (const QString& line : lines)
                fits = fits && fm.horizontalAdvance(line) <= box.width();
            if (fits) return {f, lines, true};
        }
    }
    return {font, {text}, false};
}

void LabelWidget::paintEvent(QPaintEvent* e) {
    if (shrinks_ && !autoSize_) {
        // The background is already filled; the text is drawn as large as fits whole.
        QPainter p(this);
        const QRect r = contentsRect().adjusted(1, 0, -1, 0);
        const FittedText fitted = fitText(text(), font(), r.size());
        p.setFont(fitted.Font);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 QPalette::WindowText));
        const QFontMetrics fm(fitted.Font);
        const int lineHeight = fm.height();
        int y = r.top() + std::max(0, (r.height() - lineHeight * int(fitted.Lines.size())) / 2);
        const Qt::Alignment h = alignment() & Qt::AlignHorizontal_Mask;
        for (const QString& line : fitted.Lines) {
            p.drawText(QRect(r.left(), y, r.width(), lineHeight), int(h | Qt::AlignTop), line);
            y += lineHeight;
        }
    } else if (breaksAtBlanks_ && wordWrap() && !autoSize_) {
        // The background is already filled; the text is laid out here, line by line.
        QPainter p(this);
        p.setFont(font());
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 QPalette::WindowText));
        const QRect r = contentsRect();
        const QFontMetrics fm(font());
        const Qt::Alignment h = alignment() & Qt::AlignHorizontal_Mask;
        int y = r.top();
        for (const QString& line : linesBrokenAtBlanks(text(), fm, r.width())) {
            p.drawText(QRect(r.left(), y, r.width(), fm.height()), int(h | Qt::AlignTop), line);
            y += fm.lineSpacing();
        }
    } else {
        QLabel::paintEvent(e);
    }
    if (hasFocus()) {
        // Where the keyboard is: a frame two pixels wide, in the text's colour.
        QPainter p(this);
        p.setPen(QPen(palette().color(QPalette::WindowText), 2, Qt::DotLine));
        p.drawRect(rect().adjusted(2, 2, -3, -3));
    }
    if (!bordered_) return;
    QPainter p(this);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void LabelWidget::setTabStop(bool on) {
    setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
}

void LabelWidget::keyPressEvent(QKeyEvent* e) {
    const int k = e->key();
    if (focusPolicy() != Qt::NoFocus && onClick_ &&
        (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space)) {
        onClick_();
        return;
    }
    QLabel::keyPressEvent(e);
}

void LabelWidget::focusInEvent(QFocusEvent* e) {
    QLabel::focusInEvent(e);
    update();
}

void LabelWidget::focusOutEvent(QFocusEvent* e) {
    QLabel::focusOutEvent(e);
    update();
}

namespace {
bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == QChar(0x3000);
}
} // namespace

QStringList linesBrokenAtBlanks(const QString& text, const QFontMetrics& fm, int width) {
    QStringList lines;
    for (QString paragraph : text.split(u'\n')) {
        if (paragraph.endsWith(u'\r')) paragraph.chop(1);
        QString line;
        const auto endLine = [&] {
            while (!line.isEmpty() && isBlank(line.back()))
                line.chop(1);
            lines << line;
            line.clear();
        };
        for (qsizetype at = 0; at < paragraph.size();) {
            const bool blank = isBlank(paragraph[at]);
            qsizetype end = at;
            while (end < paragraph.size() && isBlank(paragraph[end]) == blank)
                ++end;
            QString run = paragraph.mid(at, end - at);
            at = end;
            if (fm.horizontalAdvance(line + run) <= width) {
                line += run;
                continue;
            }
            if (blank) { // the blanks that do not fit end the line, and vanish
                endLine();
                continue;
            }
            bool onlyBlanks = true;
            for (QChar c : line)
                onlyBlanks = onlyBlanks && isBlank(c);
            if (!onlyBlanks)
                endLine();
            else if (fm.horizontalAdvance(run) <= width)
                line.clear(); // the run fits a line once the indent before it goes
            // A run wider than a whole line is cut, never inside a surrogate pair.
            while (fm.horizontalAdvance(line + run) > width) {
                qsizetype fit = 0;
                for (qsizetype n = 1; n <= run.size(); ++n) {
                    if (n < run.size() && run[n].isLowSurrogate()) continue;
                    if (fm.horizontalAdvance(line + run.left(n)) > width) break;
                    fit = n;
                }
                if (fit == 0) {
                    if (!line.isEmpty()) { // leading blanks leave room for nothing: drop them
                        line.clear();
                        continue;
                    }
                    fit = run[0].isHighSurrogate() ? 2 : 1; // a line holds at least one
                }
                line += run.left(fit);
                run = run.mid(fit);
                endLine();
            }
            line += run;
        }
        lines << line;
    }
    return lines;
}

// ---- Buttons whose caption breaks over lines

namespace {
// The caption's lines across room, the block centred in the widget's height.
void drawBrokenCaption(QPainter& p, const QWidget& w, const QRect& room, const QString& text,
                       Qt::Alignment h, QPalette::ColorRole role) {
    const QFontMetrics fm(w.font());
    const QStringList lines = linesBrokenAtBlanks(text, fm, room.width());
    p.setFont(w.font());
    p.setPen(w.palette().color(w.isEnabled() ? QPalette::Active : QPalette::Disabled, role));
    // Lines one em apart: the layouts' buttons are two lines of their font high, with no room
    // for the font's own leading.
    const int step = w.font().pixelSize() > 0 ? w.font().pixelSize() : fm.lineSpacing();
    const int height = int(lines.size() - 1) * step + fm.height();
    int y = (w.height() - height) / 2;
    for (const QString& line : lines) {
        p.drawText(QRect(room.left(), y, room.width(), fm.height()), int(h | Qt::AlignTop), line);
        y += step;
    }
}
} // namespace

void ButtonWidget::paintEvent(QPaintEvent* e) {
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QRect room = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
    if (fontMetrics().horizontalAdvance(opt.text) <= room.width()) {
        QPushButton::paintEvent(e);
        return;
    }
    const QString caption = opt.text;
    opt.text.clear();
    QStylePainter p(this);
    p.drawControl(QStyle::CE_PushButton, opt);
    drawBrokenCaption(p, *this, room, caption, Qt::AlignHCenter, QPalette::ButtonText);
}

void OptionWidget::paintEvent(QPaintEvent* e) {
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QRect room = style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, this);
    const QRect ring = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, this);
    const bool fits = fontMetrics().horizontalAdvance(opt.text) <= room.width();
    const bool ringFits = ring.top() >= 0 && ring.bottom() < height();
    if (fits && ringFits) {
        QRadioButton::paintEvent(e);
        return;
    }
    const QString caption = opt.text;
    opt.text.clear();
    QStylePainter p(this);
    if (ringFits) {
        p.drawControl(QStyle::CE_RadioButton, opt);
    } else {
        // An option lower than its ring: the ring whole, made smaller to the option's height
        // and centred in it, not clipped; the caption and the focus as usual (the back colour
        // is already filled).
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = style()->subElementRect(QStyle::SE_RadioButtonFocusRect, &opt, this);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
        }
        const int side = std::max(1, std::min(ring.height(), height()));
        const QRect shrunk(ring.left() + (ring.width() - side) / 2, (height() - side) / 2, side,
                           side);
        const qreal dpr = devicePixelRatioF();
        QPixmap face(ring.size() * dpr);
        face.setDevicePixelRatio(dpr);
        face.fill(Qt::transparent);
        {
            QPainter fp(&face);
            QStyleOptionButton whole = opt;
            whole.rect = QRect(QPoint(0, 0), ring.size());
            style()->drawPrimitive(QStyle::PE_IndicatorRadioButton, &whole, &fp, this);
        }
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(shrunk, face);
        if (!fits) {
            drawBrokenCaption(p, *this, room, caption, Qt::AlignLeft, QPalette::WindowText);
            return;
        }
        p.setFont(font());
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 QPalette::WindowText));
        p.drawText(room, int(Qt::AlignLeft | Qt::AlignVCenter), caption);
        return;
    }
    drawBrokenCaption(p, *this, room, caption, Qt::AlignLeft, QPalette::WindowText);
}

void LabelWidget::setCaptionText(const QString& text) {
    setText(text);
    if (!autoSize_) return;
    const QFontMetrics fm(font());
    const int frame = bordered_ ? 4 : 0;
    const int w = fm.horizontalAdvance(text) + frame + (text.isEmpty() ? 4 : 2);
    resize(w, fm.height() + frame);
}

void LabelWidget::mousePressEvent(QMouseEvent* e) {
    tracker_.press();
    e->accept();
}

void LabelWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (tracker_.release(rect().contains(e->position().toPoint())) && onClick_) onClick_();
    e->accept();
}

// ---- Frame

FrameWidget::FrameWidget(QWidget* parent, std::function<void()> onClick)
    : QGroupBox(parent), onClick_(std::move(onClick)) {}

void FrameWidget::mousePressEvent(QMouseEvent* e) {
    tracker_.press();
    e->accept();
}

void FrameWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (tracker_.release(rect().contains(e->position().toPoint())) && onClick_) onClick_();
    e->accept();
}

void FrameWidget::paintEvent(QPaintEvent*) {
    // An etched rectangle with the caption set into its top edge.
    QPainter p(this);
    const QFontMetrics fm(font());
    const QString caption = title();
    const int top = caption.isEmpty() ? 0 : fm.height() / 2;
    QRect r = rect().adjusted(0, top, -1, -1);
    p.setPen(palette().color(QPalette::Window).darker(160));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(QColor(255, 255, 255));
    p.drawRect(r.adjusted(1, 1, 0, 0));
    if (!caption.isEmpty()) {
        const int w = fm.horizontalAdvance(caption) + 4;
        QRect t(6, 0, w, fm.height());
        p.fillRect(t, palette().color(QPalette::Window));
        p.setPen(palette().color(QPalette::WindowText));
        p.setFont(font());
        p.drawText(t, Qt::AlignCenter, caption);
    }
}

// ---- Graphical button

GraphicalButton::GraphicalButton(const QString& caption, QWidget* parent, QColor face)
    : QPushButton(caption, parent), face_(face) {}

void GraphicalButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    const bool sunken = isDown() || isChecked();
    p.fillRect(r, face_);
    // A two-pixel edge: light above and left, dark below and right; swapped while pressed.
    // Each edge is a filled row or column of whole pixels, so the dark shadow is the
    // button's very last row and column at any scale.
    const QColor light(255, 255, 255), mid = face_.darker(150), dark(0x40, 0x40, 0x40);
    const auto edge = [&](const QRect& box, const QColor& topLeft, const QColor& bottomRight) {
        p.fillRect(QRect(box.left(), box.top(), box.width(), 1), topLeft);
        p.fillRect(QRect(box.left(), box.top(), 1, box.height()), topLeft);
        p.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), bottomRight);
        p.fillRect(QRect(box.right(), box.top(), 1, box.height()), bottomRight);
    };
    const QRect outer = r, inner = r.adjusted(1, 1, -1, -1);
    if (sunken) {
        edge(outer, dark, light);
        edge(inner, mid, face_);
    } else {
        edge(outer, light, dark);
        edge(inner, face_, mid);
    }
    QRect room = r.adjusted(3, 2, -3, -2);
    if (sunken) room.translate(1, 1);
    p.setFont(font());
    if (fontMetrics().horizontalAdvance(text()) <= room.width()) {
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 QPalette::ButtonText));
        p.drawText(room, int(Qt::AlignCenter), text());
    } else {
        drawBrokenCaption(p, *this, room, text(), Qt::AlignHCenter, QPalette::ButtonText);
    }
    if (hasFocus()) {
        QPen dots(QColor(0, 0, 0), 1, Qt::DotLine);
        p.setPen(dots);
        p.drawRect(r.adjusted(3, 3, -4, -4));
    }
}

// ---- Line

LineWidget::LineWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineWidget::setEnds(QPointF a, QPointF b, QColor color, int width) {
    a_ = a;
    b_ = b;
    color_ = color;
    width_ = std::max(1, width);
    const int m = width_ + 1;
    QRectF box = QRectF(a, b).normalized();
    setGeometry(QRect(int(std::floor(box.left())) - m, int(std::floor(box.top())) - m,
                      int(std::ceil(box.width())) + 2 * m + 1,
                      int(std::ceil(box.height())) + 2 * m + 1));
    update();
}

void LineWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool straight = a_.x() == b_.x() || a_.y() == b_.y();
    p.setRenderHint(QPainter::Antialiasing, !straight);
    QPen pen(color_, width_, Qt::SolidLine, straight ? Qt::FlatCap : Qt::RoundCap);
    p.setPen(pen);
    const QPointF origin = pos();
    // A one-pixel straight line sits on the pixel row or column it names.
    const QPointF half = (straight && width_ % 2 == 1) ? QPointF(0.5, 0.5) : QPointF(0, 0);
    p.drawLine(a_ - origin + half, b_ - origin + half);
}

// ---- Shape

ShapeWidget::ShapeWidget(QWidget* parent, const ShapeProps& p) : QWidget(parent), props(p) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, props.Shape != ShapeKind::Rectangle);
    QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (props.Shape == ShapeKind::Circle) {
        const double d = std::min(r.width(), r.height());
        r = QRectF(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
    }
    QPainterPath path;
    switch (props.Shape) {
    case ShapeKind::Rectangle:
        path.addRect(r);
        break;
    case ShapeKind::Oval:
    case ShapeKind::Circle:
        path.addEllipse(r);
        break;
    case ShapeKind::RoundedRectangle: {
        const double radius = std::min(r.width(), r.height()) / 4.0;
        path.addRoundedRect(r, radius, radius);
        break;
    }
    }
    if (props.Back == BackStyle::Opaque) p.fillPath(path, toQColor(props.BackColor));
    if (props.FillStyle == Fill::Solid) p.fillPath(path, toQColor(props.FillColor));
    if (props.FillStyle == Fill::CrossHatch)
        p.fillPath(path, QBrush(toQColor(props.FillColor), Qt::CrossPattern));
    if (props.BorderVisible) {
        p.setPen(QPen(toQColor(props.BorderColor), 1));
        p.drawPath(path);
    }
}

// ---- Image

ImageWidget::ImageWidget(QWidget* parent, QPixmap picture, std::function<void()> onClick)
    : QWidget(parent), picture_(std::move(picture)), onClick_(std::move(onClick)) {}

void ImageWidget::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter p(this);
    // Small drawings keep crisp pixels when enlarged; the large background is smoothed.
    const bool small = picture_.width() <= 100 && picture_.height() <= 100;
    p.setRenderHint(QPainter::SmoothPixmapTransform, !small);
    p.drawPixmap(rect(), picture_);
}

void ImageWidget::mousePressEvent(QMouseEvent* e) {
    tracker_.press();
    e->accept();
}

void ImageWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (tracker_.release(rect().contains(e->position().toPoint())) && onClick_) onClick_();
    e->accept();
}

void ImageWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    // A picture raises one Click for a double click, so a child's double click on the menu's
    // sky plays its animation once, not twice in a row.
    e->accept();
}

QPixmap picture(const std::string& name) {
    QPixmap pm;
    const QString key = "forms:" + toQString(name);
    if (QPixmapCache::find(key, &pm)) return pm;
    const QString path = ":/pictures/" + toQString(name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return pm;
    const QByteArray bytes = file.readAll();
    if (bytes.startsWith("\x89PNG")) {
        // The format named, so the reader goes straight to its own PNG decoder.
        pm.loadFromData(bytes, "PNG");
    } else {
        // An XPM is C source: its quoted strings are the picture. Decoded from them directly,
        // not through QImageReader, which loads and asks every image plug-in (GIF, ICO, JPEG
        // and the JPEG library) even when the format is named; the splash's logo is one.
        std::vector<QByteArray> strings;
        for (qsizetype at = bytes.indexOf('"'); at >= 0; at = bytes.indexOf('"', at + 1)) {
            const qsizetype end = bytes.indexOf('"', at + 1);
            if (end < 0) break;
            strings.push_back(bytes.mid(at + 1, end - at - 1));
            at = end;
        }
        std::vector<const char*> lines;
        for (const QByteArray& line : strings)
            lines.push_back(line.constData());
        lines.push_back(nullptr);
        if (!strings.empty()) pm = QPixmap::fromImage(QImage(lines.data()));
    }
    if (!pm.isNull()) QPixmapCache::insert(key, pm);
    return pm;
}

// ---- Drawing layer

DrawingLayer::DrawingLayer(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DrawingLayer::ensureCanvas() {
    const qreal dpr = devicePixelRatioF();
    const QSize want = size() * dpr;
    if (canvas_.size() == want) return;
    QImage next(want, QImage::Format_ARGB32_Premultiplied);
    next.fill(Qt::transparent);
    next.setDevicePixelRatio(dpr);
    if (!canvas_.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, canvas_);
    }
    canvas_ = std::move(next);
}

// The canvas is made on the first point or text: most windows never draw, and a canvas the
// size of the window for each of them would double what their pixels cost.
void DrawingLayer::resizeEvent(QResizeEvent*) {
    if (!canvas_.isNull()) ensureCanvas();
}

void DrawingLayer::clear() {
    if (canvas_.isNull()) return;
    canvas_.fill(Qt::transparent);
    update();
}

void DrawingLayer::point(QPointF at, QColor color) {
    ensureCanvas();
    QPainter p(&canvas_);
    const QRectF dot(std::floor(at.x()), std::floor(at.y()), 1, 1);
    p.fillRect(dot, color);
    update(dot.toAlignedRect());
}

void DrawingLayer::text(QPointF at, const QString& s, const QFont& font, QColor color,
                        int* lineHeight) {
    ensureCanvas();
    QPainter p(&canvas_);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    p.setPen(color);
    const QFontMetrics fm(font);
    p.drawText(at + QPointF(0, fm.ascent()), s);
    *lineHeight = fm.height();
    update();
}

void DrawingLayer::paintEvent(QPaintEvent* e) {
    if (canvas_.isNull()) return;
    QPainter p(this);
    p.drawImage(e->rect(), canvas_,
                QRectF(QPointF(e->rect().topLeft()) * canvas_.devicePixelRatio(),
                       QSizeF(e->rect().size()) * canvas_.devicePixelRatio()));
}

// ---- Window

FormWindow::FormWindow(Form& form) : form_(form) {}

void FormWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Only a sizable window changes size after it is built; a fixed one is set once, before
    // its controls stand.
    if (form_.props().Sizable && form_.loaded()) form_.resized();
}

void FormWindow::closeEvent(QCloseEvent* e) {
    // The close box unloads the window as the program's own Unload does, in its turn.
    e->ignore();
    if (form_.app().ended()) return;
    Form* f = &form_;
    const unsigned gen = f->generation();
    f->app().dispatch([f, gen] {
        if (f->loaded() && f->generation() == gen) f->Unload();
    });
}

} // namespace forms
