// The ふくしゅう window on the virtual clock, driven as a child does: a name and a set, はじめる,
// then answers typed and Enter: fast, slow, wrong (the right answer copied, a wrong copy staying),
// none in time; Tab and an empty Enter changing nothing; the window closed midway keeping every
// answer with its time; the next opening remembering the name and set; a whole session ending
// with its count and the day's stamp; the stamp card as a PDF whose text holds the stamps.
#include "drills/review/review_window.h"
#include "drills/review/stamp_card.h"
#include "drills/snapshots.h"
#include "forms/pdf_print.h"
#include "platform/forms/plain_text.h"
#include "platform/forms/print_spooler.h"
#include "recordview/record_window.h"
#include "store/record_fixture.h"
#include "windows/windows.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QWidget>

using namespace recordtest;
using drills::frmReview;
using learning::Verdict;
namespace review = learning::review;

namespace {

constexpr auto Settle = std::chrono::seconds(5);

class ReviewWindow : public RecordFixture {
protected:
    ReviewWindow() { app.registerForm<frmReview>(std::string(windows::Review)); }
    frmReview& window() {
        frmReview& w = open<frmReview>("frmReview");
        QApplication::setActiveWindow(w.window());
        return w;
    }
    // Types an answer after `ms` and presses Enter.
    void answer(frmReview& w, const std::string& typed, long long ms = 0) {
        app.advance(ms);
        w.answerBox.setText(typed);
        drilltest::press(Qt::Key_Return);
    }
    std::string right(const frmReview& w) const {
        return review::rightAnswerOf(w.session()->current());
    }
    // Begins a session of ten 九九 problems for a name.
    frmReview& begin(const std::string& name) {
        frmReview& w = window();
        w.nameBox.setText(name);
        w.timesOption.setValue(true);
        w.countChooser.setListIndex(0); // 10
        w.startButton.click();
        return w;
    }
};

TEST_F(ReviewWindow, ASessionTimesEachAnswerAndNoKeyLosesIt) {
    openRecord();
    frmReview& w = begin("たろう");
    ASSERT_TRUE(w.inSession());
    // A child just starting: the placement, two facts of each 段, the 5 段 first.
    EXPECT_EQ(w.questionLabel.caption(), "5 × 6 ＝");
    EXPECT_EQ(w.progressLabel.caption(), "1もんめ ／ 10もん");
    EXPECT_EQ(QApplication::focusWidget(), w.answerBox.widget());
    EXPECT_FALSE(w.startButton.visible());

    // Tab and an empty Enter change nothing; the box keeps the keyboard.
    drilltest::press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.answerBox.widget());
    drilltest::press(Qt::Key_Return);
    EXPECT_EQ(w.session()->done(), 0);

    // Fast: "◎" for a moment, then the next problem.
    answer(w, right(w), 1200);
    EXPECT_EQ(w.markLabel.caption(), "◎");
    app.advance(frmReview::RightShownMs);
    EXPECT_EQ(w.progressLabel.caption(), "2もんめ ／ 10もん");
    // The bar: one tenth filled, within a frame that never grows.
    EXPECT_NEAR(w.progressBar.width() * 10, w.progressFrame.width(), 1);
    EXPECT_EQ(w.markLabel.caption(), "");
    // Slow, in full-width digits: right, a single circle.
    answer(w, "４０", 4500);
    EXPECT_EQ(w.markLabel.caption(), "○");
    app.advance(frmReview::RightShownMs);
    // Wrong: the right answer in red, to be copied; a wrong copy stays.
    const std::string missed = w.session()->current();
    answer(w, "9", 2000);
    EXPECT_EQ(w.markLabel.caption(), review::rightAnswerOf(missed));
    EXPECT_EQ(w.markLabel.foreColor(), forms::Red);
    EXPECT_EQ(w.session()->stage(), review::Session::Stage::Copying);
    answer(w, "8");
    EXPECT_EQ(w.session()->stage(), review::Session::Stage::Copying);
    EXPECT_EQ(w.answerBox.text(), "");
    answer(w, review::rightAnswerOf(missed));
    EXPECT_EQ(w.session()->stage(), review::Session::Stage::Asking);
    // Nothing typed within ten seconds: the answer shown, to be copied.
    app.advance(review::TimeLimitMs);
    EXPECT_EQ(w.session()->stage(), review::Session::Stage::Copying);
    EXPECT_NE(w.hintLabel.caption().find("じかん ぎれ"), std::string::npos);
    answer(w, review::rightAnswerOf(w.session()->current()));
    EXPECT_EQ(QApplication::focusWidget(), w.answerBox.widget());

