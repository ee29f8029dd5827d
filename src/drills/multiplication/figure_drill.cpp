/*
 * Runs a second-grade figure drill on one window. Each question shows an addition, subtraction,
 * multiplication or division of small whole numbers as rows of coloured circles, and the child
 * answers with a row of number buttons. MakeQuestion, reached from かいし and つぎへ, reads the selected
 * operation, draws the numbers, then hides, moves and shows the circle rows. Command2_Click grades
 * the pressed number, writes out the sum, records the answer and, on a right one, moves a piece of
 * the reward figure. Score, AnswerCount, SetStartedAt and the set's exercise list are shared by
 * these handlers, and HandInSet sends a set's result after AnswersPerSet answers, at a new かいし, or
 * when the window closes.
 */
#include "drills/multiplication/figure_drill.h"

#include "platform/forms/application.h"
#include "windows/windows.h"

#include <algorithm>
#include <utility>

namespace drills {

using namespace forms;

namespace {

constexpr Color CircleRed = 0x000000FF;
constexpr Color CircleGreen = 0x0000FF00;
constexpr Color CircleBrown = 0x000040C0;
constexpr Color Yellow = 0x0000FFFF;
constexpr Color DarkGrey = 0x00404040;
constexpr Color ScoreTitlePink = 0x00FFC0FF;
constexpr Color CaptionBlue = 0x00FF0000;

// Each red and green row holds ten circles; the brown area is two such rows, Shape2(0..9) upper
// and Shape2(10..19) lower.
constexpr int RowLength = 10;
constexpr int CircleSize = 255;
constexpr int RewardShift = 3000; // how far a piece of the reward figure moves

// Circle i of a row of ten counts from the right.
int circleLeft(int i) {
    // Index 0 stands at 5160 and each next one 360 further left; i % RowLength makes the second
    // brown row repeat the columns, so circle 13 sits at 5160 − 1080 = 4080, under circle 3.
    return 5160 - 360 * (i % RowLength);
}

// The tops the rows take for each question; a division puts the brown rows above the rule
// and the red answer row under it.
struct RowTops {
    // The constructor's tops are only first positions; MakeQuestion moves every circle to one of
    // these before showing any. With sums the brown rows (5400, 5760) lie under the rule at 5160
    // and take the answer; with division the brown dividend rises above it (4200, 4560) and the
    // red row drops to 5400 to take the answer.
    int Red, Green, BrownUpper, BrownLower;
};
constexpr RowTops SumTops{4560, 4920, 5400, 5760};
constexpr RowTops DivisionTops{5400, 4920, 4200, 4560};
// In division the counting marks move up here, above the brown dividend rows at 4200.
constexpr int DivisionMarkTop = 3900;

// The pieces of the reward figure, in the order they are painted (ears and body behind the
// face, eyes and nose in front), each with the score that moves it.
enum class Piece { Shape1, Shape3, Shape4, Shape7 };
struct RewardPiece {
    Piece Array;
    int Index;
    ShapeKind Kind;
    Box At;
    Color FillColor;
    bool Outlined;
    Color Outline;
    value::Integer MovesAtScore;
};
// MovesAtScore runs from 10 to 100 in steps of 10 with no repeat, so each multiple of ten from 10
// to 100 names exactly one piece.
constexpr RewardPiece RewardFigure[] = {
    {Piece::Shape4, 0, ShapeKind::Circle, {120, 1680, 495, 495}, Yellow, false, Black, 30},
    {Piece::Shape4, 2, ShapeKind::Circle, {1080, 1680, 495, 495}, Yellow, false, Black, 80},
    {Piece::Shape3, 1, ShapeKind::Oval, {360, 2760, 1335, 1215}, Yellow, false, Black, 20},
    {Piece::Shape7, 0, ShapeKind::Oval, {480, 3720, 495, 735}, Yellow, true, Black, 90},
    {Piece::Shape7, 1, ShapeKind::Oval, {1200, 3360, 495, 735}, Yellow, false, Black, 100},
    {Piece::Shape1, -1, ShapeKind::Circle, {360, 1920, 1095, 1095}, Yellow, false, Black, 10},
    {Piece::Shape3, 0, ShapeKind::Oval, {720, 2760, 375, 135}, CircleRed, false, Black, 40},
    {Piece::Shape4, 5, ShapeKind::Circle, {840, 2400, 135, 255}, CircleGreen, false, Black, 50},
    {Piece::Shape4, 1, ShapeKind::Circle, {600, 2160, 135, 375}, Black, true, DarkGrey, 60},
    {Piece::Shape4, 3, ShapeKind::Circle, {1080, 2280, 135, 135}, Black, true, DarkGrey, 70},
};

ShapeProps circle(int i, int top, Color color, bool outlined) {
    return {.Shape = ShapeKind::Circle,
            .At = {circleLeft(i), top, CircleSize, CircleSize},
            .FillStyle = Fill::Solid,
            .FillColor = color,
            .BorderColor = Black,
            .BorderVisible = outlined};
}

TextBoxProps writtenNumber(Box at) {
    return {.At = at, .Font = Gothic(12, Bold), .Alignment = Align::Right, .MultiLine = true};
}

LabelProps sign(Box at) {
    return {.Caption = "＋", .At = at, .Font = Gothic(18), .BackColor = White};
}

ButtonProps blueButton(std::string caption, Box at, Font font) {
    return {.Caption = std::move(caption),
            .At = at,
            .Font = std::move(font),
            .BackColor = Worksheet::ButtonBlue,
            .Graphical = true};
}
} // namespace

Form2::Form2(Application& app) : Worksheet(app, std::string(windows::FigureDrill)) {
    window({.Caption = "Hokta  二年生の ずすう",
            .ClientWidth = 9360,
            .ClientHeight = 7755,
            .BackColor = SheetGreen});

    // The reward figure is painted first: the question always stands in front of it.
    for (const RewardPiece& p : RewardFigure) {
        const ShapeProps look{.Shape = p.Kind,
                              .At = p.At,
                              .FillStyle = Fill::Solid,
                              .FillColor = p.FillColor,
                              .BorderColor = p.Outline,
                              .BorderVisible = p.Outlined};
        Shape* piece = nullptr;
        switch (p.Array) {
        case Piece::Shape1:
            Shape1.layout(look);
            piece = &Shape1;
            break;
        case Piece::Shape3:
            piece = &Shape3.add(p.Index, look);
            break;
        case Piece::Shape4:
            piece = &Shape4.add(p.Index, look);
            break;
        case Piece::Shape7:
            piece = &Shape7.add(p.Index, look);
            break;
        }
        // A score s files its piece at slot s/10 − 1: Shape1 at 10 goes to slot 0, Shape3(1) at 20
        // to slot 1, Shape7(1) at 100 to slot 9.
        RewardPicture[size_t(p.MovesAtScore / 10 - 1)] = piece;
    }

    // Header.
    LayoutRule(1, 120, 0, 7320);
    LayoutRule(2, 120, 600, 7320);
    LayoutDateRow({.Month = {840, 120, 495, 375},
                   .MonthCaption = {1440, 240, 615, 255},
                   .Day = {2160, 120, 615, 375},
                   .DayCaption = {2880, 240, 615, 255},
                   .NameCaption = {4080, 240, 855, 255},
                   .Name = {5040, 120, 2055, 375}},
                  Mincho(9.75, Bold));
    Label1.layout({.Caption = "かいし ぼたん おしてね",
                   .At = {1920, 720, 4095, 720},
                   .Font = Gothic(9.75, Bold),
                   .BackColor = White,
                   .BorderStyle = Border::Single,
                   .Breaks = LineBreak::AtBlanks});

    // The circle rows, the counting marks over every second circle, the sign and the rule.
    Line1.add(0, LineProps{.X1 = 1440, .Y1 = 5160, .X2 = 5520, .Y2 = 5160});
    for (int i = 0; i < RowLength; ++i) {
        Shape5.add(i, circle(i, 4440, CircleRed, false));
        Shape6.add(i, circle(i, 4800, CircleGreen, false));
    }
    for (int i = 0; i < 2 * RowLength; ++i)
        Shape2.add(i, circle(i, i < RowLength ? 5280 : 5640, CircleBrown, true));
    // Five marks, 2 4 6 8 10, over circles 1, 3, 5, 7 and 9, the second, fourth … from the right,
    // so each mark gives the count up to its circle; they start hidden and MakeQuestion shows
    // them.
    for (int m = 0; m < 5; ++m)
        Label6.add(m, LabelProps{.Caption = std::to_string(2 * (m + 1)),
                                 .At = {circleLeft(2 * m + 1), 4080, 255, 255},
                                 .BackColor = White,
                                 .Alignment = Align::Center,
                                 .Visible = false});
    Label3.add(0, sign({1440, 4680, 375, 375}));
    Label4.layout({.At = {360, 5280, 1215, 495}, .Font = Gothic(15.75, Bold), .BackColor = White});

    // The written sum and the score on the right.
    Line2.layout({.X1 = 6840, .Y1 = 5160, .X2 = 7920, .Y2 = 5160});
    Label9.layout({.Caption = "さいてん",
                   .At = {6960, 3120, 975, 255},
                   .Font = Gothic(9.75, Bold),
                   .BackColor = ScoreTitlePink,
                   .BorderStyle = Border::Single});
    Text1.layout({.At = {6720, 3480, 1575, 375}, .Font = Gothic(9, Bold), .BackColor = White});
    Text2.layout(writtenNumber({7320, 4320, 495, 375}));
    Label3.add(1, sign({6840, 4680, 375, 375}));
    Text3.layout(writtenNumber({7320, 4680, 495, 375}));
    Label5.layout({.At = {6120, 5280, 735, 255}, .Font = Gothic(9, Bold), .BackColor = White});
    Text4.layout(writtenNumber({7080, 5280, 735, 375}));

    // Buttons and the choice of operation.
    Command1.layout(blueButton("かいし", {7560, 1080, 855, 375}, Gothic(9, Bold)));
    Command4.layout(blueButton("つぎへ", {7560, 1560, 855, 375}, Gothic(9, Bold)));
    Command3.layout(blueButton("やめる", {7560, 2040, 855, 375}, Gothic(9, Bold)));
    LayoutChoices({.Caption = "えらんでね",
                   .At = {6720, 6240, 1215, 1455},
                   .ForeColor = CaptionBlue,
                   .Font = Font{},
                   .OptionFont = Font{},
                   .Options = {{"たし算", {120, 240, 855, 165}},
                               {"ひき算", {120, 480, 855, 165}},
                               {"かけ算", {120, 720, 855, 255}},
                               {"わり算", {120, 1080, 855, 255}}}});
    Label2.layout({.Caption = "ボタン", .At = {960, 6360, 615, 255}, .BackColor = ButtonBlue});
    for (int n = 0; n < NumberButtons; ++n) {
        // Buttons 0 to 10 fill the first row from left 960; from 11 on a second row starts at
        // 1440, so button 11 stands at 1440 and button 12 at 1920.
        const Box at = n <= 10 ? Box{960 + 480 * n, 6720, 375, 375}
                               : Box{1440 + 480 * (n - 11), 7200, 375, 375};
        Command2.add(n, blueButton(std::to_string(n), at, Gothic(9.75, Bold)));
    }
    Command5.layout({.Caption = "いんさつ", .At = {0, 7200, 855, 375}, .Font = Gothic(8.25, Bold)});

    Command1.Click = [this] { Command1_Click(); };
    Command4.Click = [this] { Command4_Click(); };
    // Index is the number on the pressed button, and so the answer given.
    Command2.Click = [this](int Index) { Command2_Click(Index); };
    Command3.Click = [this] { Command3_Click(); };
    Command5.Click = [this] { Command5_Click(); };
}

Form2::Operation Form2::SelectedOperation() const {
    // The first checked option among 2, 3 and 4 decides; with none of them checked the operation
    // is addition.
    if (Option2.value()) return Operation::Subtraction;
    if (Option3.value()) return Operation::Multiplication;
    if (Option4.value()) return Operation::Division;
    return Operation::Addition;
}

void Form2::Form_Load() {
    // A set left open when the sheet closed is timed again from its next answer, not across
    // the time the sheet was away.
    SetStartedAt.reset();
}

void Form2::Command1_Click() {
    // A set begun anew: what was answered of the one before stays, as unfinished.
    HandInSet(SetEnd::Unfinished);
    Label1.setCaption("");
    Score = 0;
    AnswerCount = 0;
    SetStartedAt = app().now();
    // Clearing the marked answers after HandInSet keeps the old set's answers out of the new
    // record, and the new set's clock starts at this かいし.
    MarkedProblems.clear();
    Text1.setText("");
    MakeQuestion();
}

void Form2::Command4_Click() {
    Label4.setCaption("");
    MakeQuestion();
}

void Form2::Command3_Click() {
    BackToMenu();
}

void Form2::Closing() {
    HandInSet(SetEnd::Unfinished);
}

std::string Form2::IdOf(Operation op) const {
    // Indexes the window's exercise options by the value of op, so the order of Operation must
    // match the order of those options.
    return std::string(windows::optionsOf(name(), windows::Choice::Exercise)[size_t(op)].Id);
}

void Form2::HandInSet(SetEnd end) {
    // With no marked answers nothing is handed in and SheetDrawn is not called.
    if (MarkedProblems.empty()) return;
    const auto right =
        std::count_if(MarkedProblems.begin(), MarkedProblems.end(), [](const learning::Problem& p) {
            return p.Mark == learning::Verdict::Right;
        });
    // Each right answer counts 10, as in AdvanceRewardPicture; std::exchange hands over the
    // exercise list and leaves SetExercises empty for the next set, and without a start time the
    // seconds are 0.
    HandInResult({.Title = props().Caption,
                  .Exercise = std::exchange(SetExercises, {}),
                  .Score = 10 * int(right),
                  .FullScore = 10 * AnswersPerSet,
                  .Seconds = SetStartedAt ? int((app().now() - *SetStartedAt) / 1000) : 0,
                  .Finished = end == SetEnd::Finished});
    SheetDrawn(); // the next set hands in its own
}

void Form2::Command5_Click() {
    PrintForm();
}

void Form2::ShowCircles(ControlArray<Shape>& row, int count) {
    // The count is clamped to the row's size, so a larger count shows the whole row and zero or
    // less shows none; circles already visible are left visible.
    count = std::min(count, int(row.size()));
    for (int i = 0; i < count; ++i)
        row[i].setVisible(true);
}

void Form2::DrawSmallProduct(value::Single& a, value::Single& b) {
    a = DrawWhole(9, 1);
    b = DrawWhole(9, 1);
    // A product over 20 is drawn again from DrawWhole(5, 1) and DrawWhole(4, 1); a product or a
    // dividend is shown in the twenty brown circles, and ShowCircles cuts off anything beyond
    // them.
    if (a * b > 20) {
        a = DrawWhole(5, 1);
        b = DrawWhole(4, 1);
    }
}

void Form2::MakeQuestion() {
    Randomize();
    // Clears the written sum, shows the counting marks, and switches かいし off and つぎへ on until the
    // set ends.
    Text2.setText("");
    Text3.setText("");
    Text4.setText("");
    for (auto& [m, mark] : Label6)
        mark->setVisible(true);
    Command1.setEnabled(false);
    Command4.setEnabled(true);
    Label1.setCaption("");

    const Operation op = SelectedOperation();
    const RowTops& tops = op == Operation::Division ? DivisionTops : SumTops;
    // Every circle is hidden and moved to the operation's top before the question shows its own,
    // so nothing of the last question or answer stays on the sheet.
    for (int i = 0; i < RowLength; ++i) {
        Shape5[i].setVisible(false);
        Shape5[i].setTop(tops.Red);
        Shape6[i].setVisible(false);
        Shape6[i].setTop(tops.Green);
    }
    for (int i = 0; i < 2 * RowLength; ++i) {
        Shape2[i].setVisible(false);
        Shape2[i].setTop(i < RowLength ? tops.BrownUpper : tops.BrownLower);
    }

    const auto showSigns = [this](const char* s) {
        Label3[0].setCaption(s);
        Label3[1].setCaption(s);
    };
    const char* const askSuffix = "      かず の ぼたん を おしてこたえてください。";
    value::Single a = 0, b = 0;
    switch (op) {
    case Operation::Addition:
        showSigns("＋");
        a = DrawWhole(9, 1);
        b = DrawWhole(9, 1);
        FirstNumber = a;
        SecondNumber = b;
        ResultNumber = a + b;
        Label1.setCaption(std::string("あかいろ の まる　と　みどりのまる　あわせていくつ ある。") +
                          askSuffix);
        break;
    case Operation::Subtraction:
        showSigns("－");
        a = DrawWhole(9, 1);
        b = DrawWhole(9, 1);
        // Larger minus smaller, so the difference is never negative: drawing 3 and 7 asks 7 − 3 =
        // 4.
        FirstNumber = std::max(a, b);
        SecondNumber = std::min(a, b);
        ResultNumber = FirstNumber - SecondNumber;
        Label1.setCaption(std::string("あかいろ の まる から　みどりのまる ひいたらいくつ 、") +
                          askSuffix);
        break;
    case Operation::Multiplication:
        showSigns("×");
        DrawSmallProduct(a, b);
        FirstNumber = a;
        SecondNumber = b;
        ResultNumber = a * b;
        Label1.setCaption(std::string("あかいろ の まる に　みどりのまる かけたらいくつ 、") +
                          askSuffix);
        break;
    case Operation::Division:
        // The counting marks rise over the brown dividend rows.
        for (auto& [m, mark] : Label6)
            mark->setTop(DivisionMarkTop);
        showSigns("÷");
        DrawSmallProduct(a, b); // the quotient and the divisor
        // b is the divisor and a the answer: a = 3, b = 4 asks 12 ÷ 4 = 3, so every division comes
        // out whole.
        FirstNumber = a * b;
        SecondNumber = b;
        ResultNumber = FirstNumber / SecondNumber;
        Label1.setCaption(std::string("ちゃいろ の まる を　みどりのまる で わったら いくつ 、") +
                          askSuffix);
        break;
    }
    // The key and exercise id are fixed here, so Command2_Click records the answer under this
    // question even if the option is changed before answering.
    AskedKey = KeyOf(op);
    AskedExercise = IdOf(op);

    // The question's circles: red and green, or in division brown over green.
    if (op == Operation::Division)
        ShowCircles(Shape2, int(FirstNumber));
    else
        ShowCircles(Shape5, int(FirstNumber));
    ShowCircles(Shape6, int(SecondNumber));
}

void Form2::Command2_Click(int Index) {
    const int n = Index;
    // A set begun without its own "かいし" (answers after the last set ended, before any
    // "かいし", after a reopen) is timed from its first answer.
    if (!SetStartedAt) SetStartedAt = app().now();
    // Where the answer circles show is chosen from the option selected now, not from the question
    // as it was asked.
    const bool division = SelectedOperation() == Operation::Division;
    // The answer as circles under the rule: brown, or in division the ten red ones (a number
    // above 10 shows all ten).
    if (division)
        ShowCircles(Shape5, n);
    else
        ShowCircles(Shape2, n);
    // The whole sum, answer included, is written out whether the answer was right or wrong.
    Text2.setText(value::Str(FirstNumber));
    Text3.setText(value::Str(SecondNumber));
    Text4.setText(value::Str(ResultNumber));

    // Each answer is kept for the set's record under the question as it was asked, whatever
    // operation is chosen now.
    NoteProblem(AskedKey.empty() ? KeyOf(SelectedOperation()) : AskedKey, std::to_string(n),
                ResultNumber, ResultNumber == value::Single(n));
    const std::string asked = AskedExercise.empty() ? IdOf(SelectedOperation()) : AskedExercise;
    // Both sides are wrapped in "+" so only whole ids match: with SetExercises "a+b", asking "b"
    // finds "+b+" in "+a+b+" and adds nothing, while a new id is appended after a "+".
    if (("+" + SetExercises + "+").find("+" + asked + "+") == std::string::npos)
        SetExercises += (SetExercises.empty() ? "" : "+") + asked;
    // On a right answer AdvanceRewardPicture raises Score by 10 and moves one piece; a wrong
    // answer leaves Score as it is.
    if (ResultNumber == value::Single(n)) {
        AdvanceRewardPicture();
        Label4.setCaption("あたり");
        Label5.setCaption("こたえ");
        Label1.setCaption(
            division ? "こたえの かず と まるのかず あってるかな、 こえをだしてかぞえよう！ "
                     : "こたえ の かず と まるのかず あってるかな、 こえをだしてかぞえよう！");
    } else {
        ChangeRewardPictureForWrongAnswer();
        Label4.setCaption("はずれ ");
    }
    // The score is shown before the end-of-set check resets it, so the last answer of a set still
    // shows the set's total.
    Text1.setText(value::Str(Score) + "てん／100てん");

    ++AnswerCount;
    // After AnswersPerSet answers the set is handed in as finished, かいし comes back, and the
    // counters and clock start over; an answer given before the next かいし restarts the clock at the
    // top of this method.
    if (AnswerCount >= AnswersPerSet) {
        HandInSet(SetEnd::Finished);
        Command1.setEnabled(true);
        Command4.setEnabled(false);
        Label1.setCaption(" かいし を おしてね");
        Score = 0;
        AnswerCount = 0;
        SetStartedAt.reset();
    }
}

std::string Form2::KeyOf(Operation op) const {
    switch (op) {
    case Operation::Addition:
        return learning::sumKey(FirstNumber, SecondNumber);
    case Operation::Subtraction:
        return learning::differenceKey(FirstNumber, SecondNumber);
    case Operation::Multiplication:
        return learning::productKey(FirstNumber, SecondNumber);
    case Operation::Division:
        return learning::quotientKey(FirstNumber, SecondNumber);
    }
    // An op outside the four operations gives an empty key.
    return {};
}

void Form2::AdvanceRewardPicture() {
    // Score rises by 10 first, then the piece filed under it moves 3000 right of its laid-out
    // left: at 30 the Shape4(0) piece goes from 120 to 3120. Past 100 no piece matches and nothing
    // moves.
    Score += 10;
    for (const RewardPiece& p : RewardFigure)
        if (p.MovesAtScore == Score)
            RewardPicture[size_t(Score / 10 - 1)]->setLeft(p.At.Left + RewardShift);
}

void Form2::ChangeRewardPictureForWrongAnswer() {
    // A wrong answer flattens Shape3(0) to height 80 at top 1900 and moves Shape3(1) to top 2500;
    // the values are fixed, so further wrong answers change nothing more.
    Shape3[0].setHeight(80);
    Shape3[0].setTop(1900);
    Shape3[1].setTop(2500);
}

} // namespace drills
