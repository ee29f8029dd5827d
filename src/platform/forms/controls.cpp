#include "platform/forms/controls.h"

#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/forms/widgets.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionFrame>
#include <QTextEdit>

#include <cmath>

namespace forms {

// ---- Control

Control::Control(Form* owner) : form_(owner) {}
Control::~Control() = default;

void Control::registerInLayout() {
    if (registered_) return;
    registered_ = true;
    form_->controls_.push_back(this);
}

namespace {
// Scale of a control's container: the window's own units, or twips inside a frame.
double scaleX(const Control& c, Frame* in) {
    return in ? 1.0 : c.form().scaleX();
}
double scaleY(const Control& c, Frame* in) {
    return in ? 1.0 : c.form().scaleY();
}
} // namespace

double Control::toUnitsX(int px) const {
    return px * TwipsPerPixel / scaleX(*this, container());
}
double Control::toUnitsY(int px) const {
    return px * TwipsPerPixel / scaleY(*this, container());
}
int Control::toPixelsX(double units) const {
    const double twips = units * scaleX(*this, container());
    return twipsToPixels(std::clamp(twips, -1.0e7, 1.0e7));
}
int Control::toPixelsY(double units) const {
    const double twips = units * scaleY(*this, container());
    return twipsToPixels(std::clamp(twips, -1.0e7, 1.0e7));
}

bool Control::visible() const {
    return widget_ ? !widget_->isHidden() : layoutVisible();
}
void Control::setVisible(bool on) {
    if (!widget_) return;
    // The window chooses where the focus goes before the toolkit hands it to whatever
    // comes next in its order, which might be a button that ends the sheet.
    if (!on && !widget_->isHidden() && holdsFocus()) form_->FocusLeaving(*this);
    widget_->setVisible(on);
}
bool Control::enabled() const {
    return widget_ ? !widget_->testAttribute(Qt::WA_Disabled) : layoutEnabled();
}
void Control::setEnabled(bool on) {
    if (!widget_) return;
    if (!on && widget_->isEnabled() && holdsFocus()) form_->FocusLeaving(*this);
    widget_->setEnabled(on);
}

double Control::left() const {
    return widget_ ? toUnitsX(widget_->x()) : layoutBox().Left / scaleX(*this, container());
}
double Control::top() const {
    return widget_ ? toUnitsY(widget_->y()) : layoutBox().Top / scaleY(*this, container());
}
double Control::width() const {
    return widget_ ? toUnitsX(widget_->width()) : layoutBox().Width / scaleX(*this, container());
}
double Control::height() const {
    return widget_ ? toUnitsY(widget_->height()) : layoutBox().Height / scaleY(*this, container());
}
void Control::setLeft(double v) {
    if (widget_) widget_->move(toPixelsX(v), widget_->y());
}
void Control::setTop(double v) {
    if (widget_) widget_->move(widget_->x(), toPixelsY(v));
}
void Control::setWidth(double v) {
    if (widget_) widget_->resize(std::max(0, toPixelsX(v)), widget_->height());
}
void Control::setHeight(double v) {
    if (widget_) widget_->resize(widget_->width(), std::max(0, toPixelsY(v)));
}
void Control::move(double left, double top) {
    if (widget_) widget_->move(toPixelsX(left), toPixelsY(top));
}
void Control::refresh() {
    if (widget_) widget_->repaint();
}
void Control::setFocus() {
    if (widget_) widget_->setFocus(Qt::OtherFocusReason);
}
bool Control::holdsFocus() const {
    if (!widget_) return false;
    // The window's focus widget, whether or not the window is the active one just now.
    const QWidget* f = widget_->window()->focusWidget();
    return f && (f == widget_ || widget_->isAncestorOf(f));
}

void Control::click() {
    if (!widget_ || !widget_->isVisible() || !widget_->isEnabled()) return;
    if (auto* option = dynamic_cast<QRadioButton*>(widget_)) option->setChecked(true);
    raiseClick();
}

void Control::raiseClick() {
    Form* f = form_;
    const unsigned gen = f->generation();
    f->app().dispatch([this, f, gen] {
        if (!f->loaded() || f->generation() != gen) return; // its window went away meanwhile
        auto* button = dynamic_cast<CommandButton*>(this);
        if (button) button->pressed_ = true;
        if (Click) Click();
        if (button) button->pressed_ = false;
    });
}

// ---- Label

void Label::layout(LabelProps p) {
    p_ = std::move(p);
    registerInLayout();
}

QWidget* Label::create(QWidget* parent) {
    auto* w = new LabelWidget(parent, [this] { raiseClick(); });
    w->setFont(toQFont(p_.Font));
    setColors(w, p_.BackColor, p_.ForeColor, p_.Back == BackStyle::Opaque);
    const Qt::Alignment h = p_.Alignment == Align::Right    ? Qt::AlignRight
                            : p_.Alignment == Align::Center ? Qt::AlignHCenter
                                                            : Qt::AlignLeft;
    w->setAlignment(h | Qt::AlignTop);
    w->setBordered(p_.BorderStyle == Border::Single);
    w->setAutoSized(p_.AutoSize);
    if (p_.AutoSize) w->setWordWrap(false);
    w->setBreaksAtBlanks(p_.Breaks == LineBreak::AtBlanks);
    w->setGeometry(pixelRect(p_.At));
    w->setCaptionText(toQString(p_.Caption));
    w->setTabStop(p_.TabStop);
    w->setShrinks(p_.Fitting == Fit::Shrink);
    if (!description_.empty()) w->setAccessibleName(toQString(description_));
    return w;
}

std::string Label::caption() const {
    return widget_ ? fromQString(static_cast<QLabel*>(widget_)->text()) : p_.Caption;
}
void Label::setCaption(const std::string& text) {
    if (widget_) static_cast<LabelWidget*>(widget_)->setCaptionText(toQString(text));
}
void Label::setDescription(const std::string& text) {
    description_ = text;
    if (widget_) widget_->setAccessibleName(toQString(text));
}
Color Label::foreColor() const {
    return widget_ ? fromQColor(widget_->palette().color(QPalette::WindowText)) : p_.ForeColor;
}
void Label::setForeColor(Color c) {
    if (!widget_) return;
    QPalette pal = widget_->palette();
    pal.setColor(QPalette::WindowText, toQColor(c));
    widget_->setPalette(pal);
}
Color Label::backColor() const {
    return widget_ ? fromQColor(widget_->palette().color(QPalette::Window)) : p_.BackColor;
}
void Label::setBackColor(Color c) {
    if (!widget_) return;
    QPalette pal = widget_->palette();
    pal.setColor(QPalette::Window, toQColor(c));
    widget_->setPalette(pal);
}

// ---- TextBox

void TextBox::layout(TextBoxProps p) {
    p_ = std::move(p);
    registerInLayout();
}

namespace {
// Offers Enter, Tab and Shift+Tab to the box's window first; true when it took the key.
bool offerNavigation(const std::function<bool(NavigationKey)>& navigate, QEvent* e) {
    if (!navigate || e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    NavigationKey key;
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        key = NavigationKey::Enter;
        break;
    case Qt::Key_Tab:
        key = (k->modifiers() & Qt::ShiftModifier) ? NavigationKey::BackTab : NavigationKey::Tab;
        break;
    case Qt::Key_Backtab:
        key = NavigationKey::BackTab;
        break;
    default:
        return false;
    }
    if (!navigate(key)) return false;
    k->accept();
    return true;
}

Qt::Alignment horizontal(Align a) {
    return a == Align::Right    ? Qt::AlignRight
           : a == Align::Center ? Qt::AlignHCenter
                                : Qt::AlignLeft;
}

class ClickableLineEdit final : public QLineEdit {
public:
    ClickableLineEdit(QWidget* parent, std::function<void()> onClick, const TextBox& box,
                      bool enterMovesOn, const QFont& font)
        : QLineEdit(parent), onClick_(std::move(onClick)), box_(box), enterMovesOn_(enterMovesOn),
          font_(font) {
        setFont(font_);
        QObject::connect(this, &QLineEdit::textChanged, this, [this] { fitText(); });
    }

