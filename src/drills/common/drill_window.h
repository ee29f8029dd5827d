// DrillWindow: the cycle every timed worksheet shares, written once. It owns the cycle's
// members (the elapsed time and the score), the controls every such sheet has (the one-second
// timer, the instruction and time labels, the bear picture, the four buttons) and the steps
// that are the same on every sheet: load, the tail of a start, the tick, the head of a
// grading, the score text, the end and printing.
//
// A drill derives from it, lays out every control (the common ones too, at its own places)
// and fills in three hooks: StartSheet (clear the sheet and draw a new set), MarkSheet (read
// the boxes, compute, compare, count points, show the corrections) and ScoreLabel (where the
// score is shown). It is not responsible for any problem, any layout or any option group.
#pragma once

#include "platform/forms/form.h"
#include "platform/value/value.h"

#include <string>

namespace drills {

class DrillWindow : public forms::Form {
public:
    // Members of the cycle. They outlive an unload: a reopened sheet keeps them until the next
    // start.
    value::Integer ElapsedSeconds = 0;   // seconds since the last start, shown in Label4
    value::Integer TickMilliseconds = 0; // Timer1's interval, copied at each tick
    value::Integer TickSeconds = 0;      // seconds added per tick
    value::Integer Score = 0;            // points of the last grading

    forms::Timer Timer1{this};
    forms::Label Label3{this};           // the instruction
    forms::Label Label4{this};           // the elapsed seconds
    forms::Image Image2{this};           // the decorative bear
    forms::CommandButton Command1{this}; // スタート
    forms::CommandButton Command3{this}; // さいてん
    forms::CommandButton Command2{this}; // おわり or やめる
    forms::CommandButton Command5{this}; // いんさつ

    // The date and name row every worksheet has; the child may fill it in, no drill reads it.
    forms::ControlArray<forms::TextBox> Text11{this}; // month (0), day (1), name (2)
    forms::Label MonthCaption{this};                  // "がつ"
    forms::Label DayCaption{this};                    // "にち"
    forms::Label NameCaption{this};                   // "なまえ"
    forms::Shape Shape1{this};                        // the frame around the time
    forms::Label Label5{this};                        // "タイム"
    // The level frame of the sheets that have one.
    forms::Frame Frame2{this};
    forms::OptionButton Option5{this}; // ﾚﾍﾞﾙ１
    forms::OptionButton Option6{this}; // ﾚﾍﾞﾙ２
    forms::OptionButton Option7{this}; // ﾚﾍﾞﾙ３

    // The handlers the buttons and the timer are wired to.
    void Form_Load() override;
    void Command1_Click(); // start: the sheet's own steps, then the clock from zero
    void Command3_Click(); // grade: stop the clock, mark, show the score
    void Command2_Click(); // end: back to the menu, this sheet closes
    void Command5_Click(); // print the sheet as it stands
    void Timer1_Timer();

protected:
    DrillWindow(forms::Application& app, std::string name);

    // Clears the sheet and draws a new problem set for the selected choices, in the drill's
    // own order (score to zero, boxes emptied, Label3 refreshed, …).
    virtual void StartSheet() = 0;
    // Reads every answer box, computes the correct answers, adds the points to Score (counted
    // from zero) and shows the corrections.
    virtual void MarkSheet() = 0;
    // The label the score is shown in.
    virtual forms::Label& ScoreLabel() = 0;
    // The score as shown: its integer text followed by "  てん ".
    virtual std::string ScoreText() const;

    // The tail every start ends with: time label emptied, ElapsedSeconds to 0, clock running.
    void StartClock();
    // Int(Rnd × count) + first: a whole number from first to first + count − 1.
    value::Single DrawWhole(int count, int first);

    // The selected level of Frame2: 1, 2 or 3.
    int Level() const;

    // The colours the worksheets share.
    static constexpr forms::Color SheetGreen = 0x00C0FFC0;
    static constexpr forms::Color ScorePink = 0x008080FF;
    static constexpr forms::Color ButtonBlue = 0x00FFC0C0;
    static constexpr forms::Color FrameTextBlue = 0x00C00000;

    // The look the common controls share; each sheet gives the place.
    static forms::ImageProps Bear(int left, int top);
    static forms::LabelProps TimeLabel(int left, int top, forms::Font font);
    static forms::ButtonProps SheetButton(std::string caption, int left, int top);

    // Places of the date and name row: the month box, "がつ", the day box, "にち", "なまえ"
    // and the name box, all in one font.
    struct DateRow {
        forms::Box Month, MonthCaption, Day, DayCaption, NameCaption, Name;
    };
    void LayoutDateRow(const DateRow& at, const forms::Font& font);
    // The time box at (left, top): a red rounded frame, 1575 x 495, holding "タイム" on pink
    // and the elapsed seconds in the given font.
    void LayoutTimeBox(int left, int top, forms::Font timeFont);
    // Frame2 "レベル" at (left, top), 1215 x 1335, with ﾚﾍﾞﾙ１ (selected), ﾚﾍﾞﾙ２ and ﾚﾍﾞﾙ３.
    void LayoutLevels(int left, int top);
};

} // namespace drills
