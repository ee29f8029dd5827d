/*
 * Builds the ten-by-ten sheet a hundred-cell game is played on, and gives the games the shared
 * steps for its hundred boxes. The constructor lays out everything except the boxes; a game's
 * constructor then calls LayoutCells, which adds the boxes row by row and chains them for the
 * keyboard. At a start a game calls ClearCells. At grading it calls Judge for each box it counts
 * and Correct for each one that fails, so the learning record and the red corrections come from
 * one pass.
 */
#include "drills/hundred/hundred_sheet.h"

namespace drills {

using namespace forms;

namespace {

// Neighbouring boxes and headers overlap by 15 twips, so the grid reads as one ruled sheet.
constexpr int Pitch = 600, RowPitch = 360;
// Box left edges are GridLeft + 600 × column and tops GridTop + 360 × row. With boxes 615 wide and
// 375 high, column 9 runs from 6480 to 7095 and row 9 from 5040 to 5415, above the instruction at
// 5640.
constexpr int GridLeft = 1080, GridTop = 1800;
// The headers reach 15 twips into the grid: the row headers span 480 to 1095 against GridLeft
// 1080, and the column headers span 1440 to 1815 against GridTop 1800.
constexpr int HeaderLeft = 480, HeaderTop = 1440;
constexpr Color HeaderGreen = 0x00C0FFC0, HeaderYellow = 0x0080FFFF;
constexpr Color ScoreBack = 0x00FFC0FF;

int columnLeft(int column) {
    return GridLeft + Pitch * column;
}
int rowTop(int row) {
    return GridTop + RowPitch * row;
}
} // namespace

// Only the pieces every game shares are placed here; the answer boxes wait for LayoutCells, and
// each game lays out its own option frames.
HundredSheet::HundredSheet(Application& app, std::string name, const Look& look)
    : DrillWindow(app, std::move(name)) {
    window({.Caption = look.Caption,
            .ClientWidth = look.ClientWidth,
            .ClientHeight = look.ClientHeight,
            .BackColor = SheetGreen});

    // Drawn on the sheet itself, under the labels and boxes.
    LayoutRule(1, 120, 480, 7320);
    LayoutRule(0, 120, 1080, 7320);

    // Header.
    Label6.layout(Title(look.Title, {360, 120, 3615, 255}));
    LayoutDateRow(look.Date, Mincho(9.75, Bold));

    // The headers around the grid.
    const LabelProps header{.Font = Gothic(14.25, Bold),
                            .BackColor = HeaderGreen,
                            .Alignment = Align::Center,
                            .BorderStyle = Border::Single};
    // The corner copies the header look with a larger font. It is element 10 of Label1, so the ten
    // column headers keep indices 0 to 9, matching the grid columns.
    LabelProps corner = header;
    corner.At = {HeaderLeft, HeaderTop, 615, 375};
    corner.Font = Gothic(15.75, Bold);
    Label1.add(10, corner);
    for (int i = 0; i < Size; ++i) {
        LabelProps column = header;
        // Each column header takes the left edge and width of the boxes below it, so header i
        // stands over column i.
        column.At = {columnLeft(i), HeaderTop, 615, 375};
        Label1.add(i, column);
    }
    for (int j = 0; j < Size; ++j) {
        LabelProps row = header;
        row.At = {HeaderLeft, rowTop(j), 615, 375};
        // Row headers differ from the column headers only in their yellow.
        row.BackColor = HeaderYellow;
        Label2.add(j, row);
    }

    // Under the grid.
    LayoutInstruction(look.Instruction, look.InstructionAt, look.InstructionColor,
                      look.InstructionFont);
    Image2.layout(Bear(look.BearLeft, 5640));
    Label9.layout({.At = {4440, 6960, 1095, 495},
                   .Font = look.ScoreFont,
                   .BackColor = ScoreBack,
                   .BorderStyle = Border::Single,
                   .Breaks = LineBreak::AtBlanks});
    Shape1.layout(
        {.Shape = ShapeKind::RoundedRectangle, .At = {6600, 6960, 2175, 735}, .BorderColor = Red});
    Label5.layout({.Caption = "タイム",
                   .At = {6720, 7080, 975, 375},
                   .Font = Mincho(14.25, Bold),
                   .BackColor = White});
    Label4.layout(TimeLabel(7800, 7080, Mincho(14.25, Bold)));
    // A zigzag of five squares, alternately low and high.
    for (int k = 0; k < 5; ++k)
        Shape5.add(k, ShapeProps{.At = {1680 + 240 * k, k % 2 == 0 ? 7560 : 7320, 255, 255},
                                 .FillStyle = Fill::Solid,
                                 .FillColor = 0x008080FF,
                                 .BorderVisible = false,
                                 .Back = BackStyle::Opaque,
                                 .BackColor = Red});
    LayoutButtons({.Start = {7680, 720},
                   .Grade = {3480, 6960},
                   .End = {7680, 1680},
                   .Print = {7680, 5880},
                   .EndCaption = "やめる"});
}

// Calls look once per box in row-major order and adds box c to row array r with that back colour
// and height; width and alignment are the same for all hundred.
void HundredSheet::LayoutCells(const Font& font,
                               const std::function<CellLook(int row, int column)>& look) {
    for (int r = 0; r < Size; ++r)
        for (int c = 0; c < Size; ++c) {
            const CellLook l = look(r, c);
            rows_[size_t(r)]->add(c, TextBoxProps{.At = {columnLeft(c), rowTop(r), 615, l.Height},
                                                  .Font = font,
                                                  .BackColor = l.BackColor,
                                                  .Alignment = Align::Center,
                                                  .MultiLine = true});
        }
    // Chaining comes last because Cell can only return boxes that have already been added.
    ChainAllCells();
}

// The chain holds 100 pointers, from Cell(0, 0) to Cell(9, 9). A game that chained only some
// boxes, such as a staircase of totals, restores the full chain by calling this again.
void HundredSheet::ChainAllCells() {
    // Like a paper grid: along each row, then on to the next, the last box back to the first.
    std::vector<TextBox*> readingOrder;
    for (int r = 0; r < Size; ++r)
        for (int c = 0; c < Size; ++c)
            readingOrder.push_back(&Cell(r, c));
    ChainAnswerBoxes(std::move(readingOrder));
}

// There is no visibility check, so hidden boxes are emptied too, and red corrections left by a
// grading are gone before the new numbers are drawn.
void HundredSheet::ClearCells() {
    for (int c = 0; c < Size; ++c) {
        for (int r = 0; r < Size; ++r)
            Cell(r, c).setText("");
        for (int r = 0; r < Size; ++r)
            Cell(r, c).setForeColor(FreshText);
    }
}

// The blank test comes first, so a box of spaces is wrong whatever the answer, zero included.
bool HundredSheet::IsRight(const TextBox& box, value::Single answer) {
    const std::string typed = box.text();
    return !LooksEmpty(typed) && value::ToSingle(value::Val(typed)) == answer;
}

// The typed text is read here, before any Correct call overwrites it, so the record keeps what the
// child wrote. Every judged box is noted, right or wrong, in the order the game judges them.
bool HundredSheet::Judge(const TextBox& box, std::string key, value::Single answer) {
    const bool right = IsRight(box, answer);
    NoteProblem(std::move(key), box.text(), answer, right);
    return right;
}

// The red stays until ClearCells at the next start gives the box FreshText again.
void HundredSheet::Correct(TextBox& box, value::Single answer) {
    box.setText(value::Str(answer));
    box.setForeColor(Correction);
}

} // namespace drills
