#include "drills/clock/clock.h"

#include "platform/forms/application.h"
#include "windows/windows.h"

#include <algorithm>

namespace drills {

using namespace forms;

namespace {

constexpr Color DialGreen = 0x0000FF00;   // minute hands and hubs
constexpr Color HourBlue = 0x00FF0000;    // hour hands
constexpr Color HourMagenta = 0x00FF00FF; // the ticks on the hours
constexpr Color DayPink = 0x00FF80FF;

// The angle of n minute ticks (or minutes), clockwise from 12 for the hands and anticlockwise
// from 3 o'clock for the ticks: six degrees each, worked out from 3.14159 in double precision
// and kept in single precision, like every angle of this window.
value::Single Angle(double n) {
    return static_cast<value::Single>(3.14159 / 180 * n * 6);
}

// Left and top of the number k of the left dial; the right dial's stand 3840 to the right.
struct NumberPlace {
    int Left, Top;
};
constexpr NumberPlace NumberPlaces[12] = {{1800, 2760}, {2400, 3000}, {2760, 3480}, {2880, 3960},
                                          {2760, 4440}, {2280, 4920}, {1800, 5040}, {1320, 4920},
                                          {840, 4440},  {720, 3960},  {840, 3480},  {1200, 3000}};
constexpr int RightDialOffset = 3840;

const char* const StartMessage =
    " 一日は２４時間です。午前　０時が　一日の　はじまり　です　わたしの１日を　おしてね！ 　";
const char* const ChooseMessage =
    " えらんでねの 短針 か 長針を　おしてね！      スタートを おして！　";
const char* const DayMessage =
    " わたしの１日を きょうは どんな １日　かな！  １日 を ２分 で はやまわし　";
const char* const SeriesDoneMessage = " おわり　か　スタート　を　おしてください。　";

} // namespace

const std::array<std::string, 24> Form9::StoryLines = {
    " 午前　１時　です　すいみん中　グウ　グウ　",
    " 午前　2 時　です　すいみん中　グウ　グウ  だれかが トイレ に はいった！　",
    " 午前　3 時　です　すいみん中　グウ　グウ   パパ の いびき は きょうは しずかだ！　",
    " 午前　4 時　です　すいみん中　グウ　グウ   　",
    " 午前　5 時　しんぶんや　さん　が　はいたつしている　バイクのおとがする。 　",
    " 午前　6 時　ママ　が　おきて　あさごはんの したく　はじめたよ。　",
    " 午前　7 "
    "時　今日も　ママに　おこされて　あさごはん　たべました。トイレ　パパ　にさきをこされた。"
    "　もう　",
    " 午前　8 "
    "時　きんじょの　ともだちと　いっしょに　学校に　いきました。　せんせい　に　おはよう　"
    "と　あいさつを　した。　",
    " 午前　9 時　じゅぎょうが　はじまった　きょうは　わすれもの　なし！　。　",
    " 午前　10 時　今日も　うしろ　の　こうへいの　こえが　おおきいな！　",
    " 午前　11 "
    "時　さんすうの　テスト　が　もどってきた　となりの　あいつと　おなじ　てんすうだ！　",
    " 午前　12 "
    "時　今日は　きゅうしょく　とうばん　たいへんだ　こぼすなよ！　一日　２４時間　の　半分"
    "　が　すぎました。",
    " 午後　１ 時　は　１３時。　１日　２４時間　時計であらわすと　おなじだよ！　",
    " 午後　２ 時　今日は　しゅくだい　が　少ない　ので　ともだち　の　ちひろちゃん　と　あそぶ　"
    "やくそく　を　した。",
    " 午後　３ 時　がっこう　から　かえると　ママが　おでかけしてたので　ともだちと　家で　"
    "あそぶことにした。　",
    " 午後　4 時 "
    "ママ　が　おやつを　かって　かえってきたので　ともだちと　いっしょに　たべました。　",
    " 午後　5 時　しゅくだい　を　して　あしたのじゅぎょうのじゅんび　を　しました。　",
    " 午後　6 "
    "時　おにいちゃん　が　ゲーム　を　していたので　じゃまをしたのでけんかになりました。　",
    " 午後　7 時　パパ　が　かえってきたので　夕食を　たべました。　",
    " 午後　8 時　　テレビを　みてから　パパと　いっしょに　おふろに　はいりました。　",
    " 午後　９時　　ねむくなってきたので　２かい　の　ベット　にいきました。　",
    " 午後　10 時　べんきょう　していた　おにいちゃんが　でんきを　けしたので　ねむったようです。",
    " 午後　11 時　すいみん中　",
    " 午後　12 時　　今日の　一日　２４時間　おわりました。　今日と明日のきょうかい線　午前０時　"
    "です。 スタート　おしてね！",
};

Form9::Form9(Application& app) : DrillWindow(app, std::string(windows::Clock)) {
    window({.Caption = "Hokta  ２年生 の 時計",
            .ClientWidth = 9540,
            .ClientHeight = 7680,
            .BackColor = SheetGreen});
    Timer1.layout({.Interval = 1000, .Enabled = false});

    // Drawn on the sheet itself, under the labels and boxes: the rules, the dials' ticks
    // (placed at load), the hands pointing at 12, and the hubs over the hands.
    LayoutRule(2, 120, 480, 7320);
    LayoutRule(3, 120, 1080, 7320);
    for (int n = 0; n < Ticks; ++n) {
        const int cx = n < Ticks / 2 ? LeftCentreX : RightCentreX;
        const bool onHour = n % 5 == 0;
        Line4.add(n, LineProps{.X1 = cx,
                               .Y1 = CentreY,
                               .X2 = cx,
                               .Y2 = CentreY,
                               .BorderColor = onHour ? HourMagenta : Black,
                               .BorderWidth = onHour ? 2 : 1});
    }
    for (int hand : {0, 12}) {
        const int cx = hand == 0 ? LeftCentreX : RightCentreX;
        Line3.add(hand, LineProps{.X1 = cx,
                                  .Y1 = CentreY,
                                  .X2 = cx,
                                  .Y2 = CentreY - HourHandLength,
                                  .BorderColor = HourBlue,
                                  .BorderWidth = 5});
        Line2.add(hand, LineProps{.X1 = cx,
                                  .Y1 = CentreY - MinuteHandLength,
                                  .X2 = cx,
                                  .Y2 = CentreY,
                                  .BorderColor = DialGreen,
                                  .BorderWidth = 3});
    }
    for (int dial : {0, 1})
        Shape2.add(dial, ShapeProps{.Shape = ShapeKind::Circle,
                                    .At = {dial == 0 ? 1800 : 5640, 3960, 255, 255},
                                    .FillStyle = Fill::CrossHatch,
                                    .FillColor = DialGreen,
                                    .BorderColor = DialGreen});

    // Header.
    Label6.add(5, Title("２年生の　時計", {360, 120, 2055, 255}));
    LayoutDateRow(UsualDateRow(DateCaptions::Kana), Mincho(9.75, Bold));
    LayoutInstruction("", {240, 1200, 3960, 1080}, Red);
    Image2.layout(Bear(4200, 1080));
    Label17.layout({.At = {5520, 1200, 1695, 375},
                    .Font = Gothic(9.75, Bold),
                    .BackColor = ScorePink,
                    .Alignment = Align::Center});
    LayoutTimeBox(5520, 1680, Mincho(12, Bold), Fill::None);

    // The dials' numbers and the captions under them.
    for (int k = 0; k < 12; ++k) {
        const NumberPlace at = NumberPlaces[k];
        Label1.add(k, LabelProps{.Caption = k == 0 ? "０" : std::to_string(k),
                                 .At = {at.Left, at.Top, 255, 255},
                                 .Alignment = Align::Center});
        Label1.add(12 + k, LabelProps{.Caption = std::to_string(12 + k),
                                      .At = {at.Left + RightDialOffset, at.Top, 255, 255},
                                      .Alignment = Align::Center});
    }
    Label14.add(10, LabelProps{.Caption = "午前の時計　　ごぜん",
                               .At = {1440, 5760, 1215, 495},
                               .Font = Gothic(9.75, Bold),
                               .BackColor = 0x00FFFFC0,
                               .BorderStyle = Border::Single,
                               .Breaks = LineBreak::AtBlanks});
    Label14.add(0, LabelProps{.Caption = "午後の時計　ごご",
                              .At = {5280, 5760, 1215, 495},
                              .Font = Gothic(9.75, Bold),
                              .BackColor = DayPink,
                              .BorderStyle = Border::Single,
                              .Breaks = LineBreak::AtBlanks});
    for (int i = 0; i < 4; ++i)
        Label14.add(11 + i, LabelProps{.At = {1920 + 1440 * i, 6600, 975, 375},
                                       .Font = Gothic(9.75, Bold),
                                       .BackColor = White,
                                       .Alignment = Align::Right});

    // Boxes, buttons and frames stand in front of everything drawn or written on the sheet.
    Text1.layout({.At = {240, 2280, 615, 495},
                  .Font = Gothic(12, Bold),
                  .Alignment = Align::Center,
                  .MultiLine = true,
                  .Visible = false});
    ButtonProps day = SheetButton("　わたしの１日", 4320, 2160);
    day.Font = Gothic(8.25, Bold);
    day.BackColor = DayPink;
    Command4.layout(day);
    LayoutButtons(
        {.Start = {8400, 240}, .Grade = {8400, 1200}, .End = {8400, 3840}, .Print = {8400, 4320}});
    ButtonProps next = SheetButton("つぎへ", 8400, 720);
    next.Font = Gothic(9.75, Bold);
    Command6.layout(next);
    LayoutLevels({.Caption = "えらんでね",
                  .At = {8040, 5040, 1215, 1335},
                  .ForeColor = Black,
                  .Font = Mincho(8.25),
                  .OptionFont = Mincho(8.25),
                  .Options = {{"１ 日", {120, 240, 975, 285}},
                              {"短い針", {120, 600, 975, 285}},
                              {"長い針", {120, 960, 975, 255}}}});
    // One answer box: Enter and Tab keep the focus in it.
    ChainAnswerBoxes({&Text1});

    // The cycle's start, grading and tick do not fit this window: its own take their place.
    Command1.Click = [this] { Command1_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    Command6.Click = [this] { Command6_Click(); };
    Command4.Click = [this] { Command4_Click(); };
    Timer1.Tick = [this] { Timer1_Timer(); };
}

Form9::Mode Form9::SelectedMode() const {
    if (Option6.value()) return Mode::ShortHand;
    if (Option7.value()) return Mode::LongHand;
    return Mode::OneDay;
}

void Form9::Form_Load() {
    for (int n = 0; n < Ticks; ++n) {
        const double cx = n < Ticks / 2 ? LeftCentreX : RightCentreX;
        TickAngles[size_t(n)] = Angle(n);
        const double a = TickAngles[size_t(n)];
        Line4[n].setEnds(cx + 850 * value::Cos(a), CentreY - 850 * value::Sin(a),
                         cx + 908 * value::Cos(a), CentreY - 908 * value::Sin(a));
    }
    Command3.setVisible(false);
    Command6.setVisible(false);
    Text1.setVisible(false);
    Timer1.setEnabled(false);
    Randomize();
    Label3.setCaption(StartMessage);
}

// ---- The question series

void Form9::Command1_Click() {
    StartSheet();
}

void Form9::StartSheet() {
    // A new series: what was answered of the one before stays, as unfinished.
    HandInSeries(SetEnd::Unfinished);
    Label3.setCaption(ChooseMessage);
    Option5.setVisible(false);
    Score = 0;
    Text1.setVisible(true);
    Label4.setVisible(true);
    Text1.setFocus();
    Text1.setText("");
    Label4.setCaption("");
    // Both dials read 12, 1, 2 … 11.
    Label1[0].setCaption("12");
    for (int k = 1; k < 12; ++k)
        Label1[12 + k].setCaption(std::to_string(k));

    const Mode mode = SelectedMode();
    if (mode == Mode::OneDay) return; // the message asks for a hand first
    SeriesStartedAt = app().now();
    MarkedProblems.clear();
    Label14[0].setVisible(false);
    Label14[10].setVisible(false);
    Line3[12].setVisible(false);
    Line2[12].setVisible(false);
    if (mode == Mode::ShortHand)
        ShowHourQuestion();
    else
        ShowMinuteQuestion();
    Command4.setVisible(false);
    Command1.setVisible(false);
    Command6.setVisible(false);
    Command3.setVisible(true);
}

void Form9::ShowHourQuestion() {
    if (SelectedMode() == Mode::ShortHand) DrawQuestionClock();
    Label3.setCaption(" みじかい はり を 見て なんじ か　こたえてください　");
}

void Form9::ShowMinuteQuestion() {
    if (SelectedMode() == Mode::LongHand) DrawQuestionClock();
    Label3.setCaption(" ながい はり を 見て なんぷん か　こたえてください　");
}

void Form9::DrawQuestionClock() {
    HandPosition = value::CInt(DrawWhole(60, 1));
    const int p = HandPosition;
    // The hour hand moves one tick per fifth of an hour: ticks 1-4 are still just past 12.
    HourAnswer = value::Integer(p < 5 || p == 60 ? 12 : p / 5);
    constexpr value::Integer Minutes[5] = {0, 10, 25, 35, 50};
    MinuteAnswer = Minutes[p % 5];
    Line3[0].setVisible(true);
    PlaceHand(Line3[0], LeftCentreX, HourHandLength, p);
    Line2[0].setVisible(true);
    PlaceHand(Line2[0], LeftCentreX, MinuteHandLength, MinuteAnswer);
}

void Form9::PlaceHand(Line& hand, int centreX, int length, double count) {
    const double a = Angle(count);
    hand.setEnds(centreX, CentreY, centreX + length * value::Sin(a),
                 CentreY - length * value::Cos(a));
}

void Form9::Command3_Click() {
    if (SelectedMode() == Mode::OneDay) return;
    Command1.setVisible(false);
    Command6.setVisible(true);
    MarkSheet();
    Command3.setVisible(false);
}

void Form9::MarkSheet() {
    // Compared as numbers in double precision: "3", "3.0", "３" and "3時" all read 3, and a
    // text beyond any range reads as infinity, which is simply wrong.
    const double typed = value::Val(Text1.text());
    const bool hours = SelectedMode() == Mode::ShortHand;
    const value::Integer answer = hours ? HourAnswer : MinuteAnswer;
    LastMark = typed == answer ? Mark::Right : Mark::Wrong;
    if (LastMark == Mark::Right) Score = value::AddSaturating(Score, PointsPerAnswer);
    // Each answered question is kept for the series' record: the time on the dial and the
    // hand that was asked, "3:25 短い針".
    NoteProblem(learning::clockKey(HourAnswer, MinuteAnswer,
                                   hours ? learning::Hand::Short : learning::Hand::Long),
                Text1.text(), answer, LastMark == Mark::Right);
    Label17.setCaption(ScoreText());
    // A series is finished when it reaches full marks: that is the result the record keeps,
    // with the time the child took over the whole series.
    if (LastMark == Mark::Right && Score == FullMarks) HandInSeries(SetEnd::Finished);
    const std::string unit = hours ? "時だよ。" : " 分だよ。";
    if (LastMark == Mark::Right)
        Label3.setCaption("あたり！　" + value::Str(answer) + unit + "　");
    else
        Label3.setCaption("はずれ！　" + value::Str(answer) + unit +
                          "100てんとるまでチャレンジしてね！　");
}

Control* Form9::HarmlessPlace(const Control& leaving) {
    if (&leaving != &Command6 && Command6.visible() && Command6.enabled()) return &Command6;
    return DrillWindow::HarmlessPlace(leaving);
}

std::string Form9::ScoreText() const {
    return value::Str(Score) + (LastMark == Mark::Right ? " てん  " : " てん ");
}

void Form9::Closing() {
    HandInSeries(SetEnd::Unfinished);
}

void Form9::HandInSeries(SetEnd end) {
    if (MarkedProblems.empty()) return;
    Graded g = Grading(int((app().now() - SeriesStartedAt) / 1000));
    g.Score = PointsPerAnswer * int(std::count_if(MarkedProblems.begin(), MarkedProblems.end(),
                                                  [](const learning::Problem& p) {
                                                      return p.Mark == learning::Verdict::Right;
                                                  }));
    g.FullScore = FullMarks;
    g.Finished = end == SetEnd::Finished;
    HandInResult(std::move(g));
    SheetDrawn(); // the next series hands in its own
}

void Form9::Command6_Click() {
    const Mode mode = SelectedMode();
    if (mode == Mode::OneDay) return;
    Text1.setText("");
    Text1.setFocus();
    if (mode == Mode::ShortHand)
        ShowHourQuestion();
    else
        ShowMinuteQuestion();
    Command6.setVisible(false);
    Command3.setVisible(true);
    if (Score == FullMarks) {
        // The new clock stays on the dial, but the series is over.
        Label3.setCaption(SeriesDoneMessage);
        Command3.setVisible(false);
        Command1.setVisible(true);
    }
}

// ---- The one-day clock

void Form9::Command4_Click() {
    if (SelectedMode() == Mode::OneDay) {
        // A running day goes on undisturbed; otherwise a new day begins at midnight, so a
        // press after the end runs a whole day again instead of ending at its first tick.
        if (Timer1.enabled()) return;
        DayMinutes = 0;
        DayHourPosition = 0;
        Label4.setVisible(true);
        Timer1.setEnabled(true);
        Label3.setCaption(DayMessage);
    }
    Command1.setVisible(true);
}

void Form9::Timer1_Timer() {
    switch (SelectedMode()) {
    case Mode::OneDay:
        Timer1.setInterval(DayTickMilliseconds);
        TickMilliseconds = value::CInt(Timer1.interval());
        DayStep = static_cast<value::Single>(TickMilliseconds / 83.3333);
        DayMinutes = DayMinutes + DayStep;
        DayHourPosition = value::CInt(DayMinutes / 12.0f);
        Label4.setCaption(value::Str(DayHourPosition));
        ShowDayClock();
        break;
    case Mode::ShortHand:
        // Switched to 短い針 while the day runs: a new hour question every second.
        Timer1.setInterval(1000);
        TickMilliseconds = 1000;
        TickSeconds = value::CInt(1000 / 1000.0);
        DayHourPosition = value::AddSaturating(DayHourPosition, TickSeconds);
        Label4.setCaption(value::Str(DayHourPosition));
        ShowHourQuestion();
        break;
    case Mode::LongHand:
        break;
    }
}

void Form9::ShowDayClock() {
    Command1.setVisible(false);
    Command6.setVisible(false);
    Command3.setVisible(false);
    Line2[0].setVisible(true);
    PlaceHand(Line2[0], LeftCentreX, MinuteHandLength, DayMinutes);
    Line3[0].setVisible(true);
    Line3[12].setVisible(false);
    Line2[12].setVisible(false);
    PlaceHand(Line3[0], LeftCentreX, HourHandLength, DayHourPosition);
    Text1.setVisible(false);
    const int p = DayHourPosition;
    if (p >= 5 && p <= 60) ShowStoryLine();
    if (p >= 60) {
        // From noon on, the afternoon dial.
        Line2[0].setVisible(false);
        Line3[0].setVisible(false);
        Line3[12].setVisible(true);
        Line2[12].setVisible(true);
    }
    PlaceHand(Line2[12], RightCentreX, MinuteHandLength, DayMinutes);
    PlaceHand(Line3[12], RightCentreX, HourHandLength, DayHourPosition);
    if (p >= 65 && p <= 115) ShowStoryLine();
    if (p == 120) {
        // Midnight: the day ends with the minute hand straight up, six clock minutes early.
        Label4.setCaption("120");
        ShowStoryLine();
        Line2[12].setEnds(RightCentreX, CentreY - MinuteHandLength, RightCentreX, CentreY);
        Timer1.setEnabled(false);
        Command1.setVisible(true);
    }
}

void Form9::ShowStoryLine() {
    if (DayHourPosition % 5 != 0) return; // between the hours the last line stays
    Label3.setCaption(StoryLines[size_t(DayHourPosition / 5 - 1)]);
}

} // namespace drills
