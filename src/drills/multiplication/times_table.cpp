#include "drills/multiplication/times_table.h"

#include "drills/common/digit_orders.h"
#include "drills/multiplication/zero_substitute.h"
#include "windows/windows.h"

#include <string>

namespace drills {

using namespace forms;

namespace {

constexpr int Rows = 10;
constexpr Color YellowBox = 0x0080FFFF;
constexpr Color PagePink = 0x00FFC0FF;
constexpr Color SquarePink = 0x008080FF;

int rowTop(int r) {
    return 2040 + 480 * r;
}
bool inColumnB(int i) {
    return i >= Rows;
}
// Left edges in column A; column B stands 3600 twips further right.
int columnLeft(int i, int leftInA) {
    return leftInA + (inColumnB(i) ? 3600 : 0);
}

// The tables two a page: the green number of each column and the instruction of the page.
struct TablePage {
    int GreenA, GreenB;
    const char* Instruction;
};
constexpr TablePage TablePages[] = {
    {1, 2, "　２　のだん　おわったら　つぎのページ　をおしてね！"},
    {3, 4, "　４　のだん　おわったら　つぎのページ　をおしてね！"},
    {5, 6, "　６　のだん　おわったら　つぎのページ　をおしてね！"},
    {7, 8, "　８　のだん　おわったら　つぎのページ　をおしてね！"},
    {9, 10, "　９　のだん　おわったら　スタート、か　えらんでね　に　もどってください。"},
};

// The instruction when the window opens: the blanks push each step to a line of its own.
constexpr const char* FirstInstruction =
    "はじめに えらんでねを えらんでください。                  "
    "レベル　を えらんで　   つぎに かいし をおしてね";
constexpr const char* MixedOrderInstruction = "みどり色のカズと き色のカズを かけてください。";
constexpr const char* MissingFactorInstruction = "あなあき九九 の れんしゅう を しましょう。";

} // namespace

Form3::Form3(Application& app) : DrillWindow(app, std::string(windows::TimesTable)) {
    window({.Caption = "Hokta  ２年生の  九九 れんしゅう",
            .ClientWidth = 9270,
            .ClientHeight = 8190,
            .BackColor = SheetGreen});

    // Drawn on the sheet itself, under the labels and boxes.
    LayoutRule(1, 0, 360, 7200);
    LayoutRule(0, 0, 960, 7200);
    Shape1.layout({.Shape = ShapeKind::RoundedRectangle,
                   .At = {6480, 6840, 2175, 735},
                   .FillStyle = Fill::None,
                   .BorderColor = Red});
    for (int j = 0; j < 5; ++j)
        Shape5.add(j, ShapeProps{.At = {1560 + 240 * j, j % 2 == 0 ? 7440 : 7200, 255, 255},
                                 .FillStyle = Fill::Solid,
                                 .FillColor = SquarePink,
                                 .BorderVisible = false});

    // Header.
    Label6.layout(Title("　２年生 の 九九　れんしゅう", {240, 0, 3615, 255}));
    LayoutDateRow({.Month = {720, 480, 495, 375},
                   .MonthCaption = {1320, 480, 615, 255},
                   .Day = {2160, 480, 615, 375},
                   .DayCaption = {2880, 480, 615, 255},
                   .NameCaption = {3960, 480, 855, 375},
                   .Name = {4920, 480, 2055, 375}},
                  Mincho(9.75, Bold));
    LayoutInstruction(FirstInstruction, {120, 1080, 3600, 720});
    Image2.layout(Bear(5160, 840));
    Label5.layout({.Caption = "タイム",
                   .At = {6600, 6960, 975, 375},
                   .Font = Mincho(14.25, Bold),
                   .BackColor = White});
    Label4.layout(TimeLabel(7680, 6960, Mincho(14.25, Bold)));
    Label9.layout({.At = {4320, 6840, 1095, 495},
                   .Font = Mincho(12, Bold),
                   .BackColor = PagePink,
                   .BorderStyle = Border::Single});

    // The items, at the places they have until the first start.
    const LabelProps number{
        .Font = Gothic(14.25, Bold), .Alignment = Align::Center, .BorderStyle = Border::Single};
    const LabelProps sign{.Font = Mincho(12, Bold), .BackColor = White};
    for (int i = 0; i < Items; ++i) {
        const int r = i % Rows, y = rowTop(r), column = inColumnB(i) ? 20 : 0;
        LabelProps green = number, yellow = number, times = sign, equals = sign;
        green.At = {columnLeft(i, 360), y, 615, 375};
        green.BackColor = SheetGreen;
        yellow.At = {columnLeft(i, 1440), y, 615, 375};
        yellow.BackColor = YellowBox;
        times.At = {columnLeft(i, 1080), y, 255, 255};
        // The first "×" of column B carries a trailing ideographic space.
        times.Caption = i == 10 ? "×　" : "×";
        equals.At = {columnLeft(i, 2160), y, 255, 255};
        equals.Caption = "＝";
        // The correction stands behind the yellow box, which a missing-factor start moves
        // over its left edge; its text is right-aligned, clear of the box.
        Label11.add(i, LabelProps{.At = {columnLeft(i, 3120), y, 495, 375},
                                  .Font = Mincho(11.25, Bold),
                                  .BackColor = White,
                                  .ForeColor = Red,
                                  .Alignment = Align::Right});
        Label1.add(i, green);
        Label10.add(column + r, times);
        Label2.add(i, yellow);
        Label10.add(column + 10 + r, equals);
    }

    // Boxes, buttons and frames stand in front of everything drawn or written on the sheet.
    for (int i = 0; i < Items; ++i)
        Text1.add(i, TextBoxProps{.At = {columnLeft(i, 2520), rowTop(i % Rows), 615, 375},
                                  .Font = Gothic(14.25, Bold),
                                  .BackColor = White,
                                  .Alignment = Align::Center,
                                  .MultiLine = true});
    // The window's own font: the layout names none for this button.
    Command4.layout({.Caption = "つぎの　　ページ",
                     .At = {3960, 1080, 855, 375},
                     .BackColor = PagePink,
                     .Graphical = true});
    LayoutButtons({.Start = {7560, 600},
                   .Grade = {3360, 6840},
                   .End = {7560, 1560},
                   .Print = {7560, 5760},
                   .EndCaption = "やめる"});
    LayoutChoices({.Caption = "えらんでね",
                   .At = {7560, 2520, 1215, 1455},
                   .ForeColor = FrameTextBlue,
                   .OptionFont = Mincho(8.25),
                   .Options = {{"九九", {120, 360, 975, 285}},
                               {"あなあき九九", {120, 840, 975, 315}, SystemButtonFace}}});
    // Two levels only, in the window's own font.
    LayoutLevels({.Caption = "レベル",
                  .At = {7560, 4200, 1215, 1335},
                  .ForeColor = FrameTextBlue,
                  .OptionFont = Font{},
                  .Options = {{"ﾚﾍﾞﾙ１", {120, 240, 975, 285}}, {"ﾚﾍﾞﾙ２", {120, 600, 975, 285}}}});

    // Column A from top to bottom, then column B.
    std::vector<TextBox*> boxes;
    for (int i = 0; i < Items; ++i)
        boxes.push_back(&Text1[i]);
    ChainAnswerBoxes(std::move(boxes));

    Command4.Click = [this] { Command4_Click(); };
}

Form3::Exercise Form3::SelectedExercise() const {
    return Option2.value() ? Exercise::MissingFactor : Exercise::Table;
}

void Form3::Arrange(Arrangement a) {
    const bool product = a == Arrangement::Product;
    for (int i = 0; i < Items; ++i) {
        Label2[i].setLeft(columnLeft(i, product ? 1560 : 2640));
        Text1[i].setLeft(columnLeft(i, product ? 2640 : 1560));
    }
}

void Form3::StartSheet() {
    Score = 0;
    PageNumber = 0;
    for (int i = 0; i < Items; ++i) {
        Text1[i].setText("");
        Label1[i].setCaption("");
        Label2[i].setCaption("");
        Label11[i].setCaption("");
    }
    GreenNumber = {};
    YellowNumber = {};
    CorrectAnswer = {};
    Arrange(Arrangement::Product);
    Option6.setVisible(true);
    Label9.setCaption("");

    SheetExercise = SelectedExercise();
    if (*SheetExercise == Exercise::Table) {
        if (Option5.value()) {
            Command4.setVisible(true);
            ShowTablePage();
        } else {
            Command4.setVisible(false);
            Label3.setCaption(MixedOrderInstruction);
            DrawMixedOrders();
        }
    } else {
        // A single level: ﾚﾍﾞﾙ１ stands selected and ﾚﾍﾞﾙ２ is out of reach until the next start.
        Option5.setValue(true);
        Option6.setVisible(false);
        Command4.setVisible(false);
        Label3.setCaption(MissingFactorInstruction);
        Arrange(Arrangement::MissingFactor);
        DrawMissingFactors();
    }
}

void Form3::ShowItem(int i) {
    Label1[i].setCaption(value::Str(GreenNumber[i]));
    Label2[i].setCaption(value::Str(YellowNumber[i]));
}

void Form3::ShowTablePage() {
    if (PageNumber < 0 || PageNumber >= int(std::size(TablePages))) return;
    const TablePage& page = TablePages[PageNumber];
    for (int i = 0; i < Items; ++i) {
        GreenNumber[i] = value::Single(inColumnB(i) ? page.GreenB : page.GreenA);
        YellowNumber[i] = value::Single(i % Rows);
        ShowItem(i);
    }
    Label3.setCaption(page.Instruction);
}

void Form3::Command4_Click() {
    for (int i = 0; i < Items; ++i)
        Label11[i].setCaption("");
    ++PageNumber;
    ShowTablePage();
    // After the 9-and-10 page the count goes back to 0, so the next turn shows the 3-and-4
    // page; only a start shows the 1-and-2 page.
    if (PageNumber == 4) PageNumber = 0;
    // The sheet now shows a page of the tables, whatever was drawn or selected before.
    SheetExercise = Exercise::Table;
    SheetDrawn();
    FocusFirstAnswer();
    ElapsedSeconds = 0;
    // Stopped first, so the new page's first second is counted whole.
    Timer1.setEnabled(false);
    Timer1.setEnabled(true);
}

void Form3::DrawMixedOrders() {
    // One order for each half column, drawn in this order.
    const auto fill = [this](std::array<value::Single, Items>& numbers, int first) {
        const DigitOrder& order = DigitOrders[size_t(DrawWhole(9, 1))];
        for (int r = 0; r < Rows; ++r)
            numbers[first + r] = value::Single(order[r]);
    };
    fill(GreenNumber, 0);
    fill(GreenNumber, 10);
    fill(YellowNumber, 0);
    fill(YellowNumber, 10);
    for (int i = 0; i < Items; ++i)
        ShowItem(i);
}

void Form3::DrawMissingFactors() {
    const auto fill = [this](std::array<value::Single, Items>& numbers, int first,
                             FactorBlock block) {
        const DigitOrder order = WithoutZero(int(DrawWhole(9, 1)), block);
        for (int r = 0; r < Rows; ++r)
            numbers[first + r] = value::Single(order[r]);
    };
    // Each column is drawn afresh from the clock.
    for (int column : {0, 1}) {
        const int first = Rows * column;
        Randomize();
        fill(GreenNumber, first, column == 0 ? FactorBlock::GreenA : FactorBlock::GreenB);
        fill(CorrectAnswer, first, column == 0 ? FactorBlock::HiddenA : FactorBlock::HiddenB);
        for (int i = first; i < first + Rows; ++i) {
            YellowNumber[i] = GreenNumber[i] * CorrectAnswer[i];
            ShowItem(i);
        }
    }
}

void Form3::MarkSheet() {
    const Exercise exercise = SheetExercise.value_or(SelectedExercise());
    Score = 0;
    for (int i = 0; i < Items; ++i) {
        if (exercise == Exercise::Table) CorrectAnswer[i] = GreenNumber[i] * YellowNumber[i];
        const std::string typed = Text1[i].text();
        // Stored in single precision: a value beyond the single range becomes infinity and
        // matches no answer.
        TypedAnswer[i] = value::ToSingle(value::Val(typed));
        // An empty box is never right, not even where the answer is 0.
        const bool right = !LooksEmpty(typed) && TypedAnswer[i] == CorrectAnswer[i];
        if (right) Score += PointsPerItem;
        // A missing factor reads "6×□=42"; a product "2×7", in the order shown.
        NoteProblem(exercise == Exercise::Table
                        ? learning::productKey(GreenNumber[i], YellowNumber[i])
                        : learning::missingFactorKey(GreenNumber[i], YellowNumber[i]),
                    typed, CorrectAnswer[i], right);
        Label11[i].setCaption(value::Str(CorrectAnswer[i]));
    }
}

} // namespace drills
