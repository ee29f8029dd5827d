// Vocabulary shared by windows and the runtime: colours, fonts, alignment and the layout
// properties of each kind of control. Plain data, no toolkit types, so a window's layout
// reads like a table and compiles without the toolkit's headers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace forms {

// &H00BBGGRR& as written in the layouts, or a system colour &H800000xx&.
using Color = uint32_t;

inline constexpr Color SystemWindow = 0x80000005;     // the system's window background
inline constexpr Color SystemWindowText = 0x80000008; // the system's window text
inline constexpr Color SystemButtonFace = 0x8000000F;
inline constexpr Color SystemButtonText = 0x80000012;
inline constexpr Color White = 0x00FFFFFF;
inline constexpr Color Black = 0x00000000;
inline constexpr Color Red = 0x000000FF;

enum class Weight { Regular, Bold };

struct Font {
    std::string Name = "ＭＳ Ｐゴシック";
    double Size = 9;
    Weight Bold = Weight::Regular;
};

// The two faces every window uses; the runtime maps them to installed proportional faces.
inline Font Gothic(double size, Weight w = Weight::Regular) {
    return {"ＭＳ Ｐゴシック", size, w};
}
inline Font Mincho(double size, Weight w = Weight::Regular) {
    return {"ＭＳ Ｐ明朝", size, w};
}
inline constexpr Weight Bold = Weight::Bold;

enum class Align { Left, Right, Center };
enum class Border { None, Single };
enum class BackStyle { Opaque, Transparent };
// Where a word-wrapped label may break its lines: wherever the script allows (between any two
// Japanese characters too), or only at blanks, for texts laid out with spaces so that a phrase
// such as "９０てん、まんてんだよ！" starts its own line whole.
enum class LineBreak { Anywhere, AtBlanks };
// How a label's caption meets its box: cut where it ends, or written smaller (and after a "/"
// on two lines) until it fits whole, as a table's cell showing any count.
enum class Fit { Clip, Shrink };

// Left, top, width and height in twips (1/1440 inch).
struct Box {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

class Frame;

struct LabelProps {
    std::string Caption;
    Box At;
    forms::Font Font{};
    Color BackColor = SystemButtonFace;
    Color ForeColor = SystemButtonText;
    Align Alignment = Align::Left;
    Border BorderStyle = Border::None;
    BackStyle Back = BackStyle::Opaque;
    bool AutoSize = false;
    bool Visible = true;
    Frame* In = nullptr;
    LineBreak Breaks = LineBreak::Anywhere;
    // The keyboard reaches the label (Tab, in layout order) and Enter or Space clicks it, as
    // a table's cell that opens something; a frame shows where the focus is.
    bool TabStop = false;
    Fit Fitting = Fit::Clip;
};

struct TextBoxProps {
    std::string Text;
    Box At;
    forms::Font Font{};
    Color BackColor = SystemWindow;
    Color ForeColor = SystemWindowText;
    Align Alignment = Align::Left;
    bool MultiLine = false;
    bool Visible = true;
    Frame* In = nullptr;
};

struct ButtonProps {
    std::string Caption;
    Box At;
    forms::Font Font{};
    Color BackColor = SystemButtonFace; // painted when the button is in graphical style
    bool Graphical = false;
    bool Visible = true;
    bool Enabled = true;
    Frame* In = nullptr;
};

struct OptionProps {
    std::string Caption;
    Box At;
    forms::Font Font{};
    Color BackColor = SystemButtonFace;
    Color ForeColor = SystemButtonText;
    bool Value = false;
    bool Visible = true;
    Frame* In = nullptr;
};

struct FrameProps {
    std::string Caption;
    Box At;
    forms::Font Font{};
    Color BackColor = SystemButtonFace;
    Color ForeColor = SystemButtonText;
    bool Visible = true;
};

struct LineProps {
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    Color BorderColor = Black;
    int BorderWidth = 1; // 1, 2, 3 or 5 pixels
    bool Visible = true;
    Frame* In = nullptr;
};

enum class ShapeKind { Rectangle, Oval, Circle, RoundedRectangle };
enum class Fill { Solid, CrossHatch, None };

struct ShapeProps {
    ShapeKind Shape = ShapeKind::Rectangle;
    Box At;
    Fill FillStyle = Fill::None;
    Color FillColor = Black;
    Color BorderColor = Black;
    bool BorderVisible = true;
    BackStyle Back = BackStyle::Transparent; // opaque shapes paint BackColor under the fill
    Color BackColor = White;
    bool Visible = true;
    Frame* In = nullptr;
};

struct ImageProps {
    std::string Picture; // an embedded picture's name, e.g. "bear"
    Box At;
    std::string Description; // what the picture shows, for screen readers
    bool Visible = true;
    Frame* In = nullptr;
};

struct TimerProps {
    int Interval = 0;
    bool Enabled = true;
};

enum class Placement { System, CenterScreen };

struct WindowProps {
    std::string Caption;
    int ClientWidth = 0, ClientHeight = 0; // twips
    Color BackColor = SystemButtonFace;
    forms::Font Font{};
    bool TitleBar = true; // false: no caption and no control box, a bare dialog border
    bool ShowInTaskbar = true;
    Placement StartUp = Placement::System;
    bool KeyPreview = false;
    // The window may be made larger than its client size (never smaller); Form_Resize follows.
    bool Sizable = false;
    // A window may measure in its own units: one unit is this many twips across and down.
    double ScaleX = 1.0, ScaleY = 1.0;
};

} // namespace forms
