/*
 * Builds and runs the hundred-cell word-problem sheet. The constructor lays out the headings, a
 * ten-by-ten grid of answer boxes and the drill buttons, and hooks each row's click to Cell_Click
 * with its row number. StartSheet wipes the boxes, the expected answers and the recorded operands.
 * Cell_Click looks up the cell's problem, draws its operands in the order that problem asks for,
 * shows the text, and stores the expected answer and the operands under [row − 1][column].
 * MarkSheet reads every box through Val and ToSingle, counts the matches, notes each drawn cell in
 * the learning record and writes the answer in red over each miss.
 */
#include "drills/applied/word_grid.h"

#include "drills/applied/word_problems.h"
#include "windows/windows.h"

#include <utility>

namespace drills {

using namespace forms;

namespace {

// Shown by Form_Load until a sheet is started, when StartSheet puts StartPrompt in the same label.
constexpr const char* LoadPrompt = " スタート をおしてね ！";
constexpr const char* StartPrompt =
    "あおい はこを　おすともんだいが　でます、     このはこに　こたえてね！";

// Column 0 starts at 1080 and each next column is 600 further right, so column 9 sits at 1080 +
// 5400 = 6480; the headings and the boxes both use this, so they line up.
int cellLeft(int column) {
    return 1080 + 600 * column;
}
// Takes the 1-based row: row 1 is at 1560 and each next row is 360 lower, so row 10 is at 4800.
// This is why the heading loop passes j + 1.
int cellTop(int row) {
    return 1560 + 360 * (row - 1);
}

// The ten rows of cells, row 1 first.
constexpr ControlArray<TextBox> Form10::*RowArrays[Form10::Rows] = {
    &Form10::Text1, &Form10::Text2, &Form10::Text3, &Form10::Text4, &Form10::Text5,
    &Form10::Text6, &Form10::Text7, &Form10::Text8, &Form10::Text9, &Form10::Text10,
};
} // namespace

Form10::Form10(Application& app) : DrillWindow(app, std::string(windows::WordProblems)) {
    window({.Caption = "Hokta  ２年生 の 百ます 応用問題",
            .ClientWidth = 9405,
            .ClientHeight = 8160,
            .BackColor = White});

    // Drawn on the sheet itself, under the labels and boxes.
    LayoutRule(1, 120, 480, 7320);
    LayoutRule(0, 120, 1080, 7320);
    Shape1.layout(
        {.Shape = ShapeKind::RoundedRectangle, .At = {6600, 6960, 2175, 735}, .BorderColor = Red});
    // Five small squares whose tops alternate between 7560 and 7320 along the bottom edge, each
    // filled and drawn without a border.
    const Box squares[] = {{1680, 7560, 255, 255},
                           {1920, 7320, 255, 255},
                           {2160, 7560, 255, 255},
                           {2400, 7320, 255, 255},
                           {2640, 7560, 255, 255}};
    for (int i = 0; i < 5; ++i)
        Shape5.add(i, ShapeProps{.At = squares[i],
                                 .FillStyle = Fill::Solid,
                                 .FillColor = 0x008080FF,
                                 .BorderVisible = false,
                                 .BackColor = Red});

    // Header.
    Label6.layout(Title(" ２年生の 百ます　おうよう もんだい", {360, 120, 4935, 255}));
    LayoutDateRow(UsualDateRow(DateCaptions::Kanji), Mincho(9.75, Bold));

    // Headings: the corner, the columns across the top, the rows down the left.
    const LabelProps heading{
        .Font = Gothic(14.25, Bold), .Alignment = Align::Center, .Back = BackStyle::Transparent};
    LabelProps corner = heading;
    corner.At = {480, 1200, 615, 375};
    corner.Font = Gothic(15.75, Bold);
    // The corner is entry 10 so that entries 0 to 9 can be the column headings, indexed by column;
    // StartSheet empties its caption.
    Label1.add(10, corner);
    for (int c = 0; c < Columns; ++c) {
        LabelProps column = heading;
        // Column 3's heading is 735 wide instead of 615, while its boxes keep the 615 width.
        column.At = {cellLeft(c), 1200, c == 3 ? 735 : 615, 375};
        Label1.add(c, column);
    }
    for (int j = 0; j < Rows; ++j) {
        LabelProps row = heading;
        row.At = {480, cellTop(j + 1), 615, 375};
        Label2.add(j, row);
    }

    // The problem box, the bear, the score and the time.
    LayoutInstruction("", {1080, 5400, 4200, 1200}, ProblemBlue);
    Image2.layout(Bear(5880, 5400));
    Label9.layout({.At = {4440, 6960, 1215, 495},
                   .Font = Mincho(12, Bold),
                   .BackColor = 0x00FFC0FF,
                   .BorderStyle = Border::Single});
    Label5.layout({.Caption = "タイム",
                   .At = {6720, 7080, 975, 375},
                   .Font = Mincho(14.25, Bold),
                   .BackColor = White});
    Label4.layout(TimeLabel(7800, 7080, Mincho(14.25, Bold)));

    // Boxes and buttons stand in front of everything drawn or written on the sheet.
    for (int r = 1; r <= Rows; ++r) {
        for (int c = 0; c < Columns; ++c)
            Row(r).add(c, TextBoxProps{.At = {cellLeft(c), cellTop(r), 615, 375},
                                       .Font = Gothic(9.75, Bold),
                                       .BackColor = CellCyan,
                                       .Alignment = Align::Center,
                                       .MultiLine = true});
        // r is captured by value so each row's handler reports its own row; the control array
        // supplies the column index.
        Row(r).Click = [this, r](int c) { Cell_Click(r, c); };
    }
    LayoutButtons({.Start = {7680, 840},
                   .Grade = {3480, 6960},
                   .End = {7680, 1680},
                   .Print = {7680, 5880},
                   .EndCaption = "やめる"});

    // Gathered in row-major order: row 1 columns 0 to 9, then row 2, down to row 10 column 9,
    // which makes 100 boxes handed to ChainAnswerBoxes in that order.
    std::vector<TextBox*> boxes;
    for (int r = 1; r <= Rows; ++r)
        for (int c = 0; c < Columns; ++c)
            boxes.push_back(&Cell(r, c));
    ChainAnswerBoxes(std::move(boxes));
}

ControlArray<TextBox>& Form10::Row(int row) {
    // Rows are 1-based and RowArrays is 0-based: row 1 is Text1 at index 0 and row 10 is Text10 at
    // index 9. Callers must keep row within 1 to 10.
    return this->*RowArrays[row - 1];
}

TextBox& Form10::Cell(int row, int column) {
    return Row(row)[column];
}

void Form10::Form_Load() {
    DrillWindow::Form_Load();
    Label3.setCaption(LoadPrompt);
}

void Form10::StartSheet() {
    // Empties each box and sets its colour back to CellText, so boxes painted red by the last
    // MarkSheet start out plain.
    Score = 0;
    for (int c = 0; c < Columns; ++c) {
        for (int r = 1; r <= Rows; ++r)
            Cell(r, c).setText("");
        for (int r = 1; r <= Rows; ++r)
            Cell(r, c).setForeColor(CellText);
    }
    // Sets every expected answer back to 0 and every CellOperands entry to empty. Until a cell is
    // clicked, it expects 0 and is left out of the learning record.
    ExpectedAnswer = {};
    CellOperands = {};
    Label9.setCaption("");
    Label3.refresh();
    Label1[10].setCaption("");
    Label3.setCaption(StartPrompt);
    // The headings show 0 to 9, and the operand arrays hold the same values. Column c's B
    // therefore starts as c until a click in that column draws a new one.
    for (int i = 0; i < Columns; ++i) {
        FirstOperand[i] = value::Single(i);
        Label1[i].setCaption(value::Str(FirstOperand[i]));
    }
    for (int i = 0; i < Rows; ++i) {
        SecondOperand[i] = value::Single(i);
        Label2[i].setCaption(value::Str(SecondOperand[i]));
    }
}

// Scales DrawWhole's whole number by factor: a factor of 100 turns a draw of 27 into 2700.
value::Single Form10::DrawOperand(int count, int first, int factor) {
    return DrawWhole(count, first) * value::Single(factor);
}

void Form10::Cell_Click(int row, int column) {
    using applied::DrawOrder;
    const applied::WordProblem& p = applied::WordProblemOf(row, column);
    const auto draw = [this](const applied::Draw& d) {
        return DrawOperand(d.Count, d.First, d.Factor);
    };
    // b starts as the B last stored for this column, from whichever row was clicked. AOnly leaves
    // it as it is, so it is passed to ProblemText, stored back and kept in the learning key,
    // although the A-only formulas in the table never read it.
    value::Single a = 0, b = SecondOperand[column];
    switch (p.Order) {
    case DrawOrder::AThenB:
        a = draw(p.A);
        b = draw(p.B);
        break;
    case DrawOrder::BThenA:
        b = draw(p.B);
        a = draw(p.A);
        break;
    case DrawOrder::AOnly:
        a = draw(p.A);
        break;
    case DrawOrder::BIsAPlusOne:
        // Used by the clock problem that asks which two numbers the hand lies between: a drawn 7
        // gives b = 8.
        a = draw(p.A);
        b = a + 1;
        break;
    case DrawOrder::AThenBLargerAsA:
        a = draw(p.A);
        b = draw(p.B);
        // Swaps the values so that a is never below b: a drawn pair of 12 and 17 becomes a = 17, b
        // = 12, and AMinusB then gives 5.
        if (a < b) std::swap(a, b);
        break;
    }
    // Overwrites the column's shared pair whichever row was clicked, so a later AOnly click in
    // this column reuses this b.
    FirstOperand[column] = a;
    SecondOperand[column] = b;
    Label3.setCaption(applied::ProblemText(p, a, b));
    ExpectedAnswer[row - 1][column] = applied::ExpectedAnswerOf(p.Answer, a, b);
    // MarkSheet notes a cell in the learning record only if it has a value here.
    CellOperands[size_t(row - 1)][size_t(column)] = Operands{a, b};
}

void Form10::MarkSheet() {
    // Counts from zero on each marking, so marking twice does not add the scores together.
    Score = 0;
    for (int c = 0; c < Columns; ++c)
        for (int r = 1; r <= Rows; ++r) {
            TextBox& box = Cell(r, c);
            const std::string typed = box.text();
            // Taken to single precision: a typed 45.0 is the 45 that was expected.
            const value::Single v = value::ToSingle(value::Val(typed));
            const value::Single expected = ExpectedAnswer[r - 1][c];
            // A blank box reads 0 through Val, which would match the 0 that an unclicked cell
            // expects. The LooksEmpty check stops such a box from counting as right.
            const bool right = v == expected && !LooksEmpty(typed);
            // The cell and the numbers its problem was drawn with: "10-1: 150, 120". A cell
            // whose problem was never drawn showed the child nothing: it is no problem of hers
            // (the sheet marks it all the same).
            if (const auto& drawn = CellOperands[size_t(r - 1)][size_t(c)])
                NoteProblem(learning::wordCellKey(r, c, drawn->A, drawn->B), typed, expected,
                            right);
            if (right) {
                ++Score;
            } else {
                // A wrong or blank box gets the expected value written in red; StartSheet sets the
                // colour back.
                box.setText(value::Str(expected));
                box.setForeColor(Red);
            }
        }
}

} // namespace drills
