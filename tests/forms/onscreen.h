// Whether a window shows what it holds: each control's text whole in its own box, measured
// with the control's font and laid out as the control paints it, and each control inside the
// window's client area. Used by the pictures of every window (drills/snapshots.h) and by the
// random-input soak, which judges the texts the program writes while it runs.
#pragma once

#include "platform/forms/widgets.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace onscreen {

// Rounding between measuring and painting.
inline constexpr int Slack = 1;

// The first characters of a text on one line, to name a control in a message.
inline std::string brief(const QString& s) {
    QString one = s.left(16);
    one.replace(u'\n', u' ');
    return one.toStdString() + (s.size() > 16 ? "…" : "");
}

inline QString textOf(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* e = qobject_cast<const QTextEdit*>(w)) return e->toPlainText();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    return {};
}

// The kind of control a widget stands for, as the windows' layouts name them.
inline std::string kind(const QWidget* w) {
    if (dynamic_cast<const forms::LabelWidget*>(w)) return "Label";
    if (dynamic_cast<const forms::ButtonWidget*>(w) ||
        dynamic_cast<const forms::GraphicalButton*>(w))
        return "Button";
    if (dynamic_cast<const forms::OptionWidget*>(w)) return "Option";
    if (dynamic_cast<const forms::FrameWidget*>(w)) return "Frame";
    if (dynamic_cast<const forms::ShapeWidget*>(w)) return "Shape";
    if (dynamic_cast<const forms::ImageWidget*>(w)) return "Image";
    if (dynamic_cast<const forms::LineWidget*>(w)) return "Line";
    return w->metaObject()->className();
}

// A control as a person would point at it: its kind, its text and where it stands.
inline std::string describe(const QWidget* w) {
    std::string d = kind(w);
    if (const QString t = textOf(w); !t.isEmpty()) d += " '" + brief(t) + "'";
    const QRect g = w->geometry();
    return d + " at " + std::to_string(g.x()) + "," + std::to_string(g.y());
}

namespace detail {

inline std::string px(int w, int h) {
    return std::to_string(w) + "x" + std::to_string(h);
}

// A text as its control paints it: `Lines` lines `Step` apart, the first line's box at `Top`,
// the widest `Widest` across, in `Font`, shown only within `Room` (across: the room the lines
// are laid out in; down: the rows the paint is clipped to).
struct Painted {
    QString Text;
    QFont Font;
    int Lines = 1;
    int Step = 0;
    int Top = 0;
    int Widest = 0;
    QRect Room;
};

// The rows a text's ink takes, counted from the top of its line's box, found by drawing it as
// the screen does, at the screen's scale: the glyphs' own strokes, not the font's whole line
// (kana, kanji and digits leave the room under the baseline empty, and a dakuten may stand a
// pixel above the line). Pixels less than half covered do not count: losing them cuts no
// stroke. Empty for a text without ink. Kept, as the soak asks again after every event.
inline std::optional<std::pair<int, int>> inkRows(const QString& text, const QFont& font,
                                                  qreal scale) {
    static QHash<QString, std::optional<std::pair<int, int>>> known;
    const QString key = font.key() + u'|' + QString::number(scale) + u'|' + text;
    if (auto it = known.constFind(key); it != known.constEnd()) return *it;
    const QFontMetrics fm(font);
    const int pad = fm.height(); // room for strokes beyond the line's box on every side
    std::optional<std::pair<int, int>> rows;
    constexpr qsizetype Piece = 200; // a long text is drawn in pieces of an image's width
    for (qsizetype at = 0; at < text.size();) {
        qsizetype n = std::min(Piece, text.size() - at);
        if (at + n < text.size() && text[at + n - 1].isHighSurrogate()) --n;
        const QString piece = text.mid(at, n);
        at += n;
        const QSize size(fm.horizontalAdvance(piece) + 2 * pad, 3 * pad);
        QImage image(size * scale, QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(QRect(pad, pad, size.width() - 2 * pad, pad),
                             int(Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip), piece);
        }
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            if (!std::any_of(line, line + image.width(), [](QRgb c) { return qGray(c) < 128; }))
                continue;
            const int row = int(std::floor(y / scale)) - pad;
            rows = rows ? std::pair(std::min(rows->first, row), std::max(rows->second, row))
                        : std::pair(row, row);
        }
    }
    if (known.size() > 4096) known.clear();
    known.insert(key, rows);
    return rows;
}

