#include "platform/forms/lists.h"

#include "platform/forms/widgets.h"

#include <QComboBox>
#include <QListWidget>

namespace forms {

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
    auto* w = new QListWidget(parent);
    w->setFont(toQFont(p_.Font));
    setColors(w, p_.BackColor, p_.ForeColor, false);
    w->setGeometry(pixelRect(p_.At));
    w->setSelectionMode(QAbstractItemView::NoSelection);
    w->setUniformItemSizes(true);
    for (const std::string& item : items_)
        w->addItem(toQString(item));
    return w;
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
