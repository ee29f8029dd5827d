// A window: its layout, its lifecycle (load, show, unload), its drawing layer and printing.
// A window's class derives from Form, declares its controls as members, writes its layout
// in its constructor and sets one handler per event. The Form object lives from its first
// Show to the end of the program; Unload destroys only the widgets, and the next Show builds
// them again from the layout and raises Load. Members of the derived class keep their values.
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/document.h"
#include "platform/forms/types.h"
#include "platform/value/value.h"

#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace forms {

class Application;
class FormWindow;
class DrawingLayer;

class Form {
public:
    Form(Application& app, std::string name);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& name() const { return name_; }
    Application& app() const { return app_; }

    // Loads the window if needed (controls from the layout, Load raised), shows it modeless
    // and brings it to the front.
    void Show();
    // Shows another window of the program by name; a name the program lacks does nothing.
    void Show(std::string_view formName);
    // Destroys the widgets and stops the timers; the program ends when no window is loaded.
    void Unload();
    // Ends the program at once, closing every window.
    void End();
    bool loaded() const { return window_ != nullptr; }

    // Events of the window itself.
    virtual void Form_Load() {}
    virtual void Form_KeyPress(int& /*KeyAscii*/) {}
    // The window is about to close, its controls still standing: by Unload (the program's or
    // the close box's) or at the program's end. For keeping what must not be lost; it shows
    // nothing and opens nothing.
    virtual void Closing() {}
    // A sizable window was made larger or smaller; ScaleWidth and ScaleHeight say how large.
    virtual void Form_Resize() {}
    // The client area's size now, in twips.
    double ScaleWidth() const;
    double ScaleHeight() const;

    // Keyboard safety, decided by the window. Whether the keyboard may reach a button (Tab,
    // Enter, Space, the focus a hiding control hands on); one it cannot reach still takes
    // every click of the mouse. Asked when the button is built and when its caption changes.
    virtual bool ReachedByKeyboard(const CommandButton& /*button*/) const { return true; }
    // A control that holds the keyboard focus is about to hide or to be disabled. The window
    // may give the focus a place of its own choosing (or none, ClearFocus) and return true;
    // false leaves it to the toolkit's order.
    virtual bool FocusLeaving(const Control& /*leaving*/) { return false; }
    // No control of this window holds the focus; keys go to the window itself.
    void ClearFocus();
    // Tab takes the keyboard through these controls in this order (hidden or disabled ones are
    // passed over), where the order of the layout is not the order on screen. From Form_Load on.
    void TabOrder(const std::vector<Control*>& order);

    // The drawing layer: points and texts drawn on the window, above its pictures.
    double CurrentX = 0, CurrentY = 0;
    void Cls();                                 // erases drawn points and text
    void PSet(double x, double y, Color color); // one point, in the window's units
    void Print(std::string_view text);          // at (CurrentX, CurrentY), then a new line
    std::vector<std::string> printedTexts() const { return printed_; }
    long long drawnPoints() const { return points_; }

    // Sends the window's client area to the default printer at its true size, with no
    // dialog, without waiting for the printer. False when the window is not loaded or a
    // print is still under way; how a job ended is the application's printer().
    bool PrintForm();
    // Sends a drawn document (pages of text and lines) the same way: to the default printer
    // with no dialog, or as a PDF in the documents folder when there is none. False when a
    // print is still under way.
    bool PrintDocument(Document doc);

    // A long handler calls this to say its animation has advanced by the given milliseconds
    // of its own time; the runtime presents a frame when the display is due for one.
    void Pace(double milliseconds);

    // Value services drawn from the application's one generator.
    value::Single Rnd();
    void Randomize();

    // For tools and tests: the window's current pixels, written as PNG.
    bool saveImage(const std::string& path) const;
    QWidget* window() const; // the toolkit window while loaded, for the runtime and tests
    const WindowProps& props() const { return props_; }
    double scaleX() const { return props_.ScaleX; }
    double scaleY() const { return props_.ScaleY; }
    unsigned generation() const { return generation_; } // counts loads

protected:
    void window(WindowProps p) { props_ = std::move(p); }

private:
    friend class Control;
    friend class Timer;
    friend class Application;
    friend class FormWindow;
    void load();
    void destroyWidgets();
    void keyPressed(int& keyAscii);
    void resized();

    Application& app_;
    std::string name_;
    WindowProps props_;
    FormWindow* window_ = nullptr;
    DrawingLayer* drawing_ = nullptr;
    std::vector<Control*> controls_; // in layout order: later ones stand in front
    std::vector<Timer*> timers_;
    std::vector<std::string> printed_;
    long long points_ = 0;
    unsigned generation_ = 0;
};

} // namespace forms
