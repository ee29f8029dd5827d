#include "drills/written/subtraction.h"

#include "windows/windows.h"

namespace drills {

Form5::Form5(forms::Application& app)
    : WrittenSheet(
          app, std::string(windows::Subtraction),
          {.Caption = "Hokta  ２年生 の ひき算",
           .ClientWidth = 9195,
           .ClientHeight = 7665,
           .Title = "２年生の ひき算",
           .Instruction = "　した　の　ひきざん を しよう                ９０てん まんてん  だよ！",
           .Sign = "－"}) {}

void Form5::DrawSet() {
    switch (Level()) {
    case 1: // 21-39 − 1-19
        DrawTopNumbers(19, 21);
        DrawBottomNumbers(19, 1);
        break;
    case 2: // 51-99 − 11-49
        DrawTopNumbers(49, 51);
        DrawBottomNumbers(39, 11);
        break;
    default:
        // 101-159 minus a number chosen so that the difference is 11-99: the difference is
        // drawn and the lower number follows from it.
        DrawTopNumbers(59, 101);
        for (int k = 0; k < Problems; ++k) {
            CorrectAnswer[k] = DrawWhole(89, 11);
            BottomNumber[k] = TopNumber[k] - CorrectAnswer[k];
            ShowBottomNumber(k);
        }
        break;
    }
}

std::string Form5::ProblemKey(int k) const {
    return learning::differenceKey(TopNumber[k], BottomNumber[k]);
}

value::Single Form5::Result(int k) const {
    return TopNumber[k] - BottomNumber[k];
}

} // namespace drills
