// The clock window: the dials laid out at load, the hour and minute questions read off the
// hands, marking typed answers, the series that ends at exactly 100 and the buttons offered on
// the way; the one-day clock with its story lines, noon, the end of the day and a second day.
#include "drills/clock/clock.h"
#include "drills/drill_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <cmath>
#include <set>

using namespace drilltest;
using drills::Form9;

namespace {

// Only turns atan2's radians into degrees in handDegrees; it is closer to π than the 3.14159 the
// window itself uses for its angles.
constexpr double Pi = 3.14159265358979;

// Every caption below is compared byte for byte with EXPECT_EQ, so its full-width spaces and
// leading and trailing blanks are part of what the window must show. This one is Label3 right
// after the window loads.
const std::string LoadMessage =
    " 一日は２４時間です。午前　０時が　一日の　はじまり　です　わたしの１日を　おしてね！ 　";
// Label3 after スタート is pressed while 1日 (Option5) is still selected.
const std::string ChooseMessage =
    " えらんでねの 短針 か 長針を　おしてね！      スタートを おして！　";
// Label3 for a series started with Option6 (短い針) selected.
const std::string HourQuestion = " みじかい はり を 見て なんじ か　こたえてください　";
// Label3 for a series started with Option7 (長い針) selected.
const std::string MinuteQuestion = " ながい はり を 見て なんぷん か　こたえてください　";
// Label3 once つぎへ is pressed after the tenth right answer.
const std::string SeriesDone = " おわり　か　スタート　を　おしてください。　";
// Label3 right after the day button, until the first hour is told.
const std::string DayMessage =
    " わたしの１日を きょうは どんな １日　かな！  １日 を ２分 で はやまわし　";
// The first story line, told on tick 55 when DayHourPosition reaches 5.
const std::string FirstHour = " 午前　１時　です　すいみん中　グウ　グウ　";
// Told when DayHourPosition reaches 60 and the hands move to the afternoon dial.
const std::string Noon =
    " 午前　12 時　今日は　きゅうしょく　とうばん　たいへんだ　こぼすなよ！　一日　"
    "２４時間　の　半分　が　すぎました。";
// Told on tick 1440, when the timer stops.
const std::string Midnight = " 午後　12 時　　今日の　一日　２４時間　おわりました。　今日と明日の"
                             "きょうかい線　午前０時　です。 スタート　おしてね！";

// Where a hand points, in degrees clockwise from 12, read from its far end.
double handDegrees(const forms::Line& hand, double cx) {
    // Both dials share one centre height; only the x centre differs (1920 for the left dial, 5760
    // for the right).
    const double cy = Form9::CentreY;
    // The window stores a hand's ends in either order (at midnight x1,y1 is the tip and x2,y2 the
    // centre), so the tip is taken as whichever end lies farther from the centre.
    const bool firstIsTip =
        std::hypot(hand.x1() - cx, hand.y1() - cy) > std::hypot(hand.x2() - cx, hand.y2() - cy);
    const double dx = (firstIsTip ? hand.x1() : hand.x2()) - cx;
    const double dy = (firstIsTip ? hand.y1() : hand.y2()) - cy;
    // Screen y grows downwards, so -dy points up, and atan2(dx, -dy) measures clockwise from 12. A
    // tip straight up (dx 0, dy -960) gives 0°; a tip at 3 o'clock (dx 960, dy 0) gives 90°.
    const double deg = std::atan2(dx, -dy) * 180 / Pi;
    // atan2 returns -180..180. Negative angles are lifted into 0..360, except those within 0.01°
    // below zero, which stay as tiny negatives so a hand on 12 reads near 0 and not near 360.
    return deg < -0.01 ? deg + 360 : deg;
}
// Distance between the two ends: 960 for a minute hand (Line2) and 600 for an hour hand (Line3).
double handLength(const forms::Line& hand) {
    return std::hypot(hand.x2() - hand.x1(), hand.y2() - hand.y1());
}
// The hour a child reads off an hour hand, 1-12. The window's angles come from 3.14159, a
// hair short of π, so a hand on an hour mark stands a ten-thousandth of a degree before it.
int hourOnDial(double degrees) {
    // Example: a hand 0.0001° before the 3 mark reads 89.9999, and (89.9999 + 0.01) / 30 = 3.0003
    // floors to 3. A hand at 102° (3:25) gives 3.4, so 3. Both 0° and 360° give 0 after % 12,
    // which is shown as 12.
    const int h = int(std::floor((degrees + 0.01) / 30)) % 12;
    return h == 0 ? 12 : h;
}
int minutesOnDial(double degrees) {
    // Rounds to the nearest minute mark, six degrees each; 150° gives 25. The % 60 makes a hand at
    // 360° read 0.
    return int(std::lround(degrees / 6)) % 60;
}

class Clock : public DrillFixture {
protected:
    // The name registered here is the one open, isLoaded and get use below.
    Clock() { app.registerForm<Form9>("Form9"); }
    Form9& window() { return open<Form9>("Form9"); }

