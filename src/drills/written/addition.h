// Form4: the addition worksheet. Fifteen written sums with carrying; the level sets the size
// of the numbers. Everything but the draws and the sum is the shared written sheet.
#pragma once

#include "drills/written/written_sheet.h"

namespace drills {

class Form4 final : public WrittenSheet {
public:
    explicit Form4(forms::Application& app);

private:
    void DrawSet() override;
    value::Single Result(int k) const override;
    std::string ProblemKey(int k) const override;
};

} // namespace drills
