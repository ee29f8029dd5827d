#include "drills/written/elevator.h"

#include "windows/windows.h"

namespace drills {

using namespace forms;

namespace {

constexpr int Steps = 6;

int columnLeft(int j) {
    return 840 + 3240 * j;
}
int stepTop(int s) {
    return 2280 + 720 * s;
}

// The draw of a column's step, Int(Rnd × Count) + First, for each operation and level.
struct StepDraw {
    Form6::Operation Op;
    int Level;
    int Count, First;
};
constexpr StepDraw StepDraws[] = {
    {Form6::Operation::Addition, 1, 9, 1},     // 1-9
    {Form6::Operation::Addition, 2, 9, 11},    // 11-19
    {Form6::Operation::Addition, 3, 89, 11},   // 11-99
    {Form6::Operation::Subtraction, 1, 9, 1},  // 1-9, from 6-54
    {Form6::Operation::Subtraction, 2, 9, 11}, // 11-19, from 66-114
    {Form6::Operation::Subtraction, 3, 99, 1}, // 1-99, from 6-594
};
} // namespace

Form6::Form6(Application& app) : DrillWindow(app, std::string(windows::Elevator)) {
    window({.Caption = "Hokta  エレベーター  たし算、ひき算",
            .ClientWidth = 9015,
            .ClientHeight = 7635,
            .BackColor = SheetGreen});

    // Drawn on the sheet itself, under the labels and boxes.
    LayoutRule(2, 120, 600, 7320);
    for (int j = 0; j < 2; ++j)
        for (int s = 0; s < Steps; ++s) {
            const int x = 480 + 3240 * j, y = 2640 + 720 * s;
            Rule.add(Steps * j + s, LineProps{.X1 = x, .Y1 = y, .X2 = x + 1680, .Y2 = y});
        }

    // Header.
    Label6.add(5, Title("エレベーターたし算、ひき算", {120, 120, 3135, 255}));
    LayoutDateRow({.Month = {3360, 120, 495, 375},
                   .MonthCaption = {3840, 120, 495, 255},
                   .Day = {4320, 120, 495, 375},
                   .DayCaption = {4800, 120, 495, 255},
                   .NameCaption = {5400, 120, 735, 375},
                   .Name = {6120, 120, 1695, 375}},
                  Mincho(9.75, Bold));
    LayoutInstruction("上から下に計算を を しよう。", {120, 720, 3600, 720});
    Image2.layout(Bear(4080, 720));
    Label17.layout({.At = {5520, 720, 1095, 375},
                    .Font = Gothic(9.75, Bold),
                    .BackColor = ScorePink,
                    .Alignment = Align::Center});
    LayoutTimeBox(5520, 1200, Mincho(12, Bold));

    // The two columns.
    const LabelProps number{
        .Font = Gothic(12, Bold), .BackColor = White, .Alignment = Align::Right};
    for (int j = 0; j < 2; ++j) {
        const int x = columnLeft(j);
        LabelProps top = number;
        top.At = {x, 1920, 1215, 375};
        Label1.add(7 * j, top);
        for (int s = 0; s < Steps; ++s) {
            const int y = stepTop(s), box = Steps * j + s;
            LabelProps step = number;
            step.At = {x, y, 1215, 375};
            Label1.add(7 * j + s + 1, step);
            Label2.add(
                j == 0 ? s : 11 - s,
                LabelProps{.Caption = "＋", .At = {x - 360, y, 255, 255}, .BackColor = White});
            Label9.add(box, LabelProps{.At = {x + 1320, y + 480, 975, 255},
                                       .Font = Gothic(9, Bold),
                                       .BackColor = White,
                                       .ForeColor = Red});
        }
    }

    // Boxes, buttons and frames stand in front of everything drawn or written on the sheet.
    for (int j = 0; j < 2; ++j)
        for (int s = 0; s < Steps; ++s)
            Text1.add(Steps * j + s,
                      TextBoxProps{.At = {columnLeft(j), stepTop(s) + 360, 1215, 345},
                                   .Font = Gothic(12, Bold),
                                   .Alignment = Align::Right,
                                   .MultiLine = true});
    LayoutButtons(
        {.Start = {7200, 720}, .Grade = {7200, 1200}, .End = {7200, 1680}, .Print = {7200, 5760}});
    LayoutChoices({.Caption = "えらんでね",
                   .At = {6840, 2160, 1215, 1095},
                   .ForeColor = FrameTextBlue,
                   .Options = {{"たし算", {120, 240, 975, 285}},
                               {"ひき算", {120, 600, 975, 315}, SystemWindow}}});
    LayoutLevels(ThreeLevels(6840, 4320));
    // Each column is worked from top to bottom, the left one first.
    std::vector<TextBox*> boxes;
    for (int i = 0; i < Boxes; ++i)
        boxes.push_back(&Text1[i]);
    ChainAnswerBoxes(std::move(boxes));
}

Form6::Operation Form6::SelectedOperation() const {
    return Option2.value() ? Operation::Subtraction : Operation::Addition;
}

void Form6::StartSheet() {
    Score = 0;
    for (int i = 0; i < 14; ++i)
        Label1[i].setCaption("");
    for (int i = 0; i < Boxes; ++i) {
        Text1[i].setText("");
        Label9[i].setCaption("");
    }
    // The score label keeps the last score until the next grading.
    Label3.refresh();
    const Operation op = SelectedOperation();
    const int level = Level();
    for (const StepDraw& d : StepDraws) {
        if (d.Op != op || d.Level != level) continue;
        if (op == Operation::Addition)
            DrawAddition(d.Count, d.First);
        else
            DrawSubtraction(d.Count, d.First);
        SheetOperation = op;
    }
}

void Form6::ShowSigns(const std::string& sign) {
    for (int i = 0; i < Boxes; ++i)
        Label2[i].setCaption(sign);
}

void Form6::DrawAddition(int count, int first) {
    ShowSigns("＋");
    for (int column : {0, 7}) {
        StepNumber[column] = DrawWhole(count, first);
        for (int i = column; i <= column + Steps; ++i)
            Label1[i].setCaption(value::Str(StepNumber[column]));
    }
}

void Form6::DrawSubtraction(int count, int first) {
    ShowSigns("－");
    for (int column : {0, 7}) {
        StepNumber[column] = DrawWhole(count, first);
        StartNumber[column] = 6 * StepNumber[column];
        Label1[column].setCaption(value::Str(StartNumber[column]));
        for (int i = column + 1; i <= column + Steps; ++i)
            Label1[i].setCaption(value::Str(StepNumber[column]));
    }
}

void Form6::MarkSheet() {
    // Read as doubles and compared with the single results widened: a typed 40.0000001 is
    // wrong against 40 here, and nothing typed can overflow.
    for (int i = 0; i < Boxes; ++i)
        TypedAnswer[i] = value::Val(Text1[i].text());
    const Operation op = SheetOperation.value_or(SelectedOperation());
    Score = 0;
    bool aboveRight = false;
    for (int i = 0; i < Boxes; ++i) {
        const int column = i < Steps ? 0 : 7, s = i % Steps;
        const value::Single step = StepNumber[column];
        const value::Single from = s > 0                       ? CorrectAnswer[i - 1]
                                   : op == Operation::Addition ? step
                                                               : StartNumber[column];
        CorrectAnswer[i] = op == Operation::Addition ? from + step : from - step;
        const bool right = TypedAnswer[i] == static_cast<double>(CorrectAnswer[i]);
        NoteProblem(op == Operation::Addition ? learning::sumKey(from, step)
                                              : learning::differenceKey(from, step),
                    Text1[i].text(), CorrectAnswer[i], right);
        if (s < Steps - 1) {
            if (right) Score += 8;
        } else if (op == Operation::Addition) {
            if (right) Score += 10;
        } else {
            // A subtraction column ends at 0, which an empty box also reads: the last box
            // counts only when the box above it is right too.
            if (right && aboveRight) Score += 10;
        }
        aboveRight = right;
        Label9[i].setCaption(value::Str(CorrectAnswer[i]));
    }
}

} // namespace drills
