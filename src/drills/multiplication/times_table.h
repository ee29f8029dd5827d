// Form3: the 九九 practice sheet. Twenty items in two columns of ten, each "green × yellow ＝
// box". Three ways to practise: the tables page by page (two tables a page, turned with
// "つぎの　　ページ"), both factors in mixed orders from DigitOrders, and missing factors
// (あなあき九九), where the box stands between "×" and "＝" and the yellow box shows the
// product. Each right item is worth 5 points, twenty make 100.
//
// A sheet is graded as the exercise it was drawn for, not the one selected at the moment of
// grading: a child who switches to "九九" after a missing-factor start gets the sheet on the
// screen marked, not green × product. Before anything was drawn, the selected one counts.
#pragma once

#include "drills/common/drill_window.h"

#include <array>
#include <optional>

namespace drills {

class Form3 final : public DrillWindow {
public:
    static constexpr int Items = 20; // column A holds 0-9, column B 10-19, row r = i mod 10
    static constexpr value::Integer PointsPerItem = 5;
    enum class Exercise { Table, MissingFactor };

    std::array<value::Single, Items> GreenNumber{};   // first factor, in Label1(i)
    std::array<value::Single, Items> YellowNumber{};  // second factor, or the product
    std::array<value::Single, Items> CorrectAnswer{}; // the product, or the hidden factor
    std::array<value::Single, Items> TypedAnswer{};
    // The page of the tables, 0-4. Nothing before the first start, which reads as page 0.
    value::Integer PageNumber = 0;
    // What the sheet on the screen was drawn as: by the last start or page turn.
    std::optional<Exercise> SheetExercise;

    forms::Label Label6{this};           // the title
    forms::Label Label9{this};           // the score
    forms::CommandButton Command4{this}; // つぎの　　ページ
    forms::ControlArray<forms::Shape> Shape5{this};
    // Frame1 "えらんでね": Option1 九九, Option2 あなあき九九; Frame2 "レベル": Option5, Option6.

    // Item i: green number Label1(i), yellow number Label2(i), answer box Text1(i), its
    // correction Label11(i). The signs are Label10: "×" at r (column A) and 20 + r (column B),
    // "＝" at 10 + r and 30 + r.
    forms::ControlArray<forms::Label> Label1{this};
    forms::ControlArray<forms::Label> Label2{this};
    forms::ControlArray<forms::Label> Label10{this};
    forms::ControlArray<forms::TextBox> Text1{this};
    forms::ControlArray<forms::Label> Label11{this};

    explicit Form3(forms::Application& app);

    void Command4_Click(); // the next page of the tables

private:
    void StartSheet() override;
    void MarkSheet() override;
    forms::Label& ScoreLabel() override { return Label9; }

    Exercise SelectedExercise() const;
    // Where the yellow boxes and the answer boxes stand: the box after "＝" for a product, or
    // between "×" and "＝" for a missing factor.
    enum class Arrangement { Product, MissingFactor };
    void Arrange(Arrangement a);
    void ShowTablePage();
    void DrawMixedOrders();
    void DrawMissingFactors();
    void ShowItem(int i);
};

} // namespace drills
