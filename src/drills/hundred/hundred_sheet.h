// HundredSheet: the ten-by-ten sheet both hundred-cell games are played on. Ten green column
// headers Label1(0..9) with the sign in the corner Label1(10), ten yellow row headers
// Label2(0..9), and the hundred answer boxes: row r of the grid is the array Text(r + 1), its
// column c the element c, so Cell(r, c) is Text1(c) for the top row and Text10(c) for the
// bottom one. Around the grid: the title, the date row, the instruction, the bear, the score,
// the time box, a zigzag of red squares and the buttons.
//
// It lays the sheet out from the look a game gives it, clears the boxes at a start and judges
// one box against its answer. What is drawn into the headers, which boxes count and what
// grading writes back is the game's own business.
#pragma once

#include "drills/common/drill_window.h"

#include <array>
#include <functional>
#include <string>

namespace drills {

class HundredSheet : public DrillWindow {
public:
    static constexpr int Size = 10; // rows and columns
    // The colour of a box's text on a fresh sheet, and of a correction written into it.
    static constexpr forms::Color FreshText = 0x00400000;
    static constexpr forms::Color Correction = forms::Red;

    // First index row 0-9, second index column 0-9.
    std::array<std::array<value::Single, Size>, Size> ExpectedAnswer{};

    forms::Label Label6{this};                      // the title
    forms::ControlArray<forms::Label> Label1{this}; // column headers 0-9, the sign in 10
    forms::ControlArray<forms::Label> Label2{this}; // row headers 0-9
    forms::ControlArray<forms::TextBox> Text1{this}, Text2{this}, Text3{this}, Text4{this},
        Text5{this}, Text6{this}, Text7{this}, Text8{this}, Text9{this}, Text10{this};
    forms::Label Label9{this};                      // the score
    forms::ControlArray<forms::Shape> Shape5{this}; // the zigzag under the instruction

    // The box of grid row 0-9 and column 0-9.
    forms::TextBox& Cell(int row, int column) { return (*rows_[size_t(row)])[column]; }

protected:
    struct Look {
        std::string Caption;
        int ClientWidth = 0, ClientHeight = 0;
        std::string Title;
        DateRow Date;
        std::string Instruction;
        forms::Box InstructionAt;
        forms::Color InstructionColor = forms::SystemButtonText;
        forms::Font InstructionFont;
        int BearLeft = 0;
        forms::Font ScoreFont;
    };
    HundredSheet(forms::Application& app, std::string name, const Look& look);

    // How one answer box looks; the sheet gives it per box.
    struct CellLook {
        forms::Color BackColor = forms::SystemWindow;
        int Height = 375;
    };
    // The hundred boxes in their font, chained for the keyboard row by row.
    void LayoutCells(const forms::Font& font,
                     const std::function<CellLook(int row, int column)>& look);
    // Enter and Tab along each row of the grid, then on to the next row.
    void ChainAllCells();

    // Column by column, the ten boxes of a column emptied and then given the fresh colour.
    void ClearCells();
    // A box is right when it holds more than blanks and the number it starts with, in single
    // precision, is the answer.
    static bool IsRight(const forms::TextBox& box, value::Single answer);
    // IsRight, with the problem noted for the learning record under its key.
    bool Judge(const forms::TextBox& box, std::string key, value::Single answer);
    // The answer written over the box's text, in red.
    static void Correct(forms::TextBox& box, value::Single answer);

    forms::Label& ScoreLabel() override { return Label9; }

private:
    const std::array<forms::ControlArray<forms::TextBox>*, Size> rows_{
        &Text1, &Text2, &Text3, &Text4, &Text5, &Text6, &Text7, &Text8, &Text9, &Text10};
};

} // namespace drills
