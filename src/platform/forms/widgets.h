// The toolkit side of the runtime: the Qt widgets behind the handles, and the conversions
// from layout units, colours and font names. Only the runtime includes this file.
#pragma once

#include "platform/forms/types.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <functional>
#include <vector>

namespace forms {

class Form;

inline constexpr double TwipsPerPixel = 15.0; // 96 device-independent pixels to the inch

inline int twipsToPixels(double twips) {
    return qRound(twips / TwipsPerPixel);
}
QRect pixelRect(const Box& b);
QColor toQColor(Color c);
Color fromQColor(const QColor& c);
// "ＭＳ Ｐゴシック" and "ＭＳ Ｐ明朝" map to installed proportional Japanese faces.
QFont toQFont(const Font& f);
QString toQString(const std::string& s);
std::string fromQString(const QString& s);
void setColors(QWidget* w, Color back, Color fore, bool fillBack);

// Raises a click on mouse release inside the widget after a press on it.
class ClickTracker {
public:
    void press() { pressed_ = true; }
    bool release(bool inside) {
        bool click = pressed_ && inside;
        pressed_ = false;
        return click;
    }

private:
    bool pressed_ = false;
};

class LabelWidget final : public QLabel {
public:
    LabelWidget(QWidget* parent, std::function<void()> onClick);
    void setAutoSized(bool on) { autoSize_ = on; }
    void setBreaksAtBlanks(bool on) { breaksAtBlanks_ = on; }
    void setBordered(bool on);
    void setCaptionText(const QString& text);
    void setTabStop(bool on);
    void setShrinks(bool on) { shrinks_ = on; }
    // How the text is laid out when painted, for tests that measure it as a person sees it.
    bool autoSized() const { return autoSize_; }
    bool breaksAtBlanks() const { return breaksAtBlanks_; }
    bool shrinks() const { return shrinks_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    std::function<void()> onClick_;
    ClickTracker tracker_;
    bool autoSize_ = false;
    bool bordered_ = false;
    bool breaksAtBlanks_ = false;
    bool shrinks_ = false;
};

// A text fitted whole into a box: the font made smaller (not below 5 points) and, when one line
// will not do, the text broken after its "/" into two lines.
struct FittedText {
    QFont Font;
    QStringList Lines;
    bool Whole = false; // every line fits the box
};
FittedText fitText(const QString& text, const QFont& font, QSize box);

// The lines of a text that fit width pixels, broken only at blanks (spaces, tabs, ideographic
// spaces), which the break swallows; a run of text wider than a line is cut where it must be.
// Line feeds always break.
QStringList linesBrokenAtBlanks(const QString& text, const QFontMetrics& fm, int width);

// A button or an option button whose caption is wider than the room beside its face breaks
// the caption over lines (at blanks, else where it must), centred in its height, as the
// layouts' captions expect ("つぎの　　ページ" on a narrow button). A caption that fits is
// painted by the style as usual.
class ButtonWidget final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* e) override;
};

class OptionWidget final : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    void paintEvent(QPaintEvent* e) override;
};

class FrameWidget final : public QGroupBox {
public:
    FrameWidget(QWidget* parent, std::function<void()> onClick);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    std::function<void()> onClick_;
    ClickTracker tracker_;
};

// A command button in graphical style: its face is its back colour, flat, with a raised
// edge that sinks while pressed and a dotted focus rectangle, as a child expects of a button.
class GraphicalButton final : public QPushButton {
public:
    GraphicalButton(const QString& caption, QWidget* parent, QColor face);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor face_;
};

class LineWidget final : public QWidget {
public:
    explicit LineWidget(QWidget* parent);
    // End points in pixels of the parent; the widget covers their bounding box.
    void setEnds(QPointF a, QPointF b, QColor color, int width);
    QPointF a() const { return a_; }
    QPointF b() const { return b_; }
    QColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QPointF a_, b_;
    QColor color_;
    int width_ = 1;
};

class ShapeWidget final : public QWidget {
public:
    ShapeWidget(QWidget* parent, const ShapeProps& p);
    ShapeProps props;

protected:
    void paintEvent(QPaintEvent* e) override;
};

class ImageWidget final : public QWidget {
public:
    ImageWidget(QWidget* parent, QPixmap picture, std::function<void()> onClick);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    // The second press of a double click is a double click, not a second click.
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    QPixmap picture_;
    std::function<void()> onClick_;
    ClickTracker tracker_;
};

// Points and texts drawn on a window: kept until Cls, so covering the window loses nothing.
class DrawingLayer final : public QWidget {
public:
    explicit DrawingLayer(QWidget* parent);
    void clear();
    void point(QPointF at, QColor color);
    void text(QPointF at, const QString& s, const QFont& font, QColor color, int* lineHeight);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void ensureCanvas();
    QImage canvas_;
};

// The top-level widget of a window.
class FormWindow final : public QWidget {
public:
    explicit FormWindow(Form& form);

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    Form& form_;
};

// Embedded pictures by name ("bear", "sky" …); an unknown name gives a null pixmap.
QPixmap picture(const std::string& name);

} // namespace forms
