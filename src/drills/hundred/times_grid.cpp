#include "drills/hundred/times_grid.h"

#include "windows/windows.h"

namespace drills {

using namespace forms;

namespace {

constexpr Color LightBlue = 0x00FFFF00;

// The last row and the last column of the sheet: the total boxes of the addition table.
bool isTotalBox(int row, int column) {
    return (column == 9 && row < 9) || (row == 9 && column < 9);
}

// Rows 1-4 and columns 0-3 hold the small totals, worth 5; the rest are worth 6, 100 in all.
value::Integer rowPoints(int r) {
    return r <= 4 ? 5 : 6;
}
value::Integer columnPoints(int c) {
    return c <= 3 ? 5 : 6;
}
} // namespace

Form8::Form8(Application& app)
    : HundredSheet(
          app, std::string(windows::HundredTimesTable),
          {.Caption = "Hokta  ２年生 の 九九 百ます ゲーム",
           .ClientWidth = 9390,
           .ClientHeight = 8310,
           .Title = "二年生 の ”九九” 百ますゲーム",
           // The day and name boxes give the captions "日" and "名前" something to be filled.
           .Date = {.Month = {840, 600, 495, 375},
                    .MonthCaption = {1320, 600, 375, 255},
                    .Day = {2160, 600, 615, 375},
                    .DayCaption = {2880, 600, 375, 255},
                    .NameCaption = {4080, 600, 855, 375},
                    .Name = {5040, 600, 2055, 375},
                    .MonthText = "月",
                    .DayText = "日",
                    .NameText = "名前"},
           .Instruction = "はじめに  えらんでね を        えらんでください。    "
                          "レベル　を えらんで！　　 つぎに かいし をおしてね",
           .InstructionAt = {480, 5640, 3600, 1200},
           .InstructionColor = Red,
           .InstructionFont = Mincho(9.75, Bold),
           .BearLeft = 6240,
           .ScoreFont = Mincho(9.75, Bold)}) {
    LayoutCells(Gothic(14.25, Bold), [](int row, int column) {
        CellLook look;
        if (isTotalBox(row, column)) look.BackColor = LightBlue;
        if ((row == 0 && column == 0) || (row == 9 && column == 9)) look.BackColor = White;
        if (row == 2 && column == 0) look.Height = 420;
        return look;
    });
    LayoutChoices({.Caption = "えらんでね",
                   .At = {7680, 2640, 1215, 1455},
                   .ForeColor = FrameTextBlue,
                   .Options = {{"たしざん九九", {120, 240, 975, 405}},
                               // As tall as the first, so its two lines both show.
                               {"九九   けいさん", {120, 840, 975, 405}, SystemWindow}}});
    OptionFrame levels = ThreeLevels(7680, 4320);
    levels.ForeColor = FrameTextBlue;
    levels.OptionFont = Mincho(8.25);
    LayoutLevels(levels);

    Option1.Click = [this] { Option1_Click(); };
}

void Form8::Option1_Click() {
    ShowUpperLevels(false);
}

Form8::Game Form8::SelectedGame() const {
    return Option2.value() ? Game::TimesTable : Game::AdditionTable;
}

void Form8::ShowTenthRowAndColumn(bool on) {
    for (int c = 0; c < Size; ++c)
        Text10[c].setVisible(on);
    for (int r = 0; r < 9; ++r)
        Cell(r, 9).setVisible(on);
    Label1[9].setVisible(on);
    Label2[9].setVisible(on);
}

void Form8::ShowUpperLevels(bool on) {
    Option6.setVisible(on);
    Option7.setVisible(on);
}

void Form8::StartSheet() {
    const Game game = SelectedGame();
    Score = 0;
    // The whole ten-by-ten sheet for the addition table, nine by nine for the times table;
    // shown or hidden once, so the boxes do not flicker.
    ShowTenthRowAndColumn(game == Game::AdditionTable);
    for (int k = 0; k < Size; ++k) {
        for (auto* headers : {&Label1, &Label2}) {
            (*headers)[k].setForeColor(Black);
            (*headers)[k].setCaption("");
        }
    }
    for (auto& row : SumCells)
        row.fill(std::nullopt);
    ClearCells();
    for (auto& row : ExpectedAnswer)
        row.fill(0);
    Label1[10].setCaption("");
    Label9.setCaption("");
    if (game == Game::AdditionTable)
        DrawStaircase();
    else
        DrawTimesTable();
    SheetGame = game;
}

void Form8::DrawStaircase() {
    ShowUpperLevels(false);
    Label1[10].setCaption("＋");
    RepeatedNumber = DrawWhole(9, 1);
    Label3.setCaption("よこのかず、　たてのかず　を たして     みずいろ のマス にいれてください。" +
                      std::string(54, ' ') + "　" + value::Str(RepeatedNumber) +
                      "  が  なんこある  いくつかな ! ");
    // Sheet row r holds k in its last r columns before the total box.
    for (int r = 1; r <= 9; ++r)
        for (int c = 9 - r; c <= 8; ++c) {
            SumCells[size_t(r - 1)][size_t(c)] = RepeatedNumber;
            Cell(r - 1, c).setText(value::Str(RepeatedNumber));
        }
    // The child fills only the totals: Enter and Tab walk down the column of totals, then
    // along the row of totals from the left, then back to the top one.
    std::vector<TextBox*> totals;
    for (int r = 0; r < 9; ++r)
        totals.push_back(&Cell(r, 9));
    for (int c = 0; c < 9; ++c)
        totals.push_back(&Cell(9, c));
    ChainAnswerBoxes(std::move(totals));
}

void Form8::DrawTimesTable() {
    ShowUpperLevels(true);
    Label1[10].setCaption("×");
    Label3.setCaption("みどり色のカズと き色のカズを かけてください。");
    const auto inOrder = [](std::array<value::Single, Factors>& factors) {
        for (int k = 0; k < Factors; ++k)
            factors[size_t(k)] = value::Single(k + 1);
    };
    const auto mixed = [this](std::array<value::Single, Factors>& factors) {
        const FactorOrder& order = FactorOrders[size_t(value::CInt(DrawWhole(9, 1)))];
        for (int k = 0; k < Factors; ++k)
            factors[size_t(k)] = value::Single(order[size_t(k)]);
    };
    switch (Level()) {
    case 1:
        inOrder(ColumnFactors);
        inOrder(RowFactors);
        break;
    case 2:
        inOrder(ColumnFactors);
        mixed(RowFactors);
        break;
    default:
        mixed(ColumnFactors);
        mixed(RowFactors); // drawn on its own: both sides may come out alike
        break;
    }
    for (int k = 0; k < Factors; ++k) {
        Label1[k].setCaption(value::Str(ColumnFactors[size_t(k)]));
        Label2[k].setCaption(value::Str(RowFactors[size_t(k)]));
    }
    ChainAllCells();
}

void Form8::MarkSheet() {
    Score = 0;
    if (GradedGame() == Game::AdditionTable)
        MarkStaircase();
    else
        MarkTimesTable();
}

void Form8::MarkStaircase() {
    // The staircase ends in column 8 of every row it fills; before the first addition-table
    // start it holds nothing, and there is no total to show.
    if (!SumCells[0][8]) return;
    for (int k = 0; k < Size; ++k) {
        Label1[k].setForeColor(Red);
        Label2[k].setForeColor(Red);
    }
    // Totals come from the numbers the start placed, not from the boxes, which the child may
    // have typed over.
    for (int r = 1; r <= 9; ++r) {
        value::Single total = 0;
        for (int c = 0; c <= 8; ++c)
            total += SumCells[size_t(r - 1)][size_t(c)].value_or(0);
        SumCells[size_t(r - 1)][9] = total;
        ExpectedAnswer[size_t(r - 1)][9] = total;
        // A total reads as the staircase asks it: "7が3こ".
        if (Judge(Cell(r - 1, 9), learning::groupsKey(RepeatedNumber, r), total))
            Score = value::Integer(Score + rowPoints(r));
        Label2[r - 1].setCaption(value::Str(total));
    }
    for (int c = 0; c <= 8; ++c) {
        value::Single total = 0;
        for (int r = 1; r <= 9; ++r)
            total += SumCells[size_t(r - 1)][size_t(c)].value_or(0);
        SumCells[9][size_t(c)] = total;
        ExpectedAnswer[9][size_t(c)] = total;
        if (Judge(Text10[c], learning::groupsKey(RepeatedNumber, c + 1), total))
            Score = value::Integer(Score + columnPoints(c));
        Label1[c].setCaption(value::Str(total));
    }
}

void Form8::MarkTimesTable() {
    for (int i = 0; i < Factors; ++i)
        for (int j = 0; j < Factors; ++j) {
            const value::Single product = ColumnFactors[size_t(i)] * RowFactors[size_t(j)];
            ExpectedAnswer[size_t(j)][size_t(i)] = product;
            TextBox& box = Cell(j, i);
            if (Judge(box, learning::productKey(ColumnFactors[size_t(i)], RowFactors[size_t(j)]),
                      product))
                ++Score;
            else
                Correct(box, product);
        }
}

int Form8::FullScore() const {
    // Nine times nine boxes, or the staircase's nine row and nine column totals worth 100.
    return GradedGame() == Game::TimesTable ? 81 : 100;
}

std::string Form8::ScoreText() const {
    if (GradedGame() == Game::TimesTable) return value::Str(Score) + "  ／８１てん ";
    return DrillWindow::ScoreText();
}

} // namespace drills
