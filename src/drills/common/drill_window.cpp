#include "drills/common/drill_window.h"

namespace drills {

using namespace forms;

DrillWindow::DrillWindow(Application& app, std::string name) : Form(app, std::move(name)) {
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
}

void DrillWindow::Command1_Click() {
    StartSheet();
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
    MarkSheet();
    ScoreLabel().setCaption(ScoreText());
}

std::string DrillWindow::ScoreText() const {
    return value::Str(Score) + "  てん ";
}

void DrillWindow::Command2_Click() {
    Show("Form1");
    Unload();
}

void DrillWindow::Command5_Click() {
    PrintForm();
}

value::Single DrillWindow::DrawWhole(int count, int first) {
    // The product is taken in single precision, like every other problem value.
    const value::Single scaled = Rnd() * static_cast<value::Single>(count);
    return static_cast<value::Single>(value::Int(scaled)) + static_cast<value::Single>(first);
}

ImageProps DrillWindow::Bear(int left, int top) {
    return {.Picture = "bear",
            .At = {left, top, 1200, 1200},
            .Description = "にこにこ している くまさん"};
}

LabelProps DrillWindow::TimeLabel(int left, int top, Font font) {
    return {.At = {left, top, 0, 0},
            .Font = std::move(font),
            .BackColor = White,
            .BorderStyle = Border::Single,
            .AutoSize = true};
}

} // namespace drills
