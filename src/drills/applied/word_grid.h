// Form10: the hundred-cell word-problem sheet. A ten-by-ten grid of cyan answer boxes; a mouse
// click on a box draws that box's own word problem (from the table in word_problems.h) into
// the problem box under the grid and remembers its expected answer. The child may work any
// boxes in any order; "さいてん" marks the whole grid at once, 1 point a box, and writes the
// expected answer in red into every wrong or empty box.
//
// "スタート" draws nothing: it empties the grid, forgets every expected answer (a box not
// clicked since then expects 0), writes the headings and starts the clock. Clicks draw
// problems in every state, before a start and after a grading too.
#pragma once

#include "drills/common/drill_window.h"

#include <array>
#include <optional>

namespace drills {

class Form10 final : public DrillWindow {
public:
    static constexpr int Rows = 10, Columns = 10;
    static constexpr forms::Color CellCyan = 0x00FFFF00;
    static constexpr forms::Color CellText = 0x00400000;
    static constexpr forms::Color ProblemBlue = 0x00FF0000;

    // A and B of the problem last drawn in each column, whichever row it was drawn for.
    std::array<value::Single, Columns> FirstOperand{};
    std::array<value::Single, Columns> SecondOperand{};
    // Expected answer of each cell, [row − 1][column]; 0 for a cell not clicked since the last
    // start.
    std::array<std::array<value::Single, Columns>, Rows> ExpectedAnswer{};

    // The cells: row r is the array Text<r>, indexed by column.
    forms::ControlArray<forms::TextBox> Text1{this}, Text2{this}, Text3{this}, Text4{this},
        Text5{this}, Text6{this}, Text7{this}, Text8{this}, Text9{this}, Text10{this};
    forms::ControlArray<forms::Label> Label1{this}; // column headings 0-9, the corner 10
    forms::ControlArray<forms::Label> Label2{this}; // row headings
    forms::Label Label6{this};                      // the title
    forms::Label Label9{this};                      // the score
    forms::ControlArray<forms::Shape> Shape5{this}; // the little squares under the grid
    // Label3 (from the cycle) is the problem box.

    explicit Form10(forms::Application& app);

    void Form_Load() override;
    // A mouse click on cell (row, column): draws its problem. Row 1 to 10, column 0 to 9.
    void Cell_Click(int row, int column);

    // The text box of cell (row, column).
    forms::TextBox& Cell(int row, int column);

private:
    void StartSheet() override;
    void MarkSheet() override;
    forms::Label& ScoreLabel() override { return Label9; }

    forms::ControlArray<forms::TextBox>& Row(int row);

    // The numbers each cell's problem was drawn with, for the learning record's key
    // ("10-1: 150, 120"); none for a cell not clicked since the last start.
    struct Operands {
        value::Single A = 0, B = 0;
    };
    std::array<std::array<std::optional<Operands>, Columns>, Rows> CellOperands{};
    value::Single DrawOperand(int count, int first, int factor);
};

} // namespace drills
