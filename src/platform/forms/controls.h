// Handles to a window's controls. A handle keeps the control's layout (so the window can be
// built again after an unload) and, while the window is loaded, points at the real toolkit
// widget; every property reads and writes that widget. Handles outlive unloads: a window's
// class holds them as members, like it holds its other members.
#pragma once

#include "platform/forms/types.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class QWidget;

namespace forms {

class Form;

// What every control has: a place in its window, visibility, enablement, the click event.
class Control {
public:
    explicit Control(Form* owner);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    std::function<void()> Click; // raised by the mouse, the keyboard or click()

    bool visible() const;
    void setVisible(bool on);
    bool enabled() const;
    void setEnabled(bool on);
    // Position and size in the units of the container: the window's scale, or twips in a frame.
    double left() const;
    double top() const;
    double width() const;
    double height() const;
    void setLeft(double v);
    void setTop(double v);
    void setWidth(double v);
    void setHeight(double v);
    void move(double left, double top);
    void refresh();  // repaint now, even inside a long handler
    void setFocus(); // give the keyboard focus
    // True when the keyboard focus of its window is in this control (or in one it holds).
    bool holdsFocus() const;
    // Clicks as a child would: nothing happens when the control is hidden, disabled or gone.
    void click();

    int index() const { return index_; } // the index in a control array, -1 when alone
    bool loaded() const { return widget_ != nullptr; }
    QWidget* widget() const { return widget_; } // for the runtime and for tests
    Form& form() const { return *form_; }

protected:
    friend class Form;
    template <class T> friend class ControlArray;
    virtual QWidget* create(QWidget* parent) = 0; // builds the widget from the layout
    virtual Box layoutBox() const = 0;
    virtual Frame* container() const = 0;
    virtual bool layoutVisible() const = 0;
    virtual bool layoutEnabled() const { return true; }
    void registerInLayout(); // the first layout call puts the control in its window's order
    void raiseClick();       // queue Click through the window's event dispatch
    double toUnitsX(int px) const;
    double toUnitsY(int px) const;
    int toPixelsX(double units) const;
    int toPixelsY(double units) const;