// What a person sees cut: a line wider than its room, or ink above or below the rows that
// show. The text's tallest strokes are taken to stand on the first line and on the last.
inline std::string judge(const QWidget* w, const Painted& p) {
    QString flat = p.Text;
    flat.replace(u'\n', u' ').replace(u'\r', u' ').replace(u'\t', u' ');
    const auto ink = inkRows(flat, p.Font, w->devicePixelRatioF());
    const int inkTop = ink ? p.Top + ink->first : 0;
    const int inkBottom = ink ? p.Top + (p.Lines - 1) * p.Step + ink->second : 0;
    const bool tooWide = p.Widest > p.Room.width() + Slack;
    const bool cut = ink && (inkTop < p.Room.top() - Slack || inkBottom > p.Room.bottom() + Slack);
    if (!tooWide && !cut) return {};
    return describe(w) + ": '" + brief(p.Text) + "' needs " + std::to_string(p.Widest) +
           " px across, has " + std::to_string(p.Room.width()) + "; its ink stands on rows " +
           std::to_string(inkTop) + " to " + std::to_string(inkBottom) + " in " +
           std::to_string(p.Lines) + " line(s), rows " + std::to_string(p.Room.top()) + " to " +
           std::to_string(p.Room.bottom()) + " show";
}

// Lines broken at blanks (a run wider than a line broken where it must), as the runtime's
// labels and narrow buttons break them.
inline Painted brokenAtBlanks(const QString& text, const QFont& font, int width) {
    const QFontMetrics fm(font);
    const QStringList lines = forms::linesBrokenAtBlanks(text, fm, width);
    Painted p{.Text = text, .Font = font, .Lines = int(lines.size())};
    for (const QString& line : lines)
        p.Widest = std::max(p.Widest, fm.horizontalAdvance(line));
    return p;
}

inline std::string labelFault(const QLabel* label) {
    const QString text = label->text();
    if (text.isEmpty()) return {};
    const QRect box = label->contentsRect();
    const QFontMetrics fm(label->font());
    const auto* own = dynamic_cast<const forms::LabelWidget*>(label);
    const bool autoSized = own && own->autoSized();
    if (own && own->shrinks() && !autoSized) {
        // As large as fits whole, maybe over two lines, centred in the box's height.
        const QRect room = box.adjusted(1, 0, -1, 0);
        const forms::FittedText fitted = forms::fitText(text, label->font(), room.size());
        const QFontMetrics small(fitted.Font);
        Painted p{.Text = text,
                  .Font = fitted.Font,
                  .Lines = int(fitted.Lines.size()),
                  .Step = small.height(),
                  .Room = room};
        p.Top = room.top() + std::max(0, (room.height() - p.Step * p.Lines) / 2);
        for (const QString& line : fitted.Lines)
            p.Widest = std::max(p.Widest, small.horizontalAdvance(line));
        return judge(label, p);
    }
    if (own && own->breaksAtBlanks() && label->wordWrap() && !autoSized) {
        Painted p = brokenAtBlanks(text, label->font(), box.width());
        p.Step = fm.lineSpacing();
        p.Top = box.top();
        p.Room = box;
        return judge(label, p);
    }
    // Qt's own layout, wrapped wherever the script allows when the label wraps, placed in the
    // box as the label's alignment says.
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect need = fm.boundingRect(QRect(0, 0, box.width(), 1 << 20), flags, text);
    Painted p{.Text = text,
              .Font = label->font(),
              .Lines =
                  1 + std::max(0, qRound(double(need.height() - fm.height()) / fm.lineSpacing())),
              .Step = fm.lineSpacing(),
              .Top = box.top(),
              .Widest = need.width(),
              .Room = box};
    const Qt::Alignment down = label->alignment() & Qt::AlignVertical_Mask;
    if (down & Qt::AlignBottom)
        p.Top = box.bottom() + 1 - need.height();
    else if (down & Qt::AlignVCenter)
        p.Top = box.top() + (box.height() - need.height()) / 2;
    return judge(label, p);
}

