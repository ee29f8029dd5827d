#include "drills/written/written_sheet.h"

namespace drills {

using namespace forms;

namespace {

// Problem k: its column's left edge and its row's top edge.
int columnLeft(int k) {
    return 480 + 1440 * (k % 5);
}
int rowTop(int k) {
    return 2280 + 1560 * (k / 5);
}
// The sign labels share the array Label6 with the title, which holds index 5.
int signIndex(int k) {
    return k < 5 ? k : k + 1;
}
// Most correct-answer labels sit under their box; the last two rows were placed by hand.
Box correctAnswerBox(int k) {
    Box b{columnLeft(k), rowTop(k) + 1080, 975, 375};
    if (k == 8 || k == 9) b.Top = 5040;
    if (k >= 10) b.Top = 6600;
    if (k == 10) b.Height = 255;
    return b;
}
} // namespace

WrittenSheet::WrittenSheet(Application& app, std::string name, const Look& look)
    : DrillWindow(app, std::move(name)) {
    window({.Caption = look.Caption,
            .ClientWidth = look.ClientWidth,
            .ClientHeight = look.ClientHeight,
            .BackColor = SheetGreen});

    // Drawn on the sheet itself, under the labels and boxes.
    LayoutRule(1, 120, 480, 7320);
    LayoutRule(0, 120, 1080, 7320);
    for (int k = 0; k < Problems; ++k) {
        const int x = columnLeft(k), y = rowTop(k);
        Rule.add(k, LineProps{.X1 = x - 240, .Y1 = y + 720, .X2 = x + 960, .Y2 = y + 720});
    }

    // Header.
    Label6.add(5, Title(look.Title, {360, 120, 2055, 255}));
    LayoutDateRow(UsualDateRow(DateCaptions::Kana), Mincho(9.75, Bold));
    LayoutInstruction(look.Instruction, {120, 1200, 3600, 720}, Red);
    Image2.layout(Bear(4200, 1080));
    Label17.layout({.At = {5520, 1200, 1095, 375},
                    .Font = Gothic(9.75, Bold),
                    .BackColor = ScorePink,
                    .Alignment = Align::Center});
    LayoutTimeBox(5520, 1680, Mincho(12, Bold));

    // The problems.
    const LabelProps number{.Font = Gothic(9.75, Bold),
                            .BackColor = SystemWindow,
                            .ForeColor = SystemWindowText,
                            .Alignment = Align::Right,
                            .BorderStyle = Border::Single};
    for (int k = 0; k < Problems; ++k) {
        const int x = columnLeft(k), y = rowTop(k);
        LabelProps upper = number, lower = number;
        upper.At = {x, y, 975, 375};
        lower.At = {x, y + 360, 975, 375};
        Label1.add(k, upper);
        Label2.add(k, lower);
        Label6.add(signIndex(k), LabelProps{.Caption = look.Sign,
                                            .At = {x - 240, y + 480, 240, 240},
                                            .Font = Mincho(12),
                                            .BackColor = White});
        Label14.add(k, LabelProps{.At = correctAnswerBox(k),
                                  .Font = Gothic(9.75, Bold),
                                  .BackColor = White,
                                  .ForeColor = Red,
                                  .Alignment = Align::Right});
    }

    // Boxes, buttons and frames stand in front of everything drawn or written on the sheet.
    for (int k = 0; k < Problems; ++k)
        Text1.add(k, TextBoxProps{.At = {columnLeft(k), rowTop(k) + 720, 975, k >= 11 ? 405 : 375},
                                  .Font = Gothic(9.75, Bold),
                                  .BackColor = White,
                                  .Alignment = Align::Right,
                                  .MultiLine = true});
    LayoutButtons(
        {.Start = {8040, 360}, .Grade = {8040, 840}, .End = {8040, 1320}, .Print = {8040, 1800}});
    LayoutLevels(ThreeLevels(7680, 2760));
    std::vector<TextBox*> boxes;
    for (int k = 0; k < Problems; ++k)
        boxes.push_back(&Text1[k]);
    ChainAnswerBoxes(std::move(boxes));
}

void WrittenSheet::StartSheet() {
    Score = 0;
    for (int k = 0; k < Problems; ++k) {
        Label1[k].setCaption("");
        Label2[k].setCaption("");
        Label14[k].setCaption("");
        Text1[k].setText("");
    }
    Label3.refresh();
    Label17.setCaption("");
    DrawSet();
}

void WrittenSheet::DrawTopNumbers(int count, int first) {
    for (int k = 0; k < Problems; ++k) {
        TopNumber[k] = DrawWhole(count, first);
        Label1[k].setCaption(value::Str(TopNumber[k]));
    }
}

void WrittenSheet::DrawBottomNumbers(int count, int first) {
    for (int k = 0; k < Problems; ++k) {
        BottomNumber[k] = DrawWhole(count, first);
        ShowBottomNumber(k);
    }
}

void WrittenSheet::ShowBottomNumber(int k) {
    Label2[k].setCaption(value::Str(BottomNumber[k]));
}

void WrittenSheet::MarkSheet() {
    // Stored in single precision first, so a typed value within a single's resolution of the
    // answer counts as right, and one beyond the single range becomes infinity and is wrong.
    for (int k = 0; k < Problems; ++k)
        TypedAnswer[k] = value::ToSingle(value::Val(Text1[k].text()));
    Score = 0;
    for (int k = 0; k < Problems; ++k) {
        CorrectAnswer[k] = Result(k);
        const bool right = TypedAnswer[k] == CorrectAnswer[k];
        if (right) Score += PointsPerAnswer;
        NoteProblem(ProblemKey(k), Text1[k].text(), CorrectAnswer[k], right);
        Label14[k].setCaption(value::Str(CorrectAnswer[k]));
    }
}

} // namespace drills
