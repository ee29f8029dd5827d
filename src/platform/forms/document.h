// Document: a printed sheet described as plain data (texts, lines and boxes placed in
// millimetres on A4 pages, portrait or landscape), so a window can make one without the toolkit and
// the printing worker can draw it sharp, as text and lines, at the printer's own resolution.
#pragma once

#include "platform/forms/types.h"

#include <string>
#include <vector>

namespace forms {

// A text written in a box: its baseline sits where the font puts it in the box's height.
struct DocText {
    double Left = 0, Top = 0, Width = 0, Height = 0; // millimetres from the page's corner
    std::string Text;
    forms::Font Font{};
    Color ForeColor = Black;
    Align Alignment = Align::Left;
};

struct DocLine {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    Color LineColor = Black;
    double Width = 0.3; // millimetres
};

// A rectangle's outline, filled when asked (a shaded cell of a table).
struct DocBox {
    double Left = 0, Top = 0, Width = 0, Height = 0;
    Color LineColor = Black;
    double LineWidth = 0.3; // millimetres
    bool Filled = false;
    Color FillColor = White;
};

struct DocPage {
    std::vector<DocText> Texts;
    std::vector<DocLine> Lines;
    std::vector<DocBox> Boxes;
};

enum class Orientation { Portrait, Landscape };

struct Document {
    std::string Title; // the PDF's title and the name it is saved under
    std::vector<DocPage> Pages;
    Orientation Turned = Orientation::Portrait; // the pages' millimetres run as turned
};

// A4 portrait, in millimetres (landscape: the other way round).
inline constexpr double PageWidth = 210;
inline constexpr double PageHeight = 297;

} // namespace forms
