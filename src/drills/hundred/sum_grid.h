// Form7: the hundred-cell grid for addition and subtraction. Ten green column numbers and ten
// yellow row numbers are drawn for the chosen operation and level; the box in row j and
// column i takes the column number plus (or minus) the row number. Every right box is worth
// one point; a wrong or empty box gets the answer written over it in red.
//
// A sheet is graded with the operation it was drawn with, not the one selected at the moment
// of grading: the sign in the corner and the red corrections never contradict each other.
#pragma once

#include "drills/hundred/hundred_sheet.h"

#include <array>
#include <optional>

namespace drills {

class Form7 final : public HundredSheet {
public:
    enum class Operation { Addition, Subtraction };

    std::array<value::Single, Size> ColumnNumbers{}; // green, Label1(0..9)
    std::array<value::Single, Size> RowNumbers{};    // yellow, Label2(0..9)
    // The operation of the last start; none before the first.
    std::optional<Operation> SheetOperation;
    // Frame1 "えらんでね": Option1 たしざん, Option2 ひきざん; Frame2 the three levels.

    explicit Form7(forms::Application& app);

private:
    void StartSheet() override;
    void MarkSheet() override;

    Operation SelectedOperation() const;
};

} // namespace drills
