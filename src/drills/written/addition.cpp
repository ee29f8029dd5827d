#include "drills/written/addition.h"

#include "windows/windows.h"

namespace drills {

namespace {
// Int(Rnd × count) + first for the upper and the lower numbers of each level.
struct LevelDraw {
    int TopCount, TopFirst, BottomCount, BottomFirst;
};
constexpr LevelDraw Levels[] = {
    {19, 11, 19, 1},  // ﾚﾍﾞﾙ１: 11-29 + 1-19
    {49, 11, 49, 11}, // ﾚﾍﾞﾙ２: 11-59 + 11-59
    {89, 11, 89, 11}, // ﾚﾍﾞﾙ３: 11-99 + 11-99
};
} // namespace

Form4::Form4(forms::Application& app)
    : WrittenSheet(
          app, std::string(windows::Addition),
          {.Caption = "Hokta  ２年生 の たし算",
           .ClientWidth = 9420,
           .ClientHeight = 8235,
           .Title = "２年生の たし算",
           .Instruction = "　した　の　たしざん を しよう                ９０てん、まんてんだよ！",
           .Sign = "＋"}) {}

void Form4::DrawSet() {
    const LevelDraw& d = Levels[Level() - 1];
    DrawTopNumbers(d.TopCount, d.TopFirst);
    DrawBottomNumbers(d.BottomCount, d.BottomFirst);
}

std::string Form4::ProblemKey(int k) const {
    return learning::sumKey(TopNumber[k], BottomNumber[k]);
}

value::Single Form4::Result(int k) const {
    return TopNumber[k] + BottomNumber[k];
}

} // namespace drills
