/*
 * Fills the hundred-cell sheet with addition or subtraction problems and grades it. StartSheet
 * finds the HeaderDraws row for the selected operation and level, draws ten column and ten row
 * numbers into ColumnNumbers, RowNumbers and their header labels, and records the operation in
 * SheetOperation. MarkSheet reads those same arrays and that operation to work out each box's
 * answer, scores the right boxes and writes the answer over the rest. Before any start the arrays
 * hold zeros and the selected operation is used.
 */
#include "drills/hundred/sum_grid.h"

#include "drills/common/digit_orders.h"
#include "windows/windows.h"

namespace drills {

using namespace forms;

namespace {

// How one side's ten headers are drawn. Uniform: each Int(Rnd × Count) + First on its own.
// FromDigitOrder: one key drawn for a DigitOrders row, so every digit comes once, each entry
// then raised by its own Int(Rnd × Count) + First, or by First alone when Count is 0.
enum class Source { Uniform, FromDigitOrder };
struct SideDraw {
    Source From;
    int Count, First;
};
// StartSheet uses the row whose Op and Level match; each operation has exactly one row for each
// level from 1 to 3.
struct HeaderDraw {
    Form7::Operation Op;
    int Level;
    SideDraw Columns, Rows; // drawn in this order
};
// Subtraction never goes below 2: the smallest column number tops the largest row number.
constexpr HeaderDraw HeaderDraws[] = {
    // 1-99 and the digits 0-9: answers 1-108.
    {Form7::Operation::Addition, 1, {Source::Uniform, 99, 1}, {Source::FromDigitOrder, 0, 0}},
    // 1-99 and 11-59: answers 12-158.
    {Form7::Operation::Addition, 2, {Source::Uniform, 99, 1}, {Source::Uniform, 49, 11}},
    // 101-199 and 1-99: answers 102-298.
    {Form7::Operation::Addition, 3, {Source::Uniform, 99, 101}, {Source::Uniform, 99, 1}},
    // The digits each raised by 21-29, so 21-38, less 10-19 each once: answers 2-28.
    {Form7::Operation::Subtraction,
     1,
     {Source::FromDigitOrder, 9, 21},
     {Source::FromDigitOrder, 0, 10}},
    // 51-99 less 11-49: answers 2-88.
    {Form7::Operation::Subtraction, 2, {Source::Uniform, 49, 51}, {Source::Uniform, 39, 11}},
    // 101-199 less 1-99: answers 2-198.
    {Form7::Operation::Subtraction, 3, {Source::Uniform, 99, 101}, {Source::Uniform, 99, 1}},
};

std::string instruction(Form7::Operation op) {
    return op == Form7::Operation::Addition ? "みどり色のカズと き色のカズを たしてください。"
                                            : "みどりのカズからき色のカズを ひいてください。";
}
} // namespace

Form7::Form7(Application& app)
    : HundredSheet(app, std::string(windows::HundredCells),
                   {.Caption = "Hokta  ２年生の  百ますゲーム",
                    .ClientWidth = 9000,
                    .ClientHeight = 7740,
                    .Title = "二年生 の 百ますゲーム",
                    .Date = UsualDateRow(DateCaptions::Kanji),
                    .Instruction = "はじめに たしざんか、ひきざん、か えらんでください。" +
                                   std::string(18, ' ') +
                                   "レベル　を えらんで　   つぎに かいし をおしてね",
                    .InstructionAt = {1080, 5640, 3600, 1200},
                    .InstructionFont = Mincho(12, Bold),
                    .BearLeft = 5880,
                    .ScoreFont = Mincho(12, Bold)}) {
    // Only the top-left box, Cell(0, 0), is white; every box keeps the default height of 375.
    LayoutCells(Gothic(12, Bold), [](int row, int column) {
        return CellLook{.BackColor = row == 0 && column == 0 ? White : SystemWindow};
    });
    LayoutChoices({.Caption = "えらんでね",
                   .At = {7680, 2640, 1335, 1455},
                   .ForeColor = FrameTextBlue,
                   .Options = {{"たしざん", {120, 360, 1095, 285}},
                               {"ひきざん", {120, 840, 1095, 315}, SystemWindow}}});
    OptionFrame levels = ThreeLevels(7680, 4320);
    levels.ForeColor = FrameTextBlue;
    LayoutLevels(levels);
}

// Option2 decides alone: with Option1 or neither selected, the sheet adds.
Form7::Operation Form7::SelectedOperation() const {
    return Option2.value() ? Operation::Subtraction : Operation::Addition;
}

void Form7::StartSheet() {
    Score = 0;
    ClearCells();
    for (auto& row : ExpectedAnswer)
        row.fill(0);
    Label9.setCaption("");
    const Operation op = SelectedOperation();
    Label1[10].setCaption(op == Operation::Addition ? "＋" : "－");
    Label3.setCaption(instruction(op));

    // For a digit order, one DigitOrders index from 1 to 9 is drawn before the ten raises. For
    // example, at subtraction level 1, an entry of 4 with a raise drawn from 21 to 29, say 23,
    // gives a column of 27; rows have Count 0, so an entry of 4 becomes exactly 14.
    const auto drawSide = [this](const SideDraw& side, std::array<value::Single, Size>& numbers,
                                 ControlArray<Label>& labels) {
        const DigitOrder* order = nullptr;
        if (side.From == Source::FromDigitOrder)
            order = &DigitOrders[size_t(value::CInt(DrawWhole(9, 1)))];
        for (int k = 0; k < Size; ++k) {
            const value::Single raise =
                side.Count > 0 ? DrawWhole(side.Count, side.First) : value::Single(side.First);
            // A uniform side has no order, so each number is its raise alone.
            numbers[size_t(k)] = (order ? value::Single((*order)[size_t(k)]) : 0) + raise;
            // The header shows the same number MarkSheet grades with.
            labels[k].setCaption(value::Str(numbers[size_t(k)]));
        }
    };
    const int level = Level();
    // Columns are drawn before rows, so the random draws are used in that order. SheetOperation is
    // set only when a row matches.
    for (const HeaderDraw& d : HeaderDraws) {
        if (d.Op != op || d.Level != level) continue;
        drawSide(d.Columns, ColumnNumbers, Label1);
        drawSide(d.Rows, RowNumbers, Label2);
        SheetOperation = op;
    }
}

// Falls back to the selected operation only before the first start, when SheetOperation is still
// empty.
void Form7::MarkSheet() {
    const Operation op = SheetOperation.value_or(SelectedOperation());
    Score = 0;
    for (int i = 0; i < Size; ++i)
        for (int j = 0; j < Size; ++j) {
            // Answers are stored row first. For example, column 27 less row 14 puts 13 at
            // ExpectedAnswer[row][column], the same place that Cell(row, column) reads.
            ExpectedAnswer[size_t(j)][size_t(i)] =
                op == Operation::Addition ? ColumnNumbers[size_t(i)] + RowNumbers[size_t(j)]
                                          : ColumnNumbers[size_t(i)] - RowNumbers[size_t(j)];
            TextBox& box = Cell(j, i);
            const value::Single column = ColumnNumbers[size_t(i)], row = RowNumbers[size_t(j)];
            // Judge runs before Correct, so the child's own text is noted; each right box scores
            // one, for a total of 0 to 100.
            if (Judge(box,
                      op == Operation::Addition ? learning::sumKey(column, row)
                                                : learning::differenceKey(column, row),
                      ExpectedAnswer[size_t(j)][size_t(i)]))
                ++Score;
            else
                Correct(box, ExpectedAnswer[size_t(j)][size_t(i)]);
        }
}

} // namespace drills
