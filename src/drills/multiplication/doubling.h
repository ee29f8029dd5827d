// Form11: the doubling and halving game ("バイバイ、ハンハン"). Two written chains side by
// side: on the left a start number doubled six times (the child writes 2s, 4s … 64s); on the
// right a top number 256 times a small bottom number, halved eight times by short division,
// where the child writes the seven numbers between and the bottom number stands printed under
// the last rule. Thirteen boxes make 100 points: 8 for each doubling box but the last (10),
// 7 for each halving box but the last (8).
//
// The halving chain is built from the bottom up at a start; the doubling results are worked
// out only when the sheet is graded. The sheet has no choices: its two option frames stay
// hidden with their first options, and it reads neither.
#pragma once

#include "drills/common/drill_window.h"

#include <array>

namespace drills {

class Form11 final : public DrillWindow {
public:
    static constexpr int Boxes = 13;
    static constexpr int DoublingBoxes = 6; // Text1(0..5); Text1(6..12) are the halving boxes

    // 0 the start number; 1..6 the multiplier 2; 7 the top number of the halving column;
    // 8..15 the divisor 2; 16 the bottom number.
    std::array<value::Single, 17> ChainNumber{};
    std::array<value::Single, Boxes> CorrectAnswer{};
    std::array<double, Boxes> TypedAnswer{};

    forms::ControlArray<forms::Label> Label6{this}; // the title, index 5
    forms::Label Label17{this};                     // the score

    // The numbers printed in the chains, indexed as ChainNumber.
    forms::ControlArray<forms::Label> Label1{this};
    // The signs: "×" for the doubling steps 0..5, "）" for the halving steps (6..13).
    forms::ControlArray<forms::Label> Label2{this};
    // The rule under each step of either chain.
    forms::ControlArray<forms::Line> Line2{this};
    forms::ControlArray<forms::TextBox> Text1{this}; // answer boxes
    forms::ControlArray<forms::Label> Label9{this};  // correct answers, in red

    explicit Form11(forms::Application& app);

    // Points of a right answer in box i.
    static value::Integer Points(int i);

private:
    void StartSheet() override;
    void MarkSheet() override;
    forms::Label& ScoreLabel() override { return Label17; }
};

} // namespace drills