    // Closed midway: every answer kept, with its time, the session marked unfinished.
    w.closeClicked();
    ASSERT_TRUE(store().flush(Settle));
    const std::vector<learning::Entry> kept = store().all({.Window = std::string(windows::Review)});
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_FALSE(kept[0].Of.Finished);
    EXPECT_EQ(kept[0].Of.Exercise, "times");
    EXPECT_EQ(kept[0].Of.Score, 2);
    EXPECT_EQ(kept[0].Of.FullScore, 4);
    std::vector<std::pair<int, Verdict>> rows;
    for (const learning::Try& t : store().problems({.Window = std::string(windows::Review)}))
        rows.emplace_back(t.Of.Ms, t.Of.Mark);
    EXPECT_EQ(rows, (std::vector<std::pair<int, Verdict>>{{1200, Verdict::Right},
                                                          {4500, Verdict::Right},
                                                          {2000, Verdict::Wrong},
                                                          {10000, Verdict::Empty}}));
    // The child's memories moved with them: 5×6 fast today (one day: not yet fluent), the
    // missed one to be practised.
    std::map<std::string, learning::FactMemory> memories;
    for (const learning::FactMemory& m : store().memories("たろう"))
        memories[m.Key] = m;
    EXPECT_EQ(memories["5×6"].FastDays, 1);
    EXPECT_FALSE(memories["5×6"].fluent());
    EXPECT_EQ(memories[missed].Last, learning::fsrs::Rating::Again);

    // Opened again: no name filled in, and none refused with a sentence. Choosing hers
    // brings back her set and settings, and the missed fact comes first.
    frmReview& again = window();
    EXPECT_EQ(again.nameBox.text(), "");
    again.startButton.click();
    EXPECT_FALSE(again.inSession());
    EXPECT_NE(again.statusLabel.caption(), "");
    again.countChooser.setListIndex(3);
    ASSERT_TRUE(again.nameButtons[0].visible());
    again.nameButtons[0].click();
    EXPECT_EQ(again.nameBox.text(), "たろう");
    EXPECT_TRUE(again.timesOption.value());
    EXPECT_EQ(again.countChooser.text(), "10もん");
    again.startButton.click();
    ASSERT_TRUE(again.inSession());
    EXPECT_EQ(again.session()->current(), missed);
}

TEST_F(ReviewWindow, AWholeSessionEndsWithItsCountAndTheDaysStamp) {
    openRecord();
    frmReview& w = begin("はなこ");
    while (w.inSession()) {
        answer(w, right(w), 900);
        app.advance(frmReview::RightShownMs);
    }
    EXPECT_NE(w.summaryLabel.caption().find("せいかい 10もん"), std::string::npos)
        << w.summaryLabel.caption();
    EXPECT_NE(w.summaryLabel.caption().find("はやい（3びょう いない） 10もん"), std::string::npos);
    // Her first session: the limit her answers suggest (0.9 s, half again, at least 2 s); and
    // nothing known well yet after one day.
    EXPECT_NE(w.summaryLabel.caption().find("はやい こたえの めやす: 2びょう"), std::string::npos)
        << w.summaryLabel.caption();
    EXPECT_EQ(w.fluentCells[0].caption(), "×");
    EXPECT_EQ(w.fluentCells[7 * 10 + 8].caption(), "");
    EXPECT_NE(w.stampLabel.caption().find("きょうの スタンプ"), std::string::npos);
    EXPECT_TRUE(w.startButton.visible());
    ASSERT_TRUE(store().flush(Settle));
    const auto kept = store().all({.Window = std::string(windows::Review)});
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept[0].Of.Finished);
    EXPECT_EQ(kept[0].Of.Level, "10もん・3びょう");
    // Closing now adds nothing more.
    w.closeClicked();
    ASSERT_TRUE(store().flush(Settle));
    EXPECT_EQ(store().count({.Window = std::string(windows::Review)}), 1);
}

// The 段 taught this week alone: every problem of the session is one of its facts, and the
// choice comes back with the child's name.
TEST_F(ReviewWindow, ASessionKeptToOneDanAsksItsFactsAlone) {
    openRecord();
    frmReview& w = window();
    w.nameBox.setText("ゆき");
    w.timesOption.setValue(true);
    w.countChooser.setListIndex(0); // 10
    for (int i = 0; i < w.danChooser.listCount(); ++i)
        if (w.danChooser.itemText(i) == "7のだん") w.danChooser.select(i);
    w.startButton.click();
    ASSERT_TRUE(w.inSession());
    while (w.inSession()) {
        EXPECT_EQ(w.questionLabel.caption().rfind("7 × ", 0), 0u) << w.questionLabel.caption();
        answer(w, right(w), 900);
        app.advance(frmReview::RightShownMs);
    }
    ASSERT_TRUE(store().flush(Settle));
    EXPECT_EQ(store().all({.Window = std::string(windows::Review)})[0].Of.Level,
              "10もん・3びょう・7のだん");
    w.closeClicked();
    frmReview& again = window();
    EXPECT_EQ(again.danChooser.text(), "ぜんぶ");
    again.nameButtons[0].click();
    EXPECT_EQ(again.danChooser.text(), "7のだん");
}