// A caption on one line, centred in the room beside the button's face, where it fits across;
// else broken at blanks over lines one em apart, the block centred in the button's height.
inline std::string captionFault(const QAbstractButton* b, QRect room) {
    const QString text = b->text();
    if (text.isEmpty()) return {};
    const QFontMetrics fm(b->font());
    if (fm.horizontalAdvance(text) <= room.width()) {
        const Painted p{.Text = text,
                        .Font = b->font(),
                        .Top = room.top() + (room.height() - fm.height()) / 2,
                        .Widest = fm.horizontalAdvance(text),
                        .Room = room};
        return judge(b, p);
    }
    Painted p = brokenAtBlanks(text, b->font(), room.width());
    p.Step = b->font().pixelSize() > 0 ? b->font().pixelSize() : fm.lineSpacing();
    p.Top = (b->height() - ((p.Lines - 1) * p.Step + fm.height())) / 2;
    p.Room = QRect(room.left(), 0, room.width(), b->height());
    return judge(b, p);
}

inline std::string buttonFault(const QAbstractButton* b) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    if (dynamic_cast<const forms::GraphicalButton*>(b))
        return captionFault(b, b->rect().adjusted(3, 2, -3, -2)); // inside its two-pixel edge
    if (qobject_cast<const QRadioButton*>(b))
        return captionFault(b, b->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, b));
    if (qobject_cast<const QPushButton*>(b))
        return captionFault(b, b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b));
    return {};
}

// A frame's caption is set into its top edge, 6 px in, with 2 px of room either side.
inline std::string frameFault(const QGroupBox* g) {
    const QString text = g->title();
    if (text.isEmpty()) return {};
    const QFontMetrics fm(g->font());
    const Painted p{.Text = text,
                    .Font = g->font(),
                    .Widest = fm.horizontalAdvance(text) + 4,
                    .Room = g->rect().adjusted(6, 0, 0, 0)};
    return judge(g, p);
}

// A one-line box: the text in the box's current font (a wide number is written smaller),
// centred in the box less its frame, within the line edit's own margins of 2 px a side.
inline std::string lineEditFault(const QLineEdit* e) {
    const QString text = e->text();
    if (text.isEmpty() || e->echoMode() != QLineEdit::Normal) return {};
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.rect = e->rect();
    opt.lineWidth =
        e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    opt.state |= QStyle::State_Sunken;
    const QMargins m = e->textMargins();
    const QRect room = e->style()
                           ->subElementRect(QStyle::SE_LineEditContents, &opt, e)
                           .adjusted(m.left() + 2, m.top(), -m.right() - 2, -m.bottom());
    const QFontMetrics fm(e->font());
    const Painted p{.Text = text,
                    .Font = e->font(),
                    .Top = room.top() + (room.height() - fm.height() + 1) / 2,
                    .Widest = fm.horizontalAdvance(text),
                    .Room = room};
    return judge(e, p);
}

// A box of lines: its document laid out in its viewport, no line wider and no more lines.
inline std::string textEditFault(const QTextEdit* e) {
    if (e->toPlainText().isEmpty()) return {};
    QTextDocument* doc = e->document();
    const QSize view = e->viewport()->size();
    const QSize need(int(std::ceil(doc->idealWidth())), int(std::ceil(doc->size().height())));
    if (need.width() <= view.width() + Slack && need.height() <= view.height() + Slack) return {};
    return describe(e) + ": needs " + px(need.width(), need.height()) + " px, has " +
           px(view.width(), view.height());
}

// A list's current choice, drawn 1 px in from either side of its field.
inline std::string comboFault(const QComboBox* c) {
    const QString text = c->currentText();
    if (text.isEmpty()) return {};
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = c->isEditable();
    opt.frame = c->hasFrame();
    opt.currentText = text;
    opt.subControls = QStyle::SC_All;
    const QRect field =
        c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    const QFontMetrics fm(c->font());
    const Painted p{.Text = text,
                    .Font = c->font(),
                    .Top = field.top() + (field.height() - fm.height()) / 2,
                    .Widest = fm.horizontalAdvance(text),
                    .Room = field.adjusted(1, 0, -1, 0)};
    return judge(c, p);
}

// A list's items scroll up and down, but none may run past its right edge: each item's text
// with the item's margin of the focus frame's and 1 px a side.
inline std::string listFault(const QListWidget* l) {
    const QFontMetrics fm(l->font());
    const int margin = l->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, l) + 1;
    const int room = l->viewport()->width();
    for (int i = 0; i < l->count(); ++i) {
        const QString text = l->item(i)->text();
        const int wide = fm.horizontalAdvance(text) + 2 * margin;
        if (wide > room + Slack)
            return describe(l) + ": item '" + brief(text) + "' needs " + std::to_string(wide) +
                   " px, has " + std::to_string(room);
    }
    return {};
}

} // namespace detail

