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

ButtonProps DrillWindow::SheetButton(std::string caption, int left, int top) {
    return {.Caption = std::move(caption),
            .At = {left, top, 855, 375},
            .Font = Mincho(9, Bold),
            .BackColor = ButtonBlue,
            .Graphical = true};
}

void DrillWindow::LayoutDateRow(const DateRow& at, const Font& font) {
    const auto caption = [&](std::string text, Box box) {
        return LabelProps{.Caption = std::move(text),
                          .At = box,
                          .Font = font,
                          .BackColor = White,
                          .Alignment = Align::Center};
    };
    MonthCaption.layout(caption("がつ", at.MonthCaption));
    DayCaption.layout(caption("にち", at.DayCaption));
    NameCaption.layout(caption("なまえ", at.NameCaption));
    Text11.add(0, TextBoxProps{.At = at.Month, .Font = font, .Alignment = Align::Center});
    Text11.add(1, TextBoxProps{.At = at.Day, .Font = font, .Alignment = Align::Center});
    Text11.add(2, TextBoxProps{.At = at.Name, .Font = font});
}

void DrillWindow::LayoutTimeBox(int left, int top, Font timeFont) {
    Shape1.layout({.Shape = ShapeKind::RoundedRectangle,
                   .At = {left, top, 1575, 495},
                   .FillStyle = Fill::Solid,
                   .FillColor = Red,
                   .BorderColor = Red});
    Label5.layout({.Caption = "タイム",
                   .At = {left + 120, top + 120, 0, 0},
                   .Font = Mincho(9.75, Bold),
                   .BackColor = ScorePink,
                   .AutoSize = true});
    Label4.layout(TimeLabel(left + 840, top + 120, std::move(timeFont)));
}

void DrillWindow::LayoutLevels(int left, int top) {
    Frame2.layout({.Caption = "レベル",
                   .At = {left, top, 1215, 1335},
                   .Font = Mincho(8.25),
                   .BackColor = ButtonBlue});
    const auto level = [this](std::string caption, int y, int height, bool selected) {
        return OptionProps{.Caption = std::move(caption),
                           .At = {120, y, 975, height},
                           .Font = Mincho(9, Bold),
                           .BackColor = White,
                           .Value = selected,
                           .In = &Frame2};
    };
    Option5.layout(level("ﾚﾍﾞﾙ１", 240, 285, true));
    Option6.layout(level("ﾚﾍﾞﾙ２", 600, 285, false));
    Option7.layout(level("ﾚﾍﾞﾙ３", 960, 255, false));
}

int DrillWindow::Level() const {
    if (Option7.value()) return 3;
    if (Option6.value()) return 2;
    return 1;
}

} // namespace drills