// Yesterday's session as the record keeps it: a miss, its re-ask right and fast, a slow right
// answer, a fact fluent since the day before. Today the missed and the slow fact come first,
// and the re-ask moved nothing of the missed fact's memory.
TEST_F(ReviewWindow, YesterdaysMissedAndSlowFactsLeadTodaysSession) {
    openRecord();
    const learning::Day today = forms::today();
    const auto at = [&](int daysAgo) { return today.plus(-daysAgo).text() + " 17:00:00"; };
    const auto p = [](const char* key, Verdict mark, int ms) {
        return learning::Problem{.Key = key,
                                 .Typed = mark == Verdict::Right ? review::rightAnswerOf(key) : "1",
                                 .Answer = review::rightAnswerOf(key),
                                 .Mark = mark,
                                 .Ms = ms};
    };
    const auto session = [&](std::vector<learning::Problem> problems) {
        return learning::Result{.Window = std::string(windows::Review),
                                .Exercise = "times",
                                .Level = "10もん・3びょう",
                                .Name = "ゆい",
                                .Problems = std::move(problems),
                                .FastMs = 3000};
    };
    std::vector<learning::Problem> before, yesterday;
    for (int b = 1; b <= 9; ++b)
        before.push_back(p(("2×" + std::to_string(b)).c_str(), Verdict::Right, 1000));
    before.push_back(p("7×8", Verdict::Right, 1000));
    before.push_back(p("6×7", Verdict::Right, 1000));
    yesterday = before;
    yesterday.erase(yesterday.end() - 2, yesterday.end());
    yesterday.insert(yesterday.begin(),
                     {p("7×8", Verdict::Wrong, 2000), p("6×7", Verdict::Right, 5200)});
    yesterday.insert(yesterday.begin() + 5, p("7×8", Verdict::Right, 900)); // asked again
    store().addAt(session(before), at(2));
    store().addAt(session(yesterday), at(1));
    ASSERT_TRUE(store().flush(Settle));
    std::map<std::string, learning::FactMemory> memories;
    for (const learning::FactMemory& m : store().memories("ゆい"))
        memories[m.Key] = m;
    EXPECT_EQ(memories["7×8"].Last, learning::fsrs::Rating::Again);
    EXPECT_EQ(memories["7×8"].Answers, 2);
    EXPECT_TRUE(memories["6×7"].Slow);
    EXPECT_TRUE(memories["2×5"].fluent());

    frmReview& w = begin("ゆい");
    // The first two of the facts she does not know yet; a fluent one between them.
    std::vector<std::string> first;
    for (int i = 0; i < 3; ++i) {
        first.push_back(w.session()->current());
        answer(w, right(w), 900);
        app.advance(frmReview::RightShownMs);
    }
    EXPECT_EQ(first[0], "7×8");
    EXPECT_EQ(first[1].rfind("2×", 0), 0u) << first[1];
    EXPECT_EQ(first[2], "6×7");
}

TEST(StampCard, MarksTheDaysOfFinishedSessionsAndEachDanAnsweredFast) {
    // The 3 段 fluent; the 4 段 fast on two days but 4×9 slow on the second; the 5 段 fast on
    // one day only.
    std::vector<learning::FactMemory> memories;
    const auto fold = [](learning::FactMemory& m, int ms, double day) {
        learning::evidence::fold(m, {.Key = m.Key, .Mark = Verdict::Right, .Ms = ms}, false, 3000,
                                 day);
    };
    for (int b = 1; b <= 9; ++b) {
        learning::FactMemory m{.Key = "3×" + std::to_string(b)};
        fold(m, 1000, 19999);
        fold(m, 1000, 20000);
        memories.push_back(m);
        learning::FactMemory slow{.Key = "4×" + std::to_string(b)};
        fold(slow, 1000, 19999);
        fold(slow, b == 9 ? 4000 : 1000, 20000);
        memories.push_back(slow);
        learning::FactMemory once{.Key = "5×" + std::to_string(b)};
        fold(once, 1000, 20000);
        memories.push_back(once);
    }
    const std::array<bool, 9> dan = drills::fastDan(memories);
    EXPECT_TRUE(dan[2]);
    EXPECT_FALSE(dan[3]); // 4×9 slow
    EXPECT_FALSE(dan[4]); // one day only
    EXPECT_FALSE(dan[0]);
    const forms::Document card = drills::stampCardDocument(
        {.Name = "はなこ",
         .Today = "2026-12-14",
         .Stamped = {"2026-12-01", "2026-12-14", "2026-12-14", "2026-11-30"},
         .Memories = memories});
    ASSERT_EQ(card.Pages.size(), 1u);
    int stamps = 0, stars = 0;
    std::string all;
    for (const forms::DocText& t : card.Pages[0].Texts) {
        stamps += t.Text == "◎";
        stars += t.Text == "★";
        all += t.Text + "\n";
    }
    EXPECT_EQ(stamps, 2); // the 1st and the 14th; November's is another month's
    EXPECT_EQ(stars, 1);
    EXPECT_NE(all.find("はなこ さん　2026ねん 12がつ"), std::string::npos) << all;
    // December 2026 begins on a Tuesday, the second column of a week from Monday, and has 31
    // days.
    const auto first = std::find_if(card.Pages[0].Texts.begin(), card.Pages[0].Texts.end(),
                                    [](const forms::DocText& t) { return t.Text == "1"; });
    const auto monday = std::find_if(card.Pages[0].Texts.begin(), card.Pages[0].Texts.end(),
                                     [](const forms::DocText& t) { return t.Text == "月"; });
    ASSERT_NE(first, card.Pages[0].Texts.end());
    ASSERT_NE(monday, card.Pages[0].Texts.end());
    EXPECT_NEAR(first->Left - monday->Left, monday->Width + 1.5, 0.01);
    EXPECT_NE(all.find("\n31\n"), std::string::npos);
    EXPECT_EQ(all.find("\n32\n"), std::string::npos);
}

