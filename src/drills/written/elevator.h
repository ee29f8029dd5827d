// Form6: the elevator sheet. Two independent columns, each a chain of six steps worked from
// top to bottom: a number added to itself six times (x, 2x … 7x) or taken away six times
// from six times itself down to 0. Each running result is worth 8 points, the last of a
// column 10, so a full sheet scores 100.
//
// A sheet is graded with the operation it was drawn with, not the one selected at the moment
// of grading: a child who switches "たし算"/"ひき算" after a start gets the sheet on the screen
// marked, not the other operation's nonsense (even negative) corrections.
#pragma once

#include "drills/common/drill_window.h"

#include <array>
#include <optional>

namespace drills {

class Form6 final : public DrillWindow {
public:
    static constexpr int Boxes = 12; // six per column
    enum class Operation { Addition, Subtraction };

    // Index 0 for the left column, 7 for the right.
    std::array<value::Single, 8> StepNumber{};
    std::array<value::Single, 8> StartNumber{}; // six times the step; kept by addition starts
    std::array<value::Single, Boxes> CorrectAnswer{};
    std::array<double, Boxes> TypedAnswer{};
    // The operation of the last start; none before the first.
    std::optional<Operation> SheetOperation;

    forms::ControlArray<forms::Label> Label6{this}; // the title, index 5
    forms::Label Label17{this};                     // the score
    // Frame1 "えらんでね": Option1 たし算, Option2 ひき算.

    // Column j, step s: Label1(7j) is the top number, Label1(7j + s + 1) the step's number;
    // the sign is Label2(s) on the left and Label2(11 − s) on the right; the result box is
    // Text1(6j + s), its correction Label9(6j + s) and the rule above it Rule(6j + s).
    forms::ControlArray<forms::Label> Label1{this};
    forms::ControlArray<forms::Label> Label2{this};
    forms::ControlArray<forms::Line> Rule{this};
    forms::ControlArray<forms::TextBox> Text1{this};
    forms::ControlArray<forms::Label> Label9{this};

    explicit Form6(forms::Application& app);

private:
    void StartSheet() override;
    void MarkSheet() override;
    forms::Label& ScoreLabel() override { return Label17; }

    Operation SelectedOperation() const;
    void DrawAddition(int count, int first);
    void DrawSubtraction(int count, int first);
    void ShowSigns(const std::string& sign);
};

} // namespace drills