    // Text set by the program (a correction, a cleared box) shows from its beginning unless
    // the child is typing in the box.
    void setShownText(const QString& text) {
        setText(text);
        if (!hasFocus()) setCursorPosition(0);
    }

protected:
    bool event(QEvent* e) override {
        return offerNavigation(box_.Navigate, e) || QLineEdit::event(e);
    }
    // An answer box laid out as multi-line takes Enter as a multi-line box does here: on to
    // the next control, the answer kept.
    void keyPressEvent(QKeyEvent* e) override {
        if (enterMovesOn_ && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
            focusNextChild();
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        QLineEdit::mouseReleaseEvent(e);
        if (onClick_) onClick_();
    }
    // A text longer than the box shows its beginning once the child has left the box, not
    // the tail the cursor was at ("189abc", not "9abc").
    void focusOutEvent(QFocusEvent* e) override {
        QLineEdit::focusOutEvent(e);
        setCursorPosition(0);
    }
    void resizeEvent(QResizeEvent* e) override {
        QLineEdit::resizeEvent(e);
        fitText();
    }

private:
    // The width the text may take: the box less its frame, its margins and the cursor.
    int room() const {
        QStyleOptionFrame opt;
        initStyleOption(&opt);
        const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this);
        const QMargins m = textMargins();
        constexpr int innerMargin = 2; // the line edit's own, on either side
        return r.width() - m.left() - m.right() - 2 * innerMargin - 1;
    }
    // A number a little wider than its box (five digits in a narrow cell) is written a little
    // smaller, down to three quarters of the box's font, so that it shows whole on the screen
    // and on paper; longer texts keep that size and scroll.
    void fitText() {
        if (font_.pixelSize() <= 0) return;
        const QString t = text();
        const int width = room();
        const int smallest = std::max(1, font_.pixelSize() * 3 / 4);
        QFont f = font_;
        while (f.pixelSize() > smallest && QFontMetrics(f).horizontalAdvance(t) > width)
            f.setPixelSize(f.pixelSize() - 1);
        if (f.pixelSize() != font().pixelSize()) setFont(f);
    }

