#include "platform/forms/lists.h"

#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/forms/widgets.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>

namespace forms {

namespace {

// A list whose current item opens with Enter or Space.
class OpeningList final : public QListWidget {
public:
    OpeningList(QWidget* parent, std::function<void(int)> open)
        : QListWidget(parent), open_(std::move(open)) {}

protected:
    void keyPressEvent(QKeyEvent* e) override {
        const int k = e->key();
        if ((k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space) && open_ &&
            currentRow() >= 0) {
            open_(currentRow());
            return;
        }
        QListWidget::keyPressEvent(e);
    }

private:
    std::function<void(int)> open_;
};

} // namespace

// ---- ComboBox

void ComboBox::layout(ListProps p) {
    p_ = std::move(p);
    registerInLayout();
}

QWidget* ComboBox::create(QWidget* parent) {
    auto* w = new QComboBox(parent);
    w->setFont(toQFont(p_.Font));
    setColors(w, p_.BackColor, p_.ForeColor, false);
    w->setGeometry(pixelRect(p_.At));
    for (const std::string& item : items_)
        w->addItem(toQString(item));
    w->setCurrentIndex(index_);
    QObject::connect(w, &QComboBox::activated, w, [this](int i) {
        index_ = i;
        raiseClick();
    });
    return w;
}

void ComboBox::clear() {
    items_.clear();
    index_ = -1;
    if (widget_) static_cast<QComboBox*>(widget_)->clear();
}

void ComboBox::addItem(const std::string& text) {
    items_.push_back(text);
    if (widget_) static_cast<QComboBox*>(widget_)->addItem(toQString(text));
}

std::string ComboBox::itemText(int i) const {
    return i >= 0 && i < listCount() ? items_[size_t(i)] : std::string();
}

void ComboBox::setListIndex(int i) {
    index_ = i >= 0 && i < listCount() ? i : -1;
    if (widget_) static_cast<QComboBox*>(widget_)->setCurrentIndex(index_);
}

std::string ComboBox::text() const {
    return itemText(index_);
}

void ComboBox::select(int i) {
    if (!widget_ || !widget_->isVisible() || !widget_->isEnabled()) return;
    setListIndex(i);
    raiseClick();
}

// ---- ListBox

void ListBox::layout(ListProps p) {
    p_ = std::move(p);
    registerInLayout();
}

QWidget* ListBox::create(QWidget* parent) {
    QListWidget* w =
        Opened ? new OpeningList(parent, [this](int i) { open(i); }) : new QListWidget(parent);
    w->setFont(toQFont(p_.Font));
    setColors(w, p_.BackColor, p_.ForeColor, false);
    w->setGeometry(pixelRect(p_.At));
    w->setSelectionMode(Opened ? QAbstractItemView::SingleSelection
                               : QAbstractItemView::NoSelection);
    w->setUniformItemSizes(true);
    if (!p_.Name.empty()) w->setAccessibleName(toQString(p_.Name));
    for (const std::string& item : items_)
        w->addItem(toQString(item));
    if (Opened)
        QObject::connect(w, &QListWidget::itemClicked, w,
                         [this, w](QListWidgetItem* item) { open(w->row(item)); });
    return w;
}

int ListBox::listIndex() const {
    return widget_ ? static_cast<QListWidget*>(widget_)->currentRow() : -1;
}

void ListBox::setListIndex(int i) {
    if (widget_) static_cast<QListWidget*>(widget_)->setCurrentRow(i);
}

void ListBox::open(int i) {
    if (!widget_ || i < 0 || i >= listCount() || !Opened) return;
    Form* f = form_;
    const unsigned gen = f->generation();
    f->app().dispatch([this, f, gen, i] {
        if (!f->loaded() || f->generation() != gen || i >= listCount()) return;
        if (Opened) Opened(i);
    });
}

void ListBox::clear() {
    items_.clear();
    if (widget_) static_cast<QListWidget*>(widget_)->clear();
}

void ListBox::addItem(const std::string& text) {
    items_.push_back(text);
    if (widget_) static_cast<QListWidget*>(widget_)->addItem(toQString(text));
}

std::string ListBox::itemText(int i) const {
    return i >= 0 && i < listCount() ? items_[size_t(i)] : std::string();
}

} // namespace forms
