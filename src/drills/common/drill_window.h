// DrillWindow: the cycle every timed worksheet shares, written once. It owns the cycle's
// members (the elapsed time and the score), the controls every such sheet has (the one-second
// timer, the instruction and time labels, the bear picture, the four buttons) and the steps
// that are the same on every sheet: load, the tail of a start, the tick, the head of a
// grading, the score text, the end and printing.
//
// A drill derives from it, lays out every control (the shared ones through the Layout…
// helpers, at its own places) and fills in three hooks: StartSheet (clear the sheet and draw a
// new set), MarkSheet (read the boxes, compute, compare, count points, show the corrections)
// and ScoreLabel (where the score is shown). It is not responsible for any problem or any
// option group's meaning.
#pragma once

#include "drills/common/worksheet.h"

#include <string>

namespace drills {

class DrillWindow : public Worksheet {
public:
    // Members of the cycle. They outlive an unload: a reopened sheet keeps them until the next
    // start.
    value::Integer ElapsedSeconds = 0;   // seconds since the last start, shown in Label4
    value::Integer TickMilliseconds = 0; // Timer1's interval, copied at each tick
    value::Integer TickSeconds = 0;      // seconds added per tick
    value::Integer Score = 0;            // points of the last grading
    // The choices the sheet on the screen was drawn with, for the learning record; empty
    // before the first start.
    std::string SheetExercise, SheetLevel; // the options' ids as the sheet was drawn

    forms::Timer Timer1{this};
    forms::Label Label3{this};           // the instruction
    forms::Label Label4{this};           // the elapsed seconds
    forms::Image Image2{this};           // the decorative bear
    forms::CommandButton Command1{this}; // スタート
    forms::CommandButton Command3{this}; // さいてん
    forms::CommandButton Command2{this}; // おわり or やめる
    forms::CommandButton Command5{this}; // いんさつ
    forms::Shape Shape1{this};           // the frame around the time
    forms::Label Label5{this};           // "タイム"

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
    // from zero), notes each problem with its verdict (NoteProblem) and shows the corrections.
    virtual void MarkSheet() = 0;
    // The label the score is shown in.
    virtual forms::Label& ScoreLabel() = 0;
    // The score as shown: its integer text followed by "  てん ".
    virtual std::string ScoreText() const;

    // What the learning record keeps of each grading; a sheet overrides what differs. The
    // exercise and level are those of the sheet on the screen: the options selected when it
    // was drawn, not ones changed since.
    virtual std::string DrillTitle() const; // the window's caption
    // The id (windows/windows.h) of the selected option of Frame1, and of Frame2; empty where
    // the sheet has none.
    std::string ExerciseId() const;
    std::string LevelId() const;
    virtual int FullScore() const { return 100; }
    // The learning record's view of the sheet as graded now, taking the given seconds.
    Graded Grading(int seconds) const;
    // Hands it to the learning record (the sheet's first grading only; see HandInResult); it
    // never waits and never fails the sheet.
    void RecordResult(int seconds) { HandInResult(Grading(seconds)); }

    // The tail every start ends with: time label emptied, ElapsedSeconds to 0, clock running.
    void StartClock();

    static forms::LabelProps TimeLabel(int left, int top, forms::Font font);

    // The time box at (left, top): a red rounded frame, 1575 x 495, filled red unless the sheet
    // asks for the outline only, holding "タイム" on pink and the elapsed seconds in the given
    // font.
    void LayoutTimeBox(int left, int top, forms::Font timeFont,
                       forms::Fill frame = forms::Fill::Solid);
    // The four sheet buttons, each at its (left, top); the end button says "おわり" or "やめる".
    struct Place {
        int Left = 0, Top = 0;
    };
    struct ButtonColumn {
        Place Start, Grade, End, Print;
        std::string EndCaption = "おわり";
    };
    void LayoutButtons(const ButtonColumn& at);
    // The instruction Label3: white, bordered, "ＭＳ Ｐ明朝" 9.75 pt bold unless the sheet
    // says otherwise, broken at blanks.
    void LayoutInstruction(std::string text, forms::Box at,
                           forms::Color foreColor = forms::SystemButtonText,
                           forms::Font font = forms::Mincho(9.75, forms::Bold));
};

} // namespace drills
