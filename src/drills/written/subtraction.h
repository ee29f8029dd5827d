// Form5: the subtraction worksheet, twin of the addition sheet. Fifteen written differences
// with borrowing, never negative; the level sets the size of the numbers.
#pragma once

#include "drills/written/written_sheet.h"

namespace drills {

class Form5 final : public WrittenSheet {
public:
    explicit Form5(forms::Application& app);

private:
    void DrawSet() override;
    value::Single Result(int k) const override;
    std::string ProblemKey(int k) const override;
};

} // namespace drills
