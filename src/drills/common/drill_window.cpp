#include "drills/common/drill_window.h"

#include "platform/forms/application.h"

#include <utility>

namespace drills {

using namespace forms;

DrillWindow::DrillWindow(Application& app, std::string name) : Worksheet(app, std::move(name)) {
    Timer1.layout({.Interval = 1000});

    Command1.Click = [this] { Command1_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command5.Click = [this] { Command5_Click(); };
    Timer1.Tick = [this] { Timer1_Timer(); };
}

void DrillWindow::Form_Load() {
    Timer1.setEnabled(false);
    Randomize();
    // The boxes come back empty: what is typed into them now is a try of its own.
    SheetDrawn();
}

void DrillWindow::Command1_Click() {
    SheetDrawn();
    StartSheet();
    SheetExercise = ExerciseId();
    SheetLevel = LevelId();
    // The child starts typing at once, in the new sheet's first box.
    FocusFirstAnswer();
    StartClock();
}

void DrillWindow::StartClock() {
    Label4.setCaption("");
    ElapsedSeconds = 0;
    // Stopped first, so that a start while the clock runs counts its first second afresh:
    // the time label stays empty for a whole second after every start.
    Timer1.setEnabled(false);
    Timer1.setEnabled(true);
}

void DrillWindow::Timer1_Timer() {
    TickMilliseconds = value::CInt(Timer1.interval());
    TickSeconds = value::CInt(TickMilliseconds / 1000.0);
    // A sheet left running for nine hours stops counting at 32767 rather than wrapping.
    ElapsedSeconds = value::AddSaturating(ElapsedSeconds, TickSeconds);
    Label4.setCaption(value::Str(ElapsedSeconds));
}

void DrillWindow::Command3_Click() {
    // The clock stops first, so the time label keeps the time of the grading.
    Timer1.setEnabled(false);
    MarkedProblems.clear();
    MarkSheet();
    ScoreLabel().setCaption(ScoreText());
    RecordResult(ElapsedSeconds);
}

Worksheet::Graded DrillWindow::Grading(int seconds) const {
    const bool drawn = !SheetExercise.empty() || !SheetLevel.empty();
    return {.Title = DrillTitle(),
            .Exercise = drawn ? SheetExercise : ExerciseId(),
            .Level = drawn ? SheetLevel : LevelId(),
            .Score = Score,
            .FullScore = FullScore(),
            .Seconds = seconds};
}

std::string DrillWindow::DrillTitle() const {
    return props().Caption;
}

std::string DrillWindow::ExerciseId() const {
    return SelectedOptionId(windows::Choice::Exercise);
}

std::string DrillWindow::LevelId() const {
    return SelectedOptionId(windows::Choice::Level);
}

std::string DrillWindow::ScoreText() const {
    return value::Str(Score) + "  てん ";
}

void DrillWindow::Command2_Click() {
    BackToMenu();
}

void DrillWindow::Command5_Click() {
    PrintForm();
}

LabelProps DrillWindow::TimeLabel(int left, int top, Font font) {
    return {.At = {left, top, 0, 0},
            .Font = std::move(font),
            .BackColor = White,
            .BorderStyle = Border::Single,
            .AutoSize = true};
}

void DrillWindow::LayoutTimeBox(int left, int top, Font timeFont, Fill frame) {
    Shape1.layout({.Shape = ShapeKind::RoundedRectangle,
                   .At = {left, top, 1575, 495},
                   .FillStyle = frame,
                   .FillColor = Red,
                   .BorderColor = Red});
    Label5.layout({.Caption = "タイム",
                   .At = {left + 120, top + 120, 0, 0},
                   .Font = Mincho(9.75, Bold),
                   .BackColor = ScorePink,
                   .AutoSize = true});
    Label4.layout(TimeLabel(left + 840, top + 120, std::move(timeFont)));
}

void DrillWindow::LayoutButtons(const ButtonColumn& at) {
    Command1.layout(SheetButton("スタート", at.Start.Left, at.Start.Top));
    Command3.layout(SheetButton("さいてん", at.Grade.Left, at.Grade.Top));
    Command2.layout(SheetButton(at.EndCaption, at.End.Left, at.End.Top));
    Command5.layout(SheetButton("いんさつ", at.Print.Left, at.Print.Top));
}

void DrillWindow::LayoutInstruction(std::string text, Box at, Color foreColor, Font font) {
    Label3.layout({.Caption = std::move(text),
                   .At = at,
                   .Font = std::move(font),
                   .BackColor = White,
                   .ForeColor = foreColor,
                   .BorderStyle = Border::Single,
                   .Breaks = LineBreak::AtBlanks});
}

} // namespace drills
