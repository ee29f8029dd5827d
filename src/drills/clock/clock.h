// Form9: the clock window. Two dials side by side, the morning on the left (numbered 0-11 at
// load) and the afternoon on the right (12-23), each with sixty minute ticks laid out at load,
// twelve numbers, a green minute hand and a blue hour hand drawn as lines.
//
// Two ways to use it, chosen in the frame "えらんでね":
// - "短い針" / "長い針": a series of questions, one clock at a time on the left dial; the child
//   types the hour or the minutes, each right answer is worth 10 points, and the series ends
//   at exactly 100.
// - "１ 日": "わたしの１日" runs both dials through a whole day in about two minutes (1440 ticks
//   of 83 ms), with a story line for every hour, the hands moving to the right dial at noon.
//
// It takes the shared sheet (date row, instruction, bear, time box, buttons, option frame)
// from DrillWindow, but not its timed cycle: a start runs no clock, a grading marks one
// question and stops nothing, and the timer and the box beside "タイム" belong to the day.
#pragma once

#include "drills/common/drill_window.h"

#include <array>
#include <string>

namespace drills {

class Form9 final : public DrillWindow {
public:
    static constexpr int Ticks = 120;         // sixty minute ticks on each dial
    static constexpr int CentreY = 4080;      // both dials' centres
    static constexpr int LeftCentreX = 1920;  // the morning dial
    static constexpr int RightCentreX = 5760; // the afternoon dial
    static constexpr int HourHandLength = 600;
    static constexpr int MinuteHandLength = 960;
    static constexpr int DayTickMilliseconds = 83; // 83.3333 to the nearest millisecond
    static constexpr value::Integer PointsPerAnswer = 10;
    static constexpr value::Integer FullMarks = 100;

    // The question series.
    std::array<value::Single, Ticks> TickAngles{}; // radians, written at load
    value::Integer HandPosition = 0;               // hour hand of the question, 1-60 ticks
    value::Integer HourAnswer = 0;                 // 1-12
    value::Integer MinuteAnswer = 0;               // 0, 10, 25, 35 or 50
    // The one-day clock.
    value::Single DayMinutes = 0;       // clock minutes since midnight: the minute hand
    value::Integer DayHourPosition = 0; // the hour hand in ticks, 0-120, shown in Label4
    value::Single DayStep = 0;          // clock minutes per timer tick

    forms::ControlArray<forms::Label> Label6{this}; // the title, index 5
    forms::Label Label17{this};                     // the score
    forms::TextBox Text1{this};                     // the child's answer
    forms::CommandButton Command4{this};            // "　わたしの１日"
    forms::CommandButton Command6{this};            // "つぎへ"
    // Numbers: 0-11 on the left dial, 12-23 on the right.
    forms::ControlArray<forms::Label> Label1{this};
    forms::ControlArray<forms::Shape> Shape2{this}; // the hubs, left (0) and right (1)
    forms::ControlArray<forms::Line> Line2{this};   // minute hands, left (0) and right (12)
    forms::ControlArray<forms::Line> Line3{this};   // hour hands, left (0) and right (12)
    forms::ControlArray<forms::Line> Line4{this};   // ticks, 0-59 left, 60-119 right
    // 午前 (10) and 午後 (0) under the dials, and four empty boxes (11-14).
    forms::ControlArray<forms::Label> Label14{this};
    // Frame2 "えらんでね": Option5 "１ 日", Option6 "短い針", Option7 "長い針".

    explicit Form9(forms::Application& app);

    void Form_Load() override;
    void Command1_Click(); // start a question series (no clock)
    void Command3_Click(); // mark the question on the dial
    void Command6_Click(); // the next question
    void Command4_Click(); // start the day
    // Closed (おわり, the close box, the program's end): the answers of a series left before
    // its end are kept as an unfinished series.
    void Closing() override;
    void Timer1_Timer(); // one tick of the day, or a question a second with 短い針

    // The 24 story lines, for positions 5, 10 … 120 of the hour hand.
    static const std::array<std::string, 24> StoryLines;

private:
    enum class Mode { OneDay, ShortHand, LongHand };
    enum class Mark { Right, Wrong };
    Mode SelectedMode() const;

    void StartSheet() override;
    void MarkSheet() override;
    forms::Label& ScoreLabel() override { return Label17; }
    // After a grading the focus waits on "つぎへ": a key then asks the next question.
    forms::Control* HarmlessPlace(const forms::Control& leaving) override;
    // Hands the series' answers to the learning record, finished or not; nothing when it has
    // none. Its score counts its own right answers only.
    void HandInSeries(SetEnd end);
    std::string ScoreText() const override;

    void ShowHourQuestion();
    void ShowMinuteQuestion();
    void DrawQuestionClock();
    void ShowDayClock();
    void ShowStoryLine();
    void PlaceHand(forms::Line& hand, int centreX, int length, double count);

    Mark LastMark = Mark::Wrong;
    // When the running question series began, for the learning record (application time, ms).
    long long SeriesStartedAt = 0;
};

} // namespace drills