    // A series started with a hand selected and the hour hand drawn at position p, in a
    // freshly opened window (a series hides "スタート" until it ends).
    Form9& started(forms::OptionButton Form9::*hand, int p) {
        // A series hides スタート, so loops that start one series per case close the window with おわり
        // (Command2) first and reopen it, giving each case a fresh window.
        if (app.isLoaded("Form9")) app.get<Form9>("Form9").Command2.click();
        Form9& w = window();
        (w.*hand).click();
        // Must be queued before スタート, which takes the drawn position for its clock; DrawFor(p, 60,
        // 1) makes that draw come out as p (HandPosition equals p afterwards).
        script({value::DrawFor(p, 60, 1)});
        // Command1 is スタート.
        w.Command1.click();
        return w;
    }
    // Types an answer and marks it; then the next question, if the window offers it.
    void answer(Form9& w, const std::string& typed) {
        w.Text1.setText(typed);
        // Command3 is さいてん, the button that marks the answer.
        w.Command3.click();
    }
    // Runs the timer through n ticks: the first after the interval it has, then 83 ms each.
    void ticks(Form9& w, int n) {
        // The interval is read again on every pass, because the window changes it from 1000 to 83
        // ms on its first tick.
        for (int i = 0; i < n; ++i)
            app.advance(w.Timer1.interval());
    }
    static std::vector<std::string> visibleButtons(Form9& w) {
        // Captions are collected in this fixed button order, so each comparison below also checks
        // which buttons are offered together.
        std::vector<std::string> shown;
        for (forms::CommandButton* b :
             {&w.Command1, &w.Command6, &w.Command3, &w.Command4, &w.Command2, &w.Command5})
            if (b->visible()) shown.push_back(b->caption());
        return shown;
    }
};

TEST_F(Clock, LoadsTheDialsTicksNumbersAndHandsAtTwelve) {
    Form9& w = window();
    EXPECT_EQ(w.window()->windowTitle().toStdString(), "Hokta  ２年生 の 時計");
    EXPECT_EQ(w.Label6[5].caption(), "２年生の　時計");
    EXPECT_EQ(w.Label3.caption(), LoadMessage);
    EXPECT_EQ(w.Command4.caption(), "　わたしの１日");
    EXPECT_EQ(w.Label14[10].caption(), "午前の時計　　ごぜん");
    EXPECT_EQ(w.Label14[0].caption(), "午後の時計　ごご");
    EXPECT_TRUE(w.Option5.value());

    // Tick n: six degrees a tick anticlockwise from 3 o'clock, from 3.14159 in single precision.
    for (int n = 0; n < Form9::Ticks; ++n) {
        SCOPED_TRACE(n);
        // The window's angles are computed in single precision from 3.14159, so the expected value
        // is computed the same way and compared exactly; n = 15 gives just under π/2.
        const value::Single angle = static_cast<value::Single>(3.14159 / 180 * n * 6);
        EXPECT_EQ(w.TickAngles[size_t(n)], angle);
        // The first sixty ticks ring the left dial and the rest the right dial, 3840 to the right.
        const double cx = n < 60 ? 1920 : 5760;
        const forms::Line& tick = w.Line4[n];
        EXPECT_NEAR(tick.x1(), cx + 850 * std::cos(angle), 0.01);
        // The sine is subtracted because screen y grows downwards, which makes the ticks run
        // anticlockwise from 3 o'clock.
        EXPECT_NEAR(tick.y1(), 4080 - 850 * std::sin(angle), 0.01);
        EXPECT_NEAR(tick.x2(), cx + 908 * std::cos(angle), 0.01);
        EXPECT_NEAR(tick.y2(), 4080 - 908 * std::sin(angle), 0.01);
        // Every fifth tick, one per hour mark, gets its own colour; the others are black.
        EXPECT_EQ(tick.borderColor(), n % 5 == 0 ? 0x00FF00FFu : forms::Black);
    }
    // The right dial's ticks, from 360° on, land on the left dial's places.
    EXPECT_NEAR(w.Line4[75].x2() - 3840, w.Line4[15].x2(), 0.01);
    // Tick 75 lies at 450°, the same place as tick 15 at 90°.
    EXPECT_NEAR(w.Line4[75].y2(), 4080 - 908, 0.01); // tick 15 is 12 o'clock

    // At load the 24 numbers run 0 to 23, the zero full-width and the rest ASCII.
    std::vector<std::string> numbers = {"０"};
    for (int k = 1; k < 24; ++k)
        numbers.push_back(std::to_string(k));
    EXPECT_EQ(captions(w.Label1, 0, 23), numbers);

    // Index 0 is a hand on the left dial and 12 the same hand on the right dial; Line2 is the
    // minute hand and Line3 the hour hand.
    for (auto [hand, cx] : {std::pair{0, 1920.0}, std::pair{12, 5760.0}}) {
        EXPECT_NEAR(handDegrees(w.Line2[hand], cx), 0, 1e-9);
        EXPECT_NEAR(handLength(w.Line2[hand]), 960, 1e-9);
        EXPECT_EQ(w.Line2[hand].borderColor(), 0x0000FF00u);
        EXPECT_NEAR(handDegrees(w.Line3[hand], cx), 0, 1e-9);
        EXPECT_NEAR(handLength(w.Line3[hand]), 600, 1e-9);
        EXPECT_EQ(w.Line3[hand].borderColor(), 0x00FF0000u);
    }
    EXPECT_EQ(visibleButtons(w),
              (std::vector<std::string>{"スタート", "　わたしの１日", "おわり", "いんさつ"}));
    EXPECT_FALSE(w.Text1.visible());
    EXPECT_FALSE(w.Timer1.enabled());
    EXPECT_EQ(w.Timer1.interval(), 1000);
}

TEST_F(Clock, EveryHourQuestionShowsItsAnswerOnTheHands) {
    Form9& w = started(&Form9::Option6, 1);
    EXPECT_EQ(w.Label3.caption(), HourQuestion);
    std::set<int> hours, minutes;
    for (int p = 1; p <= 60; ++p) {
        SCOPED_TRACE(p);
        script({value::DrawFor(p, 60, 1)});
        // An empty answer reads 0, which no hour question accepts, so each answer is wrong and つぎへ
        // stays offered for the next clock.
        answer(w, ""); // wrong: the series goes on
        w.Command6.click();
        EXPECT_EQ(w.HandPosition, p);
        const double hourHand = handDegrees(w.Line3[0], 1920);
        // The hour hand stands one tick per position, 6p degrees (a fifth of an hour, 12 minutes);
        // remainder compares the angles modulo 360.
        EXPECT_NEAR(std::remainder(hourHand - 6.0 * p, 360), 0, 0.01); // a tick per fifth hour
        EXPECT_EQ(hourOnDial(hourHand), w.HourAnswer);
        EXPECT_EQ(minutesOnDial(handDegrees(w.Line2[0], 1920)), w.MinuteAnswer);
        EXPECT_NEAR(handLength(w.Line3[0]), 600, 1e-6);
        EXPECT_NEAR(handLength(w.Line2[0]), 960, 1e-6);
        EXPECT_TRUE(w.Line3[0].visible() && w.Line2[0].visible());
        hours.insert(w.HourAnswer);
        minutes.insert(w.MinuteAnswer);
    }
    EXPECT_EQ(hours, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // Positions within an hour are 0, 12, 24, 36 and 48 minutes past; the window's minute answers
    // for these are 0, 10, 25, 35 and 50 (see the edge cases).
    EXPECT_EQ(minutes, (std::set<int>{0, 10, 25, 35, 50}));
}

TEST_F(Clock, TheAnswersOfTheEdgePositions) {
    struct Case {
        int Position, Hour, Minute;
    };
    // Position 1 is 12:10 rather than 0:10, position 5 is 1:00, and position 60 is 12:00 again.
    const Case cases[] = {{1, 12, 10},  {4, 12, 50},  {5, 1, 0},  {17, 3, 25},
                          {58, 11, 35}, {59, 11, 50}, {60, 12, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Position);
        Form9& w = started(&Form9::Option7, c.Position);
        EXPECT_EQ(w.Label3.caption(), MinuteQuestion);
        EXPECT_EQ(w.HourAnswer, c.Hour);
        EXPECT_EQ(w.MinuteAnswer, c.Minute);
    }
}

TEST_F(Clock, MarksTypedAnswersAsNumbers) {
    struct Typed {
        forms::OptionButton Form9::*Hand;
        int Position; // 17 shows 3:25, 60 shows 12:00
        std::string Text;
        bool Right;
    };
    // Accepted answers include full-width digits, a trailing 時 or 分, surrounding whitespace and
    // "3.0". Text beyond single or double range, and a 10,000-digit number, must score 0 rather
    // than match.
    const Typed typed[] = {
        {&Form9::Option6, 17, "3", true},
        {&Form9::Option6, 17, "3.0", true},
        {&Form9::Option6, 17, "３", true}, // full-width, as an input method types it
        {&Form9::Option6, 17, "3時", true},
        {&Form9::Option6, 17, " 3\n", true},
        {&Form9::Option6, 17, "4", false},
        {&Form9::Option6, 17, "", false},
        {&Form9::Option6, 17, "abc", false},
        {&Form9::Option6, 17, "1e39", false},
        {&Form9::Option6, 17, "1e400", false},
        {&Form9::Option6, 17, std::string(10000, '9'), false},
        {&Form9::Option7, 17, "25", true},
        {&Form9::Option7, 17, "２５分", true},
        {&Form9::Option7, 17, "3", false},
        {&Form9::Option7, 60, "", true}, // nothing typed reads 0, right for 0 minutes
        {&Form9::Option7, 60, "0", true},
        {&Form9::Option6, 60, "", false},
        {&Form9::Option6, 60, "12", true},
    };
    for (const Typed& t : typed) {
        // Cut to ten characters so the 10,000-digit case keeps the trace readable.
        SCOPED_TRACE(t.Text.substr(0, 10));
        Form9& w = started(t.Hand, t.Position);
        answer(w, t.Text);
        // Each case is the first answer of a new series, so the score is either one right answer's
        // 10 or 0. The two captions differ in their trailing spaces.
        EXPECT_EQ(w.Score, t.Right ? 10 : 0);
        EXPECT_EQ(w.Label17.caption(), t.Right ? "10 てん  " : "0 てん ");
    }
}

TEST_F(Clock, SaysWhatTheRightAnswerWas) {
    struct Said {
        forms::OptionButton Form9::*Hand;
        const char* Text;
        std::string Message;
    };
    // Hour answers are said as "3時", and minute answers with a space before 分.
    const Said said[] = {
        {&Form9::Option6, "3", "あたり！　3時だよ。　"},
        {&Form9::Option6, "2", "はずれ！　3時だよ。100てんとるまでチャレンジしてね！　"},
        {&Form9::Option7, "25", "あたり！　25 分だよ。　"},
        {&Form9::Option7, "", "はずれ！　25 分だよ。100てんとるまでチャレンジしてね！　"},
    };
    for (const Said& s : said) {
        SCOPED_TRACE(s.Message);
        Form9& w = started(s.Hand, 17);
        answer(w, s.Text);
        EXPECT_EQ(w.Label3.caption(), s.Message);
    }
}

TEST_F(Clock, ASeriesOffersOneStepAtATimeAndEndsAtExactly100) {
    Form9& w = started(&Form9::Option6, 17); // 3 o'clock each time (the last draw repeats)
    // While a question waits, only さいてん and the window's own buttons are offered; the day option,
    // the dial labels and the right dial's hands are hidden, and the focus goes to the answer box.
    EXPECT_EQ(visibleButtons(w), (std::vector<std::string>{"さいてん", "おわり", "いんさつ"}));
    EXPECT_FALSE(w.Option5.visible());
    EXPECT_TRUE(w.Text1.visible());
    EXPECT_FALSE(w.Label14[0].visible() || w.Label14[10].visible());
    EXPECT_FALSE(w.Line2[12].visible() || w.Line3[12].visible());
    EXPECT_EQ(w.window()->focusWidget(), w.Text1.widget());

    // Ten right answers with wrong ones between: only the right ones count.
    int right = 0;
    // Every answer with q % 3 == 1 is wrong: q = 0..14 gives R W R R W R R W R R W R R W R, so the
    // loop stops after 15 answers, 5 of them wrong.
    for (int q = 0; right < 10; ++q) {
        SCOPED_TRACE(q);
        const bool wrong = q % 3 == 1;
        answer(w, wrong ? "9" : "3");
        if (!wrong) ++right;
        EXPECT_EQ(w.Score, 10 * right);
        // After marking only つぎへ is offered, so one clock cannot be marked twice.
        EXPECT_EQ(visibleButtons(w), (std::vector<std::string>{"つぎへ", "おわり", "いんさつ"}));
        w.Command6.click();
        EXPECT_EQ(w.Text1.text(), "");
        // After the tenth right answer つぎへ ends the series instead of asking again.
        if (right < 10) {
            EXPECT_EQ(w.Label3.caption(), HourQuestion);
            EXPECT_EQ(visibleButtons(w),
                      (std::vector<std::string>{"さいてん", "おわり", "いんさつ"}));
        }
    }
    EXPECT_EQ(w.Label17.caption(), "100 てん  ");
    EXPECT_EQ(w.Label3.caption(), SeriesDone);
    EXPECT_EQ(visibleButtons(w), (std::vector<std::string>{"スタート", "おわり", "いんさつ"}));
    w.Command3.click(); // hidden: the last clock cannot be marked
    // The score must stay at exactly 100 after the click.
    EXPECT_EQ(w.Score, 100);

    // スタート now opens a new series and sets the score back to 0.
    w.Command1.click();
    EXPECT_EQ(w.Score, 0);
    EXPECT_EQ(visibleButtons(w), (std::vector<std::string>{"さいてん", "おわり", "いんさつ"}));
}

TEST_F(Clock, GradingAndNextFollowTheHandSelectedAtTheMoment) {
    Form9& w = started(&Form9::Option6, 17);
    // Switching to 長い針 after the hour question is drawn makes さいてん mark against the minutes, so
    // "25" for 3:25 is right.
    w.Option7.click();
    answer(w, "25"); // the minutes of the clock on the dial
    EXPECT_EQ(w.Score, 10);
    script({value::DrawFor(5, 60, 1)});
    w.Command6.click();
    EXPECT_EQ(w.Label3.caption(), MinuteQuestion);
    // Position 5 is 1:00, so the minute answer is 0.
    EXPECT_EQ(w.MinuteAnswer, 0);
}

TEST_F(Clock, AStartWithOneDaySelectedOnlyAsksForAHand) {
    Form9& w = window();
    w.Command1.click();
    EXPECT_EQ(w.Label3.caption(), ChooseMessage);
    // No clock is drawn: Label4 is empty and both dials switch to 12-hour numbering.
    EXPECT_FALSE(w.Option5.visible());
    EXPECT_TRUE(w.Text1.visible());
    EXPECT_EQ(w.Label4.caption(), "");
    // Both dials now read 12, 1, 2 … 11.
    std::vector<std::string> numbers = {"12"};
    for (int k = 1; k < 12; ++k)
        numbers.push_back(std::to_string(k));
    const std::vector<std::string> oneDial = numbers;
    numbers.insert(numbers.end(), oneDial.begin(), oneDial.end());
    EXPECT_EQ(captions(w.Label1, 0, 23), numbers);
    EXPECT_EQ(visibleButtons(w),
              (std::vector<std::string>{"スタート", "　わたしの１日", "おわり", "いんさつ"}));
    EXPECT_TRUE(w.Label14[10].visible());
}

TEST_F(Clock, EnterInTheOneAnswerBoxKeepsTheFocusThere) {
    Form9& w = started(&Form9::Option6, 17);
    w.Text1.setText("3");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(w.Text1.widget(), &enter);
    // In this window Enter neither moves the focus, nor marks the answer, nor clears what was
    // typed.
    EXPECT_EQ(w.window()->focusWidget(), w.Text1.widget());
    EXPECT_EQ(w.Text1.text(), "3");
    EXPECT_EQ(w.Score, 0);
}

// ---- The one-day clock

TEST_F(Clock, TheDayBeginsAfterASecondAndTellsTheFirstHourOnTick55) {
    Form9& w = window();
    w.Command4.click();
    EXPECT_EQ(w.Label3.caption(), DayMessage);
    EXPECT_TRUE(w.Timer1.enabled());
    EXPECT_TRUE(w.Command1.visible());
    // The first tick waits for the 1000 ms interval set at load; at 999 ms nothing has moved.
    app.advance(999);
    EXPECT_EQ(w.DayMinutes, 0.0f);
    app.advance(1);
    // From the first tick the timer runs every 83 ms.
    EXPECT_EQ(w.Timer1.interval(), 83);
    EXPECT_EQ(w.TickMilliseconds, 83);
    // Each tick adds 83 / 83.3333 ≈ 0.996 minutes, so 1440 ticks cover about 1434 minutes in
    // roughly two minutes of time.
    EXPECT_EQ(w.DayStep, static_cast<value::Single>(83 / 83.3333));
    EXPECT_EQ(w.DayMinutes, w.DayStep);
    EXPECT_EQ(w.Label4.caption(), "0");
    // While the day runs only the day's button and the window's own are offered.
    EXPECT_EQ(visibleButtons(w),
              (std::vector<std::string>{"　わたしの１日", "おわり", "いんさつ"}));

    // DayHourPosition is DayMinutes / 12 rounded. At tick 54, 53.78 / 12 = 4.48 gives 4; at tick
    // 55, 54.78 / 12 = 4.57 gives 5, which is 1 o'clock.
    ticks(w, 53); // tick 54
    EXPECT_EQ(w.DayHourPosition, 4);
    EXPECT_EQ(w.Label3.caption(), DayMessage);
    ticks(w, 1); // tick 55
    EXPECT_EQ(w.DayHourPosition, 5);
    EXPECT_EQ(w.Label4.caption(), "5");
    EXPECT_EQ(w.Label3.caption(), FirstHour);
    // 1 o'clock on the morning dial; the minute hand just short of 12.
    EXPECT_EQ(hourOnDial(handDegrees(w.Line3[0], 1920)), 1);
    // The minute hand turns 6° per day minute, so 54.78 minutes puts it near 328.7°, just short of
    // 12.
    EXPECT_NEAR(handDegrees(w.Line2[0], 1920), 6 * w.DayMinutes, 0.01);
}

TEST_F(Clock, AtNoonTheHandsMoveToTheAfternoonDial) {
    Form9& w = window();
    w.Command4.click();
    int tick = 0;
    while (w.DayHourPosition < 59) {
        ticks(w, 1);
        ++tick;
    }
    while (w.DayHourPosition == 59) {
        EXPECT_TRUE(w.Line2[0].visible() && w.Line3[0].visible());
        EXPECT_FALSE(w.Line2[12].visible() || w.Line3[12].visible());
        ticks(w, 1);
        ++tick;
    }
    EXPECT_EQ(w.DayHourPosition, 60);
    EXPECT_EQ(w.Label3.caption(), Noon);
    EXPECT_FALSE(w.Line2[0].visible() || w.Line3[0].visible());
    EXPECT_TRUE(w.Line2[12].visible() && w.Line3[12].visible());
    EXPECT_EQ(hourOnDial(handDegrees(w.Line3[12], 5760)), 12);
    // Eleven full turns are taken off: 6 × 714.1 − 3960 ≈ 324.8°.
    EXPECT_NEAR(handDegrees(w.Line2[12], 5760), 6 * w.DayMinutes - 360 * 11, 0.01);
    // Tick 717 gives 714.1 minutes, and 714.1 / 12 = 59.51 rounds to 60; tick 716 gives 59.43,
    // which is 59.
    EXPECT_EQ(tick, 717);
}

TEST_F(Clock, TheDayEndsOnTick1440WithBothHandsAtMidnight) {
    Form9& w = window();
    w.Command4.click();
    std::vector<std::string> told = {w.Label3.caption()};
    for (int t = 1; t < 1440; ++t) {
        ticks(w, 1);
        // Only changes are recorded, so a line told twice in a row would count once, and one told
        // again later would show up as a repeat.
        if (w.Label3.caption() != told.back()) told.push_back(w.Label3.caption());
    }
    EXPECT_EQ(w.DayHourPosition, 119);
    EXPECT_TRUE(w.Timer1.enabled());
    ticks(w, 1);
    // Pushed without checking for a change, so the final caption is always the last entry.
    told.push_back(w.Label3.caption());

    EXPECT_EQ(w.DayHourPosition, 120);
    // 1440 × 0.996 ≈ 1434.24, and 1434.24 / 12 = 119.52 rounds to 120; after tick 1439 it is
    // 119.44, so 119.
    EXPECT_NEAR(w.DayMinutes, 1434.2, 0.1);
    EXPECT_FALSE(w.Timer1.enabled());
    EXPECT_EQ(w.Label4.caption(), "120");
    EXPECT_EQ(w.Label3.caption(), Midnight);
    EXPECT_TRUE(w.Command1.visible());
    // The minute hand straight up, top to centre; the hour hand on 12.
    EXPECT_EQ(w.Line2[12].x1(), 5760);
    EXPECT_EQ(w.Line2[12].y1(), 3120);
    EXPECT_EQ(w.Line2[12].x2(), 5760);
    EXPECT_EQ(w.Line2[12].y2(), 4080);
    EXPECT_EQ(hourOnDial(handDegrees(w.Line3[12], 5760)), 12);
    EXPECT_TRUE(w.Line2[12].visible() && w.Line3[12].visible());

    // Every hour told once, in order, after the start message.
    std::vector<std::string> story = {DayMessage};
    // StoryLines must hold every caption the day tells, in order, starting with FirstHour and
    // ending with the midnight line.
    story.insert(story.end(), Form9::StoryLines.begin(), Form9::StoryLines.end());
    EXPECT_EQ(told, story);
    EXPECT_EQ(Form9::StoryLines[12], " 午後　１ 時　は　１３時。　１日　２４時間　時計であらわすと"
                                     "　おなじだよ！　");

    // The timer is off, so further time moves nothing.
    app.advance(10000); // stopped
    EXPECT_EQ(w.DayHourPosition, 120);
}

TEST_F(Clock, APressAfterTheEndRunsASecondWholeDay) {
    Form9& w = window();
    w.Command4.click();
    ticks(w, 1440);
    ASSERT_FALSE(w.Timer1.enabled());

    w.Command4.click();
    EXPECT_EQ(w.DayMinutes, 0.0f);
    EXPECT_EQ(w.Label3.caption(), DayMessage);
    ticks(w, 1); // 83 ms later: the interval the day left behind
    // A new day puts the hands back on the morning dial at position 0.
    EXPECT_EQ(w.DayHourPosition, 0);
    EXPECT_TRUE(w.Line2[0].visible());
    EXPECT_FALSE(w.Line2[12].visible());
    // With the first tick, 1 + 1438 + 1 gives the same 1440 ticks as the first day.
    ticks(w, 1438);
    EXPECT_TRUE(w.Timer1.enabled());
    ticks(w, 1);
    EXPECT_FALSE(w.Timer1.enabled());
    EXPECT_EQ(w.Label3.caption(), Midnight);
}

TEST_F(Clock, APressDuringTheDayChangesNothing) {
    Form9& w = window();
    w.Command4.click();
    ticks(w, 100);
    const value::Single minutes = w.DayMinutes;
    const std::string told = w.Label3.caption();
    w.Command4.click();
    EXPECT_EQ(w.DayMinutes, minutes);
    EXPECT_EQ(w.Label3.caption(), told);
    EXPECT_FALSE(w.Command1.visible());
    // One tick later the day carries on from where it was, one step further.
    app.advance(83);
    EXPECT_EQ(w.DayMinutes, minutes + w.DayStep);
}

TEST_F(Clock, TheShortHandDuringTheDayDrawsAQuestionEverySecond) {
    Form9& w = window();
    w.Command4.click();
    ticks(w, 200);
    const value::Single minutes = w.DayMinutes;
    const value::Integer position = w.DayHourPosition;
    w.Option6.click();
    script({value::DrawFor(17, 60, 1), value::DrawFor(42, 60, 1)});
    app.advance(83); // the tick that finds 短い針 selected
    // While 短い針 is selected each tick draws a new hour question, once a second.
    EXPECT_EQ(w.Timer1.interval(), 1000);
    EXPECT_EQ(w.HandPosition, 17);
    EXPECT_EQ(w.DayHourPosition, position + 1);
    EXPECT_EQ(w.Label4.caption(), std::to_string(position + 1));
    EXPECT_EQ(w.Label3.caption(), HourQuestion);
    app.advance(999);
    EXPECT_EQ(w.HandPosition, 17);
    app.advance(1);
    EXPECT_EQ(w.HandPosition, 42);
    // Drawing questions leaves DayMinutes as it was.
    EXPECT_EQ(w.DayMinutes, minutes);

    w.Option7.click(); // 長い針: the ticks do nothing
    app.advance(3000);
    EXPECT_EQ(w.HandPosition, 42);

    // Back to 1 日: the day goes on from where it was.
    w.Option5.click();
    app.advance(1000);
    EXPECT_EQ(w.DayMinutes, minutes + w.DayStep);
    // The position is recomputed from DayMinutes, and the 83 ms interval returns.
    EXPECT_EQ(w.DayHourPosition, value::CInt(w.DayMinutes / 12.0f));
    EXPECT_EQ(w.Timer1.interval(), 83);
}

TEST_F(Clock, TheDayButtonWithAHandSelectedOnlyOffersStart) {
    Form9& w = window();
    w.Command4.click();
    ticks(w, 10);
    ASSERT_FALSE(w.Command1.visible());
    w.Option7.click(); // the ticks now do nothing
    const value::Single minutes = w.DayMinutes;
    const std::string told = w.Label3.caption();
    w.Command4.click();
    // With a hand selected the day button only offers スタート, and leaves the day's minutes, its
    // caption and the running timer alone.
    EXPECT_TRUE(w.Command1.visible());
    EXPECT_EQ(w.DayMinutes, minutes);
    EXPECT_EQ(w.Label3.caption(), told);
    EXPECT_TRUE(w.Timer1.enabled());
}

TEST_F(Clock, AReopenedWindowStartsAFreshDayAfterItsLoadInterval) {
    Form9& w = window();
    w.Command4.click();
    ticks(w, 300);
    w.Command2.click(); // closed mid-day
    // おわり closes this window and returns to Form1.
    EXPECT_TRUE(app.isLoaded("Form1"));
    app.advance(5000);
    window();
    EXPECT_TRUE(w.Option5.visible() && w.Option5.value());
    EXPECT_EQ(captions(w.Label1, 0, 1), (std::vector<std::string>{"０", "1"}));
    EXPECT_FALSE(w.Timer1.enabled());
    // Time passing while the window is closed runs no ticks, and reopening does not reset
    // DayMinutes.
    EXPECT_GT(w.DayMinutes, 0.0f); // kept while closed

    w.Command4.click();
    app.advance(999);
    // The day button resets DayMinutes to 0, and the first tick comes after the load interval of
    // 1000 ms rather than 83 ms.
    EXPECT_EQ(w.DayMinutes, 0.0f);
    app.advance(1);
    EXPECT_EQ(w.DayMinutes, w.DayStep);
}

} // namespace