// Empty when a control shows its whole text in its box, else what is cut and by how much.
// Controls without text pass.
inline std::string textFault(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) return detail::labelFault(l);
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return detail::buttonFault(b);
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return detail::frameFault(g);
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return detail::lineEditFault(e);
    if (auto* e = qobject_cast<const QTextEdit*>(w)) return detail::textEditFault(e);
    if (auto* c = qobject_cast<const QComboBox*>(w)) return detail::comboFault(c);
    if (auto* l = qobject_cast<const QListWidget*>(w)) return detail::listFault(l);
    return {};
}

// Empty when a control lies wholly inside what shows it: its parent, the window's client area
// or the frame it stands in (which cuts off what sticks out). A line is judged by its ends,
// since its widget reaches a little past them on every side.
inline std::string placeFault(const QWidget* w) {
    const QWidget* parent = w->parentWidget();
    if (!parent) return {};
    const QRect area = parent->rect();
    if (auto* line = dynamic_cast<const forms::LineWidget*>(w)) {
        const QRectF ends = QRectF(line->a(), line->b()).normalized();
        if (ends.left() >= 0 && ends.top() >= 0 && ends.right() <= area.width() &&
            ends.bottom() <= area.height())
            return {};
        const auto at = [](QPointF p) {
            return "(" + std::to_string(qRound(p.x())) + "," + std::to_string(qRound(p.y())) + ")";
        };
        return describe(w) + ": a line from " + at(line->a()) + " to " + at(line->b()) +
               " runs off " + (parent->isWindow() ? std::string("the window") : describe(parent)) +
               " " + detail::px(area.width(), area.height());
    }
    if (area.contains(w->geometry())) return {};
    const QRect g = w->geometry();
    return describe(w) + ": " + detail::px(g.width(), g.height()) + " runs off " +
           (parent->isWindow() ? std::string("the window") : describe(parent)) + " " +
           detail::px(area.width(), area.height());
}

// The program's controls in a window: what stands on it and in its frames, not the parts a
// toolkit widget is made of (a list's scroll bars, a box's viewport).
inline void collectControls(QWidget* parent, QWidget* window, std::vector<QWidget*>& out) {
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow() || !w->isVisibleTo(window)) continue;
        out.push_back(w);
        if (qobject_cast<QGroupBox*>(w)) collectControls(w, window, out);
    }
}

// Controls a window's own layout table puts past the window's edge, shown as the table gives
// them: what is cut there is the table's, not a fault of the window or of the runtime.
struct GivenOff {
    const char* Window; // the window's name
    const char* Kind;   // the kind of control (see kind())
    const char* Text;   // its text; empty for every control of the kind in that window
};
inline constexpr GivenOff GivenOffTheWindow[] = {
    // The hundred-cell sum grid is 7740 twips high and 9000 wide; the zigzag of squares under
    // its grid reaches 7815 down and its "えらんでね" frame 9015 across, its right edge cut.
    {"Form7", "Shape", ""},
    {"Form7", "Frame", "えらんでね"},
    // The menu's sky, 9600 x 7200 twips, is larger than the menu's 8775 x 7155, and the
    // pictures of its animation wait outside the window until a click on the sky brings them.
    {"Form1", "Image", ""},
};

inline bool givenOff(const QWidget* window, const QWidget* w) {
    const std::string name = window->objectName().toStdString(), k = kind(w);
    const QString text = textOf(w);
    return std::any_of(std::begin(GivenOffTheWindow), std::end(GivenOffTheWindow),
                       [&](const GivenOff& g) {
                           return name == g.Window && k == g.Kind &&
                                  (!*g.Text || text == QString::fromUtf8(g.Text));
                       });
}

// Every fault of a window as it stands: texts cut and controls off its client area.
inline std::vector<std::string> windowFaults(QWidget* window) {
    std::vector<QWidget*> controls;
    collectControls(window, window, controls);
    std::vector<std::string> faults;
    for (QWidget* w : controls) {
        if (std::string f = textFault(w); !f.empty()) faults.push_back(f);
        if (std::string f = placeFault(w); !f.empty() && !givenOff(window, w)) faults.push_back(f);
    }
    return faults;
}

// A picture with a single colour shows nothing: a window that failed to paint.
inline bool blank(const QImage& picture) {
    if (picture.isNull()) return true;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb first = rgb.pixel(0, 0);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if (row[x] != first) return false;
    }
    return true;
}

} // namespace onscreen