    std::function<void()> onClick_;
    const TextBox& box_;
    bool enterMovesOn_;
    QFont font_; // the box's own font; fitText writes smaller from it
};

class ClickableTextEdit final : public QTextEdit {
public:
    ClickableTextEdit(QWidget* parent, std::function<void()> onClick, const TextBox& box)
        : QTextEdit(parent), onClick_(std::move(onClick)), box_(box) {}

protected:
    bool event(QEvent* e) override {
        return offerNavigation(box_.Navigate, e) || QTextEdit::event(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        QTextEdit::mouseReleaseEvent(e);
        if (onClick_) onClick_();
    }
    // The boxes are multi-line only so that their text can stand right-aligned: Enter takes
    // the child to the next box instead of pushing the answer out of sight on a new line.
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            focusNextChild();
            return;
        }
        QTextEdit::keyPressEvent(e);
    }

private:
    std::function<void()> onClick_;
    const TextBox& box_;
};
} // namespace

QWidget* TextBox::create(QWidget* parent) {
    QWidget* w;
    const QFont font = toQFont(p_.Font);
    // Most multi-line boxes are answer boxes one line tall, multi-line only so that their text
    // can stand right-aligned. A line edit aligns just as well, never hides a wide number on a
    // second line, and costs a fraction of a text document: a hundred-cell sheet opens and
    // draws in a frame. Boxes tall enough for two lines keep their lines.
    const bool lines =
        p_.MultiLine && pixelRect(p_.At).height() >= 2 * QFontMetrics(font).lineSpacing();
    if (lines) {
        auto* e = new ClickableTextEdit(
            parent, [this] { raiseClick(); }, *this);
        e->setAcceptRichText(false);
        // A number a little wider than its box stays on one line instead of losing its last
        // digit to a second line out of sight; only blanks start a new line.
        e->setWordWrapMode(QTextOption::WordWrap);
        e->setTabChangesFocus(true);
        e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        e->document()->setDocumentMargin(1);
        QTextOption opt = e->document()->defaultTextOption();
        opt.setAlignment(horizontal(p_.Alignment));
        e->document()->setDefaultTextOption(opt);
        w = e;
    } else {
        auto* e = new ClickableLineEdit(
            parent, [this] { raiseClick(); }, *this, p_.MultiLine, font);
        e->setAlignment(horizontal(p_.Alignment) | Qt::AlignVCenter);
        e->setTextMargins(0, 0, 0, 0);
        w = e;
    }
    w->setFont(font);
    setColors(w, p_.BackColor, p_.ForeColor, false);
    w->setGeometry(pixelRect(p_.At));
    showText(w, p_.Text);
    return w;
}

void TextBox::showText(QWidget* w, const std::string& text) const {
    if (auto* e = dynamic_cast<QTextEdit*>(w)) {
        e->setPlainText(toQString(text));
        QTextCursor c = e->textCursor();
        c.select(QTextCursor::Document);
        QTextBlockFormat f;
        f.setAlignment(horizontal(p_.Alignment));
        c.mergeBlockFormat(f);
    } else {
        static_cast<ClickableLineEdit*>(w)->setShownText(toQString(text));
    }
}

