#include "drills/multiplication/doubling.h"

#include "windows/windows.h"

namespace drills {

using namespace forms;

namespace {

constexpr Color NumberCyan = 0x00FFFF80; // the two given numbers the chains grow from
constexpr int HalvingSteps = 8;

int doublingTop(int j) {
    return 2280 + 720 * j;
}
int halvingTop(int j) {
    return 2280 + 480 * j;
}
// The rules and brackets of the halving column were numbered out of order; step j uses these.
constexpr int HalvingRule[HalvingSteps] = {11, 10, 9, 8, 7, 2, 12, 13};
constexpr int HalvingBracket[HalvingSteps] = {11, 10, 9, 8, 7, 6, 12, 13};
constexpr int DoublingRule[Form11::DoublingBoxes] = {0, 1, 3, 4, 5, 6};
// The corrections beside the halving boxes Text1(6..12).
constexpr int HalvingCorrectionTop[7] = {2760, 3240, 3720, 4320, 4680, 5160, 5760};

LabelProps number(Box at, Color back = White) {
    return {.At = at, .Font = Gothic(14.25, Bold), .BackColor = back, .Alignment = Align::Right};
}
TextBoxProps answerBox(int left, int top) {
    return {.At = {left, top, 1335, 345},
            .Font = Gothic(14.25, Bold),
            .BackColor = White,
            .Alignment = Align::Right,
            .MultiLine = true};
}
LabelProps correction(int left, int top) {
    return {
        .At = {left, top, 975, 255}, .Font = Gothic(9, Bold), .BackColor = White, .ForeColor = Red};
}
} // namespace

Form11::Form11(Application& app) : DrillWindow(app, std::string(windows::DoublingHalving)) {
    window({.Caption = "Hokta   バイバイ、ハンハン  ゲーム",
            .ClientWidth = 9225,
            .ClientHeight = 8295,
            .BackColor = White});

    // Drawn on the sheet itself, under the labels and boxes.
    LayoutRule(2, 120, 600, 7320);
    for (int j = 0; j < DoublingBoxes; ++j) {
        const int y = 2640 + 720 * j;
        Line2.add(DoublingRule[j], LineProps{.X1 = 480, .Y1 = y, .X2 = 2160, .Y2 = y});
    }
    for (int j = 0; j < HalvingSteps; ++j) {
        const int y = 2640 + 480 * j;
        Line2.add(HalvingRule[j], LineProps{.X1 = 3720, .Y1 = y, .X2 = 5400, .Y2 = y});
    }

    // Header.
    Label6.add(5, Title("バイバイ、ハンハン　ゲーム", {120, 120, 3135, 255}));
    LayoutDateRow({.Month = {3360, 120, 495, 375},
                   .MonthCaption = {3840, 120, 495, 255},
                   .Day = {4320, 120, 495, 375},
                   .DayCaption = {4800, 120, 495, 255},
                   .NameCaption = {5400, 120, 735, 375},
                   .Name = {6120, 120, 1695, 375},
                   .MonthText = "月",
                   .DayText = "日",
                   .NameText = "名前"},
                  Mincho(9.75, Bold));
    LayoutInstruction("かけざんは　数字を下にむかって、２ばい　してみよう！"
                      "　　　　　　　　　　　　　　　　　"
                      "わりざんは　数字を　下にむかって　半分にわけてみょう！"
                      "下の数字をばい、ばい　してもおなじだよ！",
                      {120, 720, 3840, 1080}, Red);
    Image2.layout(Bear(4080, 720));
    Label17.layout({.At = {5520, 720, 1095, 375},
                    .Font = Gothic(9.75, Bold),
                    .BackColor = ScorePink,
                    .Alignment = Align::Center});
    LayoutTimeBox(5520, 1200, Mincho(12, Bold), Fill::None);

    // The doubling column: the start number, then for each step "×", the 2, the answer box
    // under the rule and its correction.
    Label1.add(0, number({840, 1920, 1215, 375}, NumberCyan));
    for (int j = 0; j < DoublingBoxes; ++j) {
        const int y = doublingTop(j);
        Label2.add(j, LabelProps{.Caption = "×",
                                 .At = {480, y, 255, 255},
                                 .Font = Gothic(14.25, Bold),
                                 .BackColor = White});
        Label1.add(j + 1, number({840, y, 1215, 375}));
        Label9.add(j, correction(2160, y + 480));
    }

    // The halving column: for each step the divisor 2 and its bracket; the top number, the
    // answers between and the bottom number stand under one another as the dividends.
    for (int j = 0; j < HalvingSteps; ++j) {
        const int y = halvingTop(j);
        Label1.add(8 + j, number({3360, y, 375, 375}));
        Label2.add(HalvingBracket[j], LabelProps{.Caption = "）",
                                                 .At = {3720, y, 255, 375},
                                                 .Font = Gothic(18, Bold),
                                                 .BackColor = White});
    }
    Label1.add(7, number({4080, 2280, 1215, 375}, NumberCyan));
    Label1.add(16, number({4800, 6120, 375, 375}));
    for (int i = DoublingBoxes; i < Boxes; ++i)
        Label9.add(i, correction(5400, HalvingCorrectionTop[i - DoublingBoxes]));

    // Boxes and buttons stand in front of everything drawn or written on the sheet.
    for (int j = 0; j < DoublingBoxes; ++j)
        Text1.add(j, answerBox(720, doublingTop(j) + 360));
    for (int j = 1; j < HalvingSteps; ++j)
        Text1.add(DoublingBoxes - 1 + j, answerBox(3960, halvingTop(j)));
    LayoutButtons(
        {.Start = {7200, 720}, .Grade = {7200, 1200}, .End = {7200, 1680}, .Print = {7200, 5760}});
    // The sheet has no choices: its two option frames exist but are never shown, and nothing
    // reads them.
    LayoutChoices({.Visible = false});
    LayoutLevels({.Visible = false});

    // Each chain is worked from the top down, the doubling one first.
    std::vector<TextBox*> boxes;
    for (int i = 0; i < Boxes; ++i)
        boxes.push_back(&Text1[i]);
    ChainAnswerBoxes(std::move(boxes));
}

value::Integer Form11::Points(int i) {
    if (i < DoublingBoxes - 1) return 8;
    if (i == DoublingBoxes - 1) return 10;
    if (i < Boxes - 1) return 7;
    return 8;
}

void Form11::StartSheet() {
    Score = 0;
    for (int i = 0; i <= 16; ++i)
        Label1[i].setCaption("");
    for (int i = 0; i < Boxes; ++i) {
        Text1[i].setText("");
        Label9[i].setCaption("");
    }
    // The last score stays in Label17 until the next grading.

    ChainNumber[0] = DrawWhole(9, 1);
    Label1[0].setCaption(value::Str(ChainNumber[0]));
    for (int i = 1; i <= 6; ++i) {
        ChainNumber[i] = 2;
        Label1[i].setCaption("2");
    }
    ChainNumber[16] = DrawWhole(9, 1);
    Label1[16].setCaption(value::Str(ChainNumber[16]));
    for (int i = 8; i <= 15; ++i) {
        ChainNumber[i] = 2;
        Label1[i].setCaption("2");
    }

    // The halving chain grows from its bottom number up to the top number.
    CorrectAnswer[12] = ChainNumber[15] * ChainNumber[16];
    for (int i = 11; i >= DoublingBoxes; --i)
        CorrectAnswer[i] = CorrectAnswer[i + 1] * ChainNumber[i + 3];
    ChainNumber[7] = CorrectAnswer[6] * ChainNumber[8];
    Label1[7].setCaption(value::Str(ChainNumber[7]));
}

void Form11::MarkSheet() {
    // Read as doubles and compared with the single results widened, so nothing typed can
    // overflow and "576.0" or "５７６" counts as 576.
    for (int i = 0; i < Boxes; ++i)
        TypedAnswer[i] = value::Val(Text1[i].text());
    Score = 0;
    for (int i = 0; i < Boxes; ++i) {
        if (i == 0)
            CorrectAnswer[0] = ChainNumber[0] * ChainNumber[1];
        else if (i < DoublingBoxes)
            CorrectAnswer[i] = CorrectAnswer[i - 1] * ChainNumber[i + 1];
        const bool right = TypedAnswer[i] == static_cast<double>(CorrectAnswer[i]);
        if (right) Score += Points(i);
        // A doubling step reads "9×2"; a halving step "256÷2", from the number above it.
        if (i < DoublingBoxes)
            NoteProblem(learning::productKey(i == 0 ? ChainNumber[0] : CorrectAnswer[i - 1],
                                             ChainNumber[i + 1]),
                        Text1[i].text(), CorrectAnswer[i], right);
        else
            NoteProblem(
                learning::quotientKey(i == DoublingBoxes ? ChainNumber[7] : CorrectAnswer[i - 1],
                                      ChainNumber[i + 2]),
                Text1[i].text(), CorrectAnswer[i], right);
        Label9[i].setCaption(value::Str(CorrectAnswer[i]));
    }
}

} // namespace drills
