// Form8: the hundred-cell game for the multiplication table, two games on one sheet.
//
// "たしざん九九": a number k from 1 to 9 stands in a staircase of boxes, once in the first row,
// nine times in the ninth; the child adds up each row into the light-blue box at its right and
// each column into the light-blue box below it, building k × 1 … k × 9 by repeated addition.
// Grading puts the right totals into the headers in red and gives 5 or 6 points a total box,
// 100 in all; wrong totals are left as typed. The levels do not apply and are hidden.
//
// "九九   けいさん": a nine-by-nine grid of column factor × row factor, the factors in order at
// level 1, the row factors mixed at level 2, both mixed at level 3; one point a box, out of 81,
// with the products written in red over wrong boxes.
//
// A sheet is graded as the game it was drawn as, not the one selected at the moment of
// grading; before any start, as the selected game. With no staircase drawn yet there is
// nothing to total: grading "たしざん九九" then scores 0 and writes nothing on the sheet.
#pragma once

#include "drills/hundred/hundred_sheet.h"

#include <array>
#include <optional>

namespace drills {

using FactorOrder = std::array<int, 9>;

// Nine fixed mixed orders of the factors 1 to 9, keyed 1 to 9; every row holds each factor
// once and starts with its key.
// clang-format off
inline constexpr std::array<FactorOrder, 10> FactorOrders{{
    {},                            // keys start at 1
    {1, 3, 5, 7, 9, 8, 2, 4, 6},  // 1
    {2, 5, 8, 7, 3, 6, 9, 1, 4},  // 2
    {3, 7, 1, 5, 9, 2, 4, 8, 6},  // 3
    {4, 9, 8, 5, 1, 6, 2, 7, 3},  // 4
    {5, 7, 9, 1, 3, 4, 6, 8, 2},  // 5
    {6, 9, 1, 4, 7, 2, 5, 8, 3},  // 6
    {7, 1, 5, 9, 3, 4, 8, 6, 2},  // 7
    {8, 4, 5, 1, 6, 2, 7, 3, 9},  // 8
    {9, 2, 5, 7, 8, 1, 3, 4, 6},  // 9
}};
// clang-format on

class Form8 final : public HundredSheet {
public:
    enum class Game { AdditionTable, TimesTable };
    static constexpr int Factors = 9;

    // Sheet row r (1-10) is SumCells[r − 1], its slot c the column c. The staircase fills row
    // r at columns 9 − r to 8; grading adds the row totals in slot 9 of rows 1-9 and the
    // column totals in slots 0-8 of row 10. An empty slot holds no number.
    std::array<std::array<std::optional<value::Single>, Size>, Size> SumCells{};
    value::Single RepeatedNumber = 0;                   // the k of the addition table
    std::array<value::Single, Factors> ColumnFactors{}; // Label1(0..8)
    std::array<value::Single, Factors> RowFactors{};    // Label2(0..8)
    // The game of the last start; none before the first.
    std::optional<Game> SheetGame;
    // Frame1 "えらんでね": Option1 たしざん九九, Option2 九九   けいさん; Frame2 the levels.

    explicit Form8(forms::Application& app);

    void Option1_Click(); // the levels do not apply to the addition table

private:
    void StartSheet() override;
    void MarkSheet() override;
    std::string ScoreText() const override;
    int FullScore() const override;

    Game SelectedGame() const;
    Game GradedGame() const { return SheetGame.value_or(SelectedGame()); }
    void ShowTenthRowAndColumn(bool on);
    void ShowUpperLevels(bool on);
    void DrawStaircase();
    void DrawTimesTable();
    void MarkStaircase();
    void MarkTimesTable();
};

} // namespace drills