std::string TextBox::text() const {
    if (!widget_) return p_.Text;
    if (auto* e = dynamic_cast<QTextEdit*>(widget_)) return fromQString(e->toPlainText());
    return fromQString(static_cast<QLineEdit*>(widget_)->text());
}
void TextBox::setText(const std::string& text) {
    if (widget_) showText(widget_, text);
}
Color TextBox::foreColor() const {
    return widget_ ? fromQColor(widget_->palette().color(QPalette::Text)) : p_.ForeColor;
}
void TextBox::setForeColor(Color c) {
    if (!widget_) return;
    QPalette pal = widget_->palette();
    pal.setColor(QPalette::Text, toQColor(c));
    widget_->setPalette(pal);
}

// ---- CommandButton

void CommandButton::layout(ButtonProps p) {
    p_ = std::move(p);
    registerInLayout();
}

QWidget* CommandButton::create(QWidget* parent) {
    QPushButton* w = p_.Graphical ? static_cast<QPushButton*>(new GraphicalButton(
                                        toQString(p_.Caption), parent, toQColor(p_.BackColor)))
                                  : new ButtonWidget(toQString(p_.Caption), parent);
    w->setFont(toQFont(p_.Font));
    w->setAutoDefault(false);
    if (p_.Graphical) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Button, toQColor(p_.BackColor));
        pal.setColor(QPalette::ButtonText, QColor(0, 0, 0));
        pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
        w->setPalette(pal);
    }
    w->setEnabled(p_.Enabled);
    w->setGeometry(pixelRect(p_.At));
    QObject::connect(w, &QPushButton::clicked, w, [this] { raiseClick(); });
    w->setFocusPolicy(form_->ReachedByKeyboard(*this) ? Qt::StrongFocus : Qt::NoFocus);
    return w;
}

void CommandButton::applyReach() const {
    if (!widget_) return;
    const bool reached = form_->ReachedByKeyboard(*this);
    if (!reached && holdsFocus()) form_->FocusLeaving(*this);
    widget_->setFocusPolicy(reached ? Qt::StrongFocus : Qt::NoFocus);
}

std::string CommandButton::caption() const {
    return widget_ ? fromQString(static_cast<QPushButton*>(widget_)->text()) : p_.Caption;
}
void CommandButton::setCaption(const std::string& text) {
    if (!widget_) return;
    static_cast<QPushButton*>(widget_)->setText(toQString(text));
    applyReach();
}

// ---- OptionButton

void OptionButton::layout(OptionProps p) {
    p_ = std::move(p);
    registerInLayout();
}

QWidget* OptionButton::create(QWidget* parent) {
    auto* w = new OptionWidget(toQString(p_.Caption), parent);
    w->setFont(toQFont(p_.Font));
    setColors(w, p_.BackColor, p_.ForeColor, true);
    w->setGeometry(pixelRect(p_.At));
    w->setChecked(p_.Value);
    QObject::connect(w, &QRadioButton::clicked, w, [this] { raiseClick(); });
    return w;
}

std::string OptionButton::caption() const {
    return widget_ ? fromQString(static_cast<QRadioButton*>(widget_)->text()) : p_.Caption;
}
bool OptionButton::value() const {
    return widget_ ? static_cast<QRadioButton*>(widget_)->isChecked() : p_.Value;
}
void OptionButton::setValue(bool on) {
    if (widget_) static_cast<QRadioButton*>(widget_)->setChecked(on);
}

// ---- Frame

void Frame::layout(FrameProps p) {
    p_ = std::move(p);
    registerInLayout();
}

QWidget* Frame::create(QWidget* parent) {
    auto* w = new FrameWidget(parent, [this] { raiseClick(); });
    w->setTitle(toQString(p_.Caption));
    w->setFont(toQFont(p_.Font));
    setColors(w, p_.BackColor, p_.ForeColor, true);
    w->setGeometry(pixelRect(p_.At));
    return w;
}

std::string Frame::caption() const {
    return widget_ ? fromQString(static_cast<QGroupBox*>(widget_)->title()) : p_.Caption;
}

// ---- Line

void Line::layout(LineProps p) {
    p_ = std::move(p);
    registerInLayout();
}

Box Line::layoutBox() const {
    return {std::min(p_.X1, p_.X2), std::min(p_.Y1, p_.Y2), std::abs(p_.X2 - p_.X1),
            std::abs(p_.Y2 - p_.Y1)};
}

