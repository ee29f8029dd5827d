// Form2: the figure drill ("ずすう"). A sum is shown as rows of coloured circles (red and green
// for addition, subtraction and multiplication; brown and green for division) with its sign
// and a rule under the rows. The child answers with one of the twenty-one number buttons
// "0" … "20"; each press is marked at once: the answer appears as a row of circles under the
// rule, the sum is written out in figures on the right, and "あたり" or "はずれ " is shown. A
// set is ten answers worth 10 points each; every right answer carries one piece of the reward
// figure 3000 twips to the right, so that ten right answers stand the whole figure there.
//
// It is a worksheet without the timed cycle: no clock, no level, no grade button. "かいし"
// begins a set, "つぎへ" draws the next question.
#pragma once

#include "drills/common/worksheet.h"

#include <array>
#include <optional>

namespace drills {

class Form2 final : public Worksheet {
public:
    static constexpr int NumberButtons = 21; // "0" … "20"
    static constexpr int RewardPieces = 10;
    static constexpr int AnswersPerSet = 10;

    // The question on the sheet: the red (or, in division, brown) count and the green count,
    // and the expected answer. All 0 before the first question.
    value::Single FirstNumber = 0;
    value::Single SecondNumber = 0;
    value::Single ResultNumber = 0;
    // The question's key for the learning record, made when it was asked (under the operation
    // chosen then); empty before the first question.
    std::string AskedKey;
    std::string AskedExercise;      // the id of the operation it was asked under
    value::Integer Score = 0;       // points of the current set
    value::Integer AnswerCount = 0; // answers given in the current set
    // When the current set began, for the learning record: its "かいし" in this opening, else
    // its first answer; none between sets.
    std::optional<long long> SetStartedAt;
    // The operations the current set's answers were asked under, for the learning record
    // as option ids ("add", or "add+mul" when the choice changed within the set).
    std::string SetExercises;

    // The circle rows; index 0 is the rightmost circle of a row.
    forms::ControlArray<forms::Shape> Shape5{this}; // ten red
    forms::ControlArray<forms::Shape> Shape6{this}; // ten green
    forms::ControlArray<forms::Shape> Shape2{this}; // twenty brown, two rows of ten
    forms::ControlArray<forms::Label> Label6{this}; // counting marks "2" … "10"

    // The sum under the circles and written out on the right.
    forms::ControlArray<forms::Label> Label3{this}; // the sign: by the circles (0), written (1)
    forms::Label Label4{this};                      // "あたり" or "はずれ "
    forms::Label Label9{this};                      // "さいてん"
    forms::TextBox Text1{this};                     // the score of the set
    forms::TextBox Text2{this};                     // the first number
    forms::TextBox Text3{this};                     // the second number
    forms::Line Line2{this};                        // the rule of the written sum
    forms::Label Label5{this};                      // "こたえ"
    forms::TextBox Text4{this};                     // the result

    forms::Label Label1{this};                                // the instruction
    forms::Label Label2{this};                                // "ボタン"
    forms::CommandButton Command1{this};                      // かいし
    forms::CommandButton Command4{this};                      // つぎへ
    forms::CommandButton Command3{this};                      // やめる
    forms::CommandButton Command5{this};                      // いんさつ
    forms::ControlArray<forms::CommandButton> Command2{this}; // the number buttons

    // The reward figure: Shape1, Shape3(0, 1), Shape4(0, 1, 2, 3, 5), Shape7(0, 1).
    forms::Shape Shape1{this};
    forms::ControlArray<forms::Shape> Shape3{this};
    forms::ControlArray<forms::Shape> Shape4{this};
    forms::ControlArray<forms::Shape> Shape7{this};
    // Its pieces in the order right answers move them: piece k moves when Score becomes
    // 10·(k + 1).
    std::array<forms::Shape*, RewardPieces> RewardPicture{};

    explicit Form2(forms::Application& app);

    void Form_Load() override;
    void Command1_Click();          // begin a set
    void Command4_Click();          // next question
    void Command2_Click(int Index); // an answer: the pressed number
    void Command3_Click();          // back to the menu
    void Command5_Click();          // print the sheet as it stands
    // Closed (やめる, the close box, the program's end): the answers of a set left before its
    // end are kept as an unfinished set.
    void Closing() override;

private:
    enum class Operation { Addition, Subtraction, Multiplication, Division };
    Operation SelectedOperation() const;
    void MakeQuestion();
    // The key of the question on the sheet under an operation.
    std::string KeyOf(Operation op) const;
    std::string IdOf(Operation op) const; // the operation's option id (windows/windows.h)
    // Hands the current set's answers to the learning record, finished or not; nothing when
    // it has none. Its score counts its own right answers only.
    void HandInSet(SetEnd end);
    // A product of two draws from 1..9, drawn again from 1..5 × 1..4 when it is above 20.
    void DrawSmallProduct(value::Single& a, value::Single& b);
    void AdvanceRewardPicture();
    void ChangeRewardPictureForWrongAnswer();
    static void ShowCircles(forms::ControlArray<forms::Shape>& row, int count);
};

} // namespace drills