class ReviewCardPrint : public ReviewWindow {};

TEST_F(ReviewCardPrint, TheStampCardIsAPdfWhoseTextHoldsTheStamps) {
    openRecord();
    frmReview& w = begin("じろう");
    while (w.inSession()) {
        answer(w, right(w), 900);
        app.advance(frmReview::RightShownMs);
    }
    ASSERT_TRUE(store().flush(Settle));
    const QString pdf = printtest::printToPdf(app, folder(), [&] { w.cardButton.click(); });
    if (pdf.isEmpty() && app.printer().lastOutcome() == forms::PrintOutcome::Printed)
        GTEST_SKIP() << "a printer is set up here; the card went to it";
    ASSERT_FALSE(pdf.isEmpty());
    if (const char* shots = std::getenv("SANSU_SNAPSHOT_DIR")) // to be looked at
        QFile::copy(pdf, QString::fromLocal8Bit(shots) + "/stamp-card.pdf");
    const QString got = printtest::pdfText(pdf);
    for (const char* want :
         {"がんばりカード", "じろうさん", "◎", "1のだん", "たしざん", "□−9", "月"})
        EXPECT_TRUE(got.contains(QString::fromUtf8(want))) << want << "\n" << got.toStdString();
}

// The record's にがて view prints the chosen child's card too.
TEST_F(ReviewCardPrint, TheWeakSpotsViewPrintsTheChildsCard) {
    app.registerForm<recordview::frmRecord>("frmRecord");
    openRecord();
    frmReview& w = begin("じろう");
    while (w.inSession()) {
        answer(w, right(w), 900);
        app.advance(frmReview::RightShownMs);
    }
    w.closeClicked();
    ASSERT_TRUE(store().flush(Settle));
    auto& record = open<recordview::frmRecord>("frmRecord");
    for (int i = 0; i < record.nameChooser.listCount(); ++i)
        if (record.nameChooser.itemText(i) == "じろう") record.nameChooser.select(i);
    record.weakSpotsButton.click();
    ASSERT_TRUE(record.weakSpots.cardButton.enabled());
    const QString pdf =
        printtest::printToPdf(app, folder(), [&] { record.weakSpots.cardButton.click(); });
    if (pdf.isEmpty() && app.printer().lastOutcome() == forms::PrintOutcome::Printed)
        GTEST_SKIP() << "a printer is set up here; the card went to it";
    ASSERT_FALSE(pdf.isEmpty());
    const QString got = printtest::pdfText(pdf);
    EXPECT_TRUE(got.contains(QString::fromUtf8("じろうさん"))) << got.toStdString();
    EXPECT_TRUE(got.contains(QString::fromUtf8("◎"))) << got.toStdString();
}

class ReviewSnapshots : public drilltest::Snapshots<ReviewWindow> {};

TEST_F(ReviewSnapshots, SetUpAskingMissedAndDone) {
    openRecord();
    store().add({.Window = "Form3", .Name = "たろう"});
    store().add({.Window = "Form3", .Name = "はなこ"});
    ASSERT_TRUE(store().flush(Settle));
    frmReview& w = window();
    save(w, "setup");
    w.nameButtons[0].click();
    w.startButton.click();
    save(w, "asking");
    answer(w, "9", 2000);
    save(w, "missed");
    answer(w, right(w));
    while (w.inSession()) {
        answer(w, right(w), 900);
        app.advance(frmReview::RightShownMs);
    }
    save(w, "done");
}

} // namespace