    Form* form_;
    QWidget* widget_ = nullptr;
    int index_ = -1;
    bool registered_ = false;
};

class Label final : public Control {
public:
    using Control::Control;
    void layout(LabelProps p);
    std::string caption() const;
    void setCaption(const std::string& text);
    Color foreColor() const;
    void setForeColor(Color c);
    Color backColor() const;
    void setBackColor(Color c);
    // What a screen reader says for the label instead of its caption (a table's cell: "7×8
    // 10かい 3かい まちがい" rather than "10"); empty: the caption.
    std::string description() const { return description_; }
    void setDescription(const std::string& text);

private:
    QWidget* create(QWidget* parent) override;
    Box layoutBox() const override { return p_.At; }
    Frame* container() const override { return p_.In; }
    bool layoutVisible() const override { return p_.Visible; }
    LabelProps p_;
    std::string description_;
};

// Keys a text box lets its window take before the box itself sees them.
enum class NavigationKey { Enter, Tab, BackTab };

class TextBox final : public Control {
public:
    using Control::Control;
    // Enter, Tab and Shift+Tab: the handler returns true when it took the key. Without one,
    // or when it declines, Tab moves the focus as usual and Enter in a multi-line box moves
    // to the next control instead of opening a new line.
    std::function<bool(NavigationKey)> Navigate;
    void layout(TextBoxProps p);
    std::string text() const;
    void setText(const std::string& text);
    Color foreColor() const;
    void setForeColor(Color c);

private:
    QWidget* create(QWidget* parent) override;
    void showText(QWidget* w, const std::string& text) const;
    Box layoutBox() const override { return p_.At; }
    Frame* container() const override { return p_.In; }
    bool layoutVisible() const override { return p_.Visible; }
    TextBoxProps p_;
};

class CommandButton final : public Control {
public:
    using Control::Control;
    void layout(ButtonProps p);
    std::string caption() const;
    void setCaption(const std::string& text);
    // True only while this button's own Click runs.
    bool value() const { return pressed_; }

private:
    friend class Control;
    QWidget* create(QWidget* parent) override;
    Box layoutBox() const override { return p_.At; }
    Frame* container() const override { return p_.In; }
    bool layoutVisible() const override { return p_.Visible; }
    bool layoutEnabled() const override { return p_.Enabled; }
    void applyReach() const; // whether the keyboard may reach it, as its window says
    ButtonProps p_;
    bool pressed_ = false;
};

class OptionButton final : public Control {
public:
    using Control::Control;
    void layout(OptionProps p);
    std::string caption() const;
    // True when selected; selecting one clears the others of its frame.
    bool value() const;
    void setValue(bool on);

private:
    QWidget* create(QWidget* parent) override;
    Box layoutBox() const override { return p_.At; }
    Frame* container() const override { return p_.In; }
    bool layoutVisible() const override { return p_.Visible; }
    OptionProps p_;
};

class Frame final : public Control {
public:
    using Control::Control;
    void layout(FrameProps p);
    std::string caption() const;

private:
    QWidget* create(QWidget* parent) override;
    Box layoutBox() const override { return p_.At; }
    Frame* container() const override { return nullptr; }
    bool layoutVisible() const override { return p_.Visible; }
    FrameProps p_;
};

class Line final : public Control {
public:
    using Control::Control;
    void layout(LineProps p);
    // End points in the container's units.
    double x1() const;
    double y1() const;
    double x2() const;
    double y2() const;
    void setEnds(double x1, double y1, double x2, double y2);
    Color borderColor() const;
    void setBorderColor(Color c);

private:
    QWidget* create(QWidget* parent) override;
    Box layoutBox() const override;
    Frame* container() const override { return p_.In; }
    bool layoutVisible() const override { return p_.Visible; }
    LineProps p_;
};

class Shape final : public Control {
public:
    using Control::Control;
    void layout(ShapeProps p);
    Color fillColor() const;
    void setFillColor(Color c);

private:
    QWidget* create(QWidget* parent) override;
    Box layoutBox() const override { return p_.At; }
    Frame* container() const override { return p_.In; }
    bool layoutVisible() const override { return p_.Visible; }
    ShapeProps p_;
};

class Image final : public Control {
public:
    using Control::Control;
    void layout(ImageProps p);

private:
    QWidget* create(QWidget* parent) override;
    Box layoutBox() const override { return p_.At; }
    Frame* container() const override { return p_.In; }
    bool layoutVisible() const override { return p_.Visible; }
    ImageProps p_;
};

// A timer raises Tick every interval milliseconds while it is enabled and its window loaded.
class Timer {
public:
    explicit Timer(Form* owner);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    std::function<void()> Tick;

    void layout(TimerProps p);
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    int interval() const { return interval_; }
    void setInterval(int ms);

private:
    friend class Form;
    friend class Application;
    void load();   // back to the layout's values when the window loads
    void unload(); // stopped with its window
    void reschedule();
    Form* form_;
    TimerProps p_;
    bool enabled_ = false;
    int interval_ = 0;
    bool loaded_ = false;
    long long due_ = 0;       // when the next tick is due, in the application's milliseconds
    bool tickQueued_ = false; // a tick waiting behind a running handler is not queued twice
    bool inTick_ = false;     // its own Tick is running
    long long tickDue_ = 0;   // when the running tick was due
};

// Controls sharing a name: Label1(0), Label1(3) … with one Click handler that gets the index.
template <class T> class ControlArray {
public:
    explicit ControlArray(Form* owner) : form_(owner) {}

    std::function<void(int Index)> Click;

    template <class Props> T& add(int index, Props p) {
        auto& slot = items_[index];
        if (!slot) {
            slot = std::make_unique<T>(form_);
            slot->index_ = index;
            // Every element raises the array's one handler with its own index.
            slot->Click = [this, index] {
                if (Click) Click(index);
            };
        }
        slot->layout(std::move(p));
        return *slot;
    }
    T& operator[](int index) { return *items_.at(index); }
    const T& operator[](int index) const { return *items_.at(index); }
    bool contains(int index) const { return items_.count(index) != 0; }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    size_t size() const { return items_.size(); }

private:
    Form* form_;
    std::map<int, std::unique_ptr<T>> items_;
};

} // namespace forms
