#include "platform/forms/form.h"

#include "platform/forms/application.h"
#include "platform/forms/font_setup.h"
#include "platform/forms/print_spooler.h"
#include "platform/forms/widgets.h"

#include <QGuiApplication>
#include <QScreen>

#include <malloc.h>

namespace forms {

Form::Form(Application& app, std::string name) : app_(app), name_(std::move(name)) {}

Form::~Form() {
    // The derived window's controls are already gone; only the toolkit window is left.
    delete window_;
}

QWidget* Form::window() const {
    return window_;
}

void Form::TabOrder(const std::vector<Control*>& order) {
    QWidget* before = nullptr;
    for (Control* c : order) {
        QWidget* w = c ? c->widget_ : nullptr;
        if (!w) continue;
        if (before) QWidget::setTabOrder(before, w);
        before = w;
    }
}

void Form::ClearFocus() {
    if (!window_) return;
    if (QWidget* f = window_->focusWidget()) f->clearFocus();
    window_->setFocus(Qt::OtherFocusReason);
}

void Form::load() {
    waitForFontSetup();
    ++generation_;
    window_ = new FormWindow(*this);
    window_->setObjectName(toQString(name_));
    window_->setWindowTitle(toQString(props_.Caption));
    window_->setFont(toQFont(props_.Font));
    setColors(window_, props_.BackColor, SystemWindowText, true);
    Qt::WindowFlags flags = Qt::Window;
    if (!props_.Sizable) flags |= Qt::MSWindowsFixedSizeDialogHint;
    if (props_.TitleBar)
        flags |= Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint;
    else
        flags |= Qt::FramelessWindowHint;
    if (!props_.ShowInTaskbar) flags |= Qt::Tool;
    window_->setWindowFlags(flags);
    const QSize client(twipsToPixels(props_.ClientWidth), twipsToPixels(props_.ClientHeight));
    if (props_.Sizable) {
        window_->setMinimumSize(client);
        window_->resize(client);
        flags |= Qt::WindowMaximizeButtonHint;
        window_->setWindowFlags(flags);
    } else {
        window_->setFixedSize(client);
    }

    // Containers are built before what they hold; otherwise the layout's order is the
    // stacking order, later controls standing in front.
    std::function<void(Control*)> build = [&](Control* c) {
        if (c->widget_) return;
        QWidget* parent = window_;
        if (Frame* in = c->container()) {
            build(in);
            parent = in->widget_;
        }
        c->widget_ = c->create(parent);
        c->widget_->setVisible(c->layoutVisible());
    };
    for (Control* c : controls_)
        build(c);
    drawing_ = new DrawingLayer(window_);
    drawing_->setGeometry(window_->rect());
    drawing_->raise();
    drawing_->show();
    CurrentX = CurrentY = 0;
    printed_.clear();
    for (Timer* t : timers_)
        t->load();
    app_.formLoaded(*this);
    Form_Load();
}

void Form::Show() {
    if (app_.ended()) return;
    const bool fresh = !window_;
    if (fresh) load();
    if (!window_) return; // Load itself unloaded the window
    if (fresh && props_.StartUp == Placement::CenterScreen) {
        if (QScreen* s = QGuiApplication::primaryScreen()) {
            QRect frame = window_->frameGeometry();
            frame.moveCenter(s->availableGeometry().center());
            window_->move(frame.topLeft());
        }
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void Form::Show(std::string_view formName) {
    if (Form* f = app_.form(formName)) f->Show();
}

void Form::destroyWidgets() {
    for (Timer* t : timers_)
        t->unload();
    for (Control* c : controls_)
        c->widget_ = nullptr;
    drawing_ = nullptr;
    points_ = 0;
    if (window_) {
        window_->hide();
        // A handler of one of these widgets may still be on the stack: delete them later.
        // Once they are gone, what they took goes back to the system: glibc keeps freed heap
        // for the process otherwise, and a session through every sheet would go on holding
        // what the largest of them needed.
        QObject::connect(
            window_, &QObject::destroyed, qApp, [] { malloc_trim(0); }, Qt::QueuedConnection);
        window_->deleteLater();
        window_ = nullptr;
    }
}

void Form::Unload() {
    if (!window_) return;
    Closing();
    destroyWidgets();
    app_.formUnloaded(*this);
}

void Form::End() {
    app_.end();
}

void Form::keyPressed(int& keyAscii) {
    Form_KeyPress(keyAscii);
}

// ---- Drawing layer

double Form::ScaleWidth() const {
    return window_ ? window_->width() * TwipsPerPixel : props_.ClientWidth;
}

double Form::ScaleHeight() const {
    return window_ ? window_->height() * TwipsPerPixel : props_.ClientHeight;
}

void Form::resized() {
    if (drawing_) drawing_->setGeometry(window_->rect());
    Form_Resize();
}

void Form::Cls() {
    CurrentX = CurrentY = 0;
    printed_.clear();
    points_ = 0;
    if (drawing_) {
        drawing_->clear();
        drawing_->setAccessibleName({});
    }
}

void Form::PSet(double x, double y, Color color) {
    if (!drawing_) return;
    const double px = x * props_.ScaleX / TwipsPerPixel, py = y * props_.ScaleY / TwipsPerPixel;
    if (!(std::abs(px) < 1e6 && std::abs(py) < 1e6)) return; // far off the window, or NaN
    drawing_->point(QPointF(px, py), toQColor(color));
    ++points_;
    CurrentX = x;
    CurrentY = y;
}

void Form::Print(std::string_view text) {
    if (!drawing_) return;
    const std::string s(text);
    const QPointF at(CurrentX * props_.ScaleX / TwipsPerPixel,
                     CurrentY * props_.ScaleY / TwipsPerPixel);
    int lineHeight = 0;
    drawing_->text(at, toQString(s), toQFont(props_.Font), toQColor(SystemWindowText), &lineHeight);
    printed_.push_back(s);
    // Printed text carries meaning: screen readers read it from the drawing layer.
    QStringList all;
    for (const auto& p : printed_)
        all << toQString(p);
    drawing_->setAccessibleName(all.join('\n'));
    CurrentX = 0;
    CurrentY += lineHeight * TwipsPerPixel / props_.ScaleY;
}

// ---- Printing

bool Form::PrintForm() {
    if (!window_) return false;
    // The picture is taken now, as the window stands; finding the printer and printing run
    // off the event thread, so a print server that never answers freezes nothing.
    QPixmap image(window_->size() * 3); // three times the screen's density: sharp on paper
    image.setDevicePixelRatio(3);
    window_->render(&image);
    return app_.printer().submit({.Image = image.toImage(),
                                  .WidthTwips = double(props_.ClientWidth),
                                  .HeightTwips = double(props_.ClientHeight),
                                  .DocName = toQString(app_.title()),
                                  .Title = toQString(props_.Caption),
                                  .PdfFolder = toQString(app_.documentsFolder())});
}

bool Form::PrintDocument(Document doc) {
    return app_.printer().submit(DocumentJob{.Doc = std::move(doc),
                                             .DocName = toQString(app_.title()),
                                             .PdfFolder = toQString(app_.documentsFolder())});
}

void Form::Pace(double milliseconds) {
    app_.pace(milliseconds);
}

value::Single Form::Rnd() {
    return app_.rnd();
}
void Form::Randomize() {
    app_.randomize();
}

bool Form::saveImage(const std::string& path) const {
    if (!window_) return false;
    return window_->grab().save(toQString(path), "PNG");
}

} // namespace forms
