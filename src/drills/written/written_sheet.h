// WrittenSheet: the worksheet of fifteen written sums or differences ("ひっ算"), three rows of
// five, that the addition and the subtraction drills share control for control: the date and
// name row, the instruction, the time box, the buttons, the level frame, and for each problem
// an upper and a lower number, a sign, a rule, an answer box and a red correct-answer label.
// Each right answer is worth 6 points, 90 in all.
//
// It lays the sheet out from the look a drill gives it (caption, size, title, instruction,
// sign), clears it at a start and marks it at a grading. The drill says how the numbers of a
// level are drawn and what the correct answer of a problem is.
#pragma once

#include "drills/common/drill_window.h"

#include <array>
#include <string>

namespace drills {

class WrittenSheet : public DrillWindow {
public:
    static constexpr int Problems = 15;
    static constexpr value::Integer PointsPerAnswer = 6;

    std::array<value::Single, Problems> TopNumber{};
    std::array<value::Single, Problems> BottomNumber{};
    std::array<value::Single, Problems> CorrectAnswer{};
    std::array<value::Single, Problems> TypedAnswer{};

    // Header.
    forms::ControlArray<forms::Label> Label6{this}; // title (5) and the signs (0-4, 6-15)
    forms::Label Label17{this};                     // the score

    // Problem k sits in row k / 5 and column k % 5.
    forms::ControlArray<forms::Label> Label1{this};  // upper numbers
    forms::ControlArray<forms::Label> Label2{this};  // lower numbers
    forms::ControlArray<forms::Line> Rule{this};     // the rule under each problem
    forms::ControlArray<forms::TextBox> Text1{this}; // answer boxes
    forms::ControlArray<forms::Label> Label14{this}; // correct answers, in red

protected:
    struct Look {
        std::string Caption;
        int ClientWidth = 0, ClientHeight = 0;
        std::string Title;
        std::string Instruction;
        std::string Sign;
    };
    WrittenSheet(forms::Application& app, std::string name, const Look& look);

    // Draws the fifteen upper numbers and then the fifteen lower ones, showing each as it is
    // drawn, for the selected level.
    virtual void DrawSet() = 0;
    // The correct answer of problem k from its two numbers.
    virtual value::Single Result(int k) const = 0;
    // Problem k as the learning record keys it: "35+48", "73−29".
    virtual std::string ProblemKey(int k) const = 0;

    // The two halves of most draws: each number shown as soon as it is drawn.
    void DrawTopNumbers(int count, int first);
    void DrawBottomNumbers(int count, int first);
    void ShowBottomNumber(int k);

private:
    void StartSheet() override;
    void MarkSheet() override;
    forms::Label& ScoreLabel() override { return Label17; }
    // Fifteen answers of six points each.
    int FullScore() const override { return Problems * PointsPerAnswer; }
};

} // namespace drills