QWidget* Line::create(QWidget* parent) {
    auto* w = new LineWidget(parent);
    // The layout gives twips; the ends are kept in pixels of the parent.
    auto at = [](int x, int y) { return QPointF(x / TwipsPerPixel, y / TwipsPerPixel); };
    w->setEnds(at(p_.X1, p_.Y1), at(p_.X2, p_.Y2), toQColor(p_.BorderColor), p_.BorderWidth);
    return w;
}

double Line::x1() const {
    return widget_
               ? static_cast<LineWidget*>(widget_)->a().x() * TwipsPerPixel / scaleX(*this, p_.In)
               : p_.X1 / scaleX(*this, p_.In);
}
double Line::y1() const {
    return widget_
               ? static_cast<LineWidget*>(widget_)->a().y() * TwipsPerPixel / scaleY(*this, p_.In)
               : p_.Y1 / scaleY(*this, p_.In);
}
double Line::x2() const {
    return widget_
               ? static_cast<LineWidget*>(widget_)->b().x() * TwipsPerPixel / scaleX(*this, p_.In)
               : p_.X2 / scaleX(*this, p_.In);
}
double Line::y2() const {
    return widget_
               ? static_cast<LineWidget*>(widget_)->b().y() * TwipsPerPixel / scaleY(*this, p_.In)
               : p_.Y2 / scaleY(*this, p_.In);
}
void Line::setEnds(double x1, double y1, double x2, double y2) {
    if (!widget_) return;
    auto* w = static_cast<LineWidget*>(widget_);
    const double sx = scaleX(*this, p_.In) / TwipsPerPixel,
                 sy = scaleY(*this, p_.In) / TwipsPerPixel;
    w->setEnds(QPointF(x1 * sx, y1 * sy), QPointF(x2 * sx, y2 * sy), w->color(), p_.BorderWidth);
}
Color Line::borderColor() const {
    return widget_ ? fromQColor(static_cast<LineWidget*>(widget_)->color()) : p_.BorderColor;
}
void Line::setBorderColor(Color c) {
    if (!widget_) return;
    auto* w = static_cast<LineWidget*>(widget_);
    w->setEnds(w->a(), w->b(), toQColor(c), p_.BorderWidth);
}

// ---- Shape

void Shape::layout(ShapeProps p) {
    p_ = std::move(p);
    registerInLayout();
}

QWidget* Shape::create(QWidget* parent) {
    auto* w = new ShapeWidget(parent, p_);
    w->setGeometry(pixelRect(p_.At));
    return w;
}

Color Shape::fillColor() const {
    return widget_ ? static_cast<ShapeWidget*>(widget_)->props.FillColor : p_.FillColor;
}
void Shape::setFillColor(Color c) {
    if (!widget_) return;
    static_cast<ShapeWidget*>(widget_)->props.FillColor = c;
    widget_->update();
}

// ---- Image

void Image::layout(ImageProps p) {
    p_ = std::move(p);
    registerInLayout();
}

QWidget* Image::create(QWidget* parent) {
    auto* w = new ImageWidget(parent, picture(p_.Picture), [this] { raiseClick(); });
    w->setAccessibleName(toQString(p_.Description));
    w->setGeometry(pixelRect(p_.At));
    return w;
}

// ---- Timer

Timer::Timer(Form* owner) : form_(owner) {
    owner->timers_.push_back(this);
}
Timer::~Timer() = default;

void Timer::layout(TimerProps p) {
    p_ = p;
}

void Timer::load() {
    loaded_ = true;
    enabled_ = p_.Enabled;
    interval_ = p_.Interval;
    reschedule();
}

void Timer::unload() {
    loaded_ = false;
    form_->app().timerGone(*this);
}

void Timer::reschedule() {
    due_ = form_->app().now() + interval_;
    form_->app().timerChanged(*this);
}

void Timer::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (loaded_) reschedule();
}

void Timer::setInterval(int ms) {
    interval_ = std::max(0, ms);
    if (!loaded_) return;
    if (!inTick_) {
        reschedule(); // the count starts again from now
        return;
    }
    // Set from its own tick, the next tick counts from when this one was due, not from now:
    // a tick that sets its interval every time (the day clock does, 1440 times) would
    // otherwise add its lateness and its own running time to every interval. A tick that
    // came too late for that is followed one whole interval later, never by a burst.
    const long long now = form_->app().now();
    due_ = tickDue_ + interval_;
    if (due_ <= now) due_ = now + interval_;
    form_->app().timerChanged(*this);
}

} // namespace forms
