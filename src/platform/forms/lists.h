// Choosers and lists: a drop-down list to pick one of several texts (ComboBox) and a list of
// lines to read (ListBox). Their items live in the handle, so they come back after an unload.
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/types.h"

#include <string>
#include <vector>

namespace forms {

struct ListProps {
    Box At;
    forms::Font Font{};
    Color BackColor = SystemWindow;
    Color ForeColor = SystemWindowText;
    bool Visible = true;
    Frame* In = nullptr;
    std::string Name; // what a screen reader calls the list
};

// A drop-down list; Click is raised when the child picks an item (or select() does).
class ComboBox final : public Control {
public:
    using Control::Control;
    void layout(ListProps p);
    void clear();
    void addItem(const std::string& text);
    int listCount() const { return int(items_.size()); }
    std::string itemText(int i) const;
    int listIndex() const { return index_; } // -1 when nothing is chosen
    void setListIndex(int i);                // chooses without raising Click
    std::string text() const;                // the chosen item's text
    // Chooses an item as a child would: Click follows.
    void select(int i);

private:
    QWidget* create(QWidget* parent) override;
    Box layoutBox() const override { return p_.At; }
    Frame* container() const override { return p_.In; }
    bool layoutVisible() const override { return p_.Visible; }
    ListProps p_;
    std::vector<std::string> items_;
    int index_ = -1;
};

// A list of lines, newest wherever the window puts it; it scrolls when they do not fit.
class ListBox final : public Control {
public:
    using Control::Control;
    // With a handler, an item can be opened: by a click on it, or by Enter or Space on the
    // current one (the arrow keys move through the items). Set before the window loads.
    std::function<void(int)> Opened;
    void layout(ListProps p);
    void clear();
    void addItem(const std::string& text);
    int listCount() const { return int(items_.size()); }
    std::string itemText(int i) const;
    int listIndex() const;    // the current item, -1 when none
    void setListIndex(int i); // makes an item current without opening it
    // Opens an item as a click would, in the window's turn.
    void open(int i);

private:
    QWidget* create(QWidget* parent) override;
    Box layoutBox() const override { return p_.At; }
    Frame* container() const override { return p_.In; }
    bool layoutVisible() const override { return p_.Visible; }
    ListProps p_;
    std::vector<std::string> items_;
};

} // namespace forms
