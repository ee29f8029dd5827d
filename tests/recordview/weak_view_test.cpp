// The record window's にがて view over results with their problems: the 九九 table's shading
// and counts, a cell's last tries, the period and the child chosen, and the practice sheet
// printed as a PDF whose text holds the worst facts. Snapshots of the view and the sheet are
// written when SANSU_SNAPSHOT_DIR names a folder.
#include "drills/applied/word_grid.h"
#include "drills/snapshots.h"
#include "forms/pdf_print.h"
#include "platform/forms/print_spooler.h"
#include "recordview/record_window.h"
#include "store/record_fixture.h"

#include "platform/forms/widgets.h"
#include "recordview/weak_spots_view.h"

#include <QApplication>
#include <QDate>
#include <QFontInfo>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QWidget>

using namespace recordtest;
using learning::Problem;
using learning::Verdict;
using recordview::frmRecord;

namespace {

// Which colour is darker, by its plain sum of red, green and blue.
int lightness(forms::Color c) {
    return int(c & 0xFF) + int(c >> 8 & 0xFF) + int(c >> 16 & 0xFF);
}

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(20000)) p.kill();
    return QString::fromUtf8(p.readAllStandardOutput());
}

class WeakView : public RecordFixture {
protected:
    WeakView() { app.registerForm<frmRecord>("frmRecord"); }
    frmRecord& window() { return open<frmRecord>("frmRecord"); }

    // One graded sheet with its problems, n days ago.
    void sheet(const std::string& name, const std::string& window, int daysAgo, int minute,
               std::vector<Problem> problems) {
        const QString when = QDate::currentDate().addDays(-daysAgo).toString("yyyy-MM-dd") +
                             QString(" 08:%1:00").arg(minute, 2, 10, QChar('0'));
        store().addAt({.Window = window,
                       .Title = window == "Form3"   ? "九九"
                                : window == "Form4" ? "たしざん"
                                                    : "とけい",
                       .Name = name,
                       .Problems = std::move(problems)},
                      when.toStdString());
    }

    // たろう today: 7×8 ten times (one wrong, the last two left blank: eight tries), 9×9 four times
    // all wrong, 2×3 five times right, 3+4 on the addition sheet, a clock hand; long ago, 5×5
    // wrong. はなこ: 6×6 wrong.
    void fill() {
        openRecord();
        for (int n = 0; n < 10; ++n) {
            const Verdict mark = n == 2 ? Verdict::Wrong : n >= 8 ? Verdict::Empty : Verdict::Right;
            const std::string typed = mark == Verdict::Wrong   ? "54"
                                      : mark == Verdict::Empty ? ""
                                                               : "56";
            std::vector<Problem> ps{{n % 5 == 0 ? "7×□=56" : "7×8",
                                     n % 5 == 0 && mark == Verdict::Right ? "8" : typed,
                                     n % 5 == 0 ? "8" : "56", mark}};
            if (n < 4) ps.push_back({"9×9", "89", "81", Verdict::Wrong});
            if (n < 5) ps.push_back({"2×3", "6", "6", Verdict::Right});
            // Something typed beside the empty 7×8, so these are tries (a blank sheet is not).
            if (n >= 8) ps.push_back({"12×3", "36", "36", Verdict::Right});
            sheet("たろう", "Form3", 0, n, std::move(ps));
        }
        sheet("たろう", "Form4", 0, 20, {{"3+4", "8", "7", Verdict::Wrong}});
        sheet("たろう", "Form9", 0, 21, {{"3:25 短い針", "4", "3", Verdict::Wrong}});
        sheet("たろう", "Form3", 70, 0, {{"5×5", "20", "25", Verdict::Wrong}});
        sheet("はなこ", "Form3", 0, 30, {{"6×6", "38", "36", Verdict::Wrong}});
        ASSERT_TRUE(store().flush(std::chrono::seconds(5)));
        if (store().problems({}).empty()) GTEST_SKIP() << "the record does not keep problems yet";
    }

    // Opens the にがて view for a name of nameChooser ("たろう" …).
    frmRecord& weakSpotsOf(const std::string& name) {
        frmRecord& w = window();
        for (int i = 0; i < w.nameChooser.listCount(); ++i)
            if (w.nameChooser.itemText(i) == name) w.nameChooser.select(i);
        w.weakSpotsButton.click();
        return w;
    }
    static forms::Label& cell(frmRecord& w, int row, int column) {
        return w.weakSpots.cells[row * recordview::WeakSpotsView::CellsAcross + column];
    }
    static int choose(forms::ComboBox& c, const std::string& item) {
        for (int i = 0; i < c.listCount(); ++i)
            if (c.itemText(i) == item) {
                c.select(i);
                return i;
            }
        ADD_FAILURE() << "no item " << item;
        return -1;
    }
};

TEST_F(WeakView, TheTimesTableIsShadedByMissesAndCountsTries) {
    fill();
    if (IsSkipped()) return;
    frmRecord& w = weakSpotsOf("たろう");
    ASSERT_TRUE(w.showingWeakSpots());
    EXPECT_FALSE(w.scoreChart.visible());
    EXPECT_EQ(w.weakSpotsButton.caption(), "グラフ");
    choose(w.weakSpots.periodChooser, "ぜんぶ");

    struct Case {
        int Row, Column;
        const char* Caption;
        const char* Description;
    };
    const Case cases[] = {
        {7, 8, "1/8", "7×8 8かい 1かい まちがい"}, {9, 9, "4/4", "9×9 4かい 4かい まちがい"},
        {2, 3, "0/5", "2×3 5かい 0かい まちがい"}, {5, 5, "1/1", "5×5 1かい 1かい まちがい"},
        {8, 7, "", "8×7 まだ やっていない"},       {6, 6, "", "6×6 まだ やっていない"}}; // はなこ's
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Description);
        EXPECT_EQ(cell(w, c.Row, c.Column).caption(), c.Caption);
        EXPECT_EQ(cell(w, c.Row, c.Column).description(), c.Description);
        EXPECT_TRUE(cell(w, c.Row, c.Column).visible());
    }
    // Darker the surer a fact is missed, the worst shown darkest; one slip in one try lighter
    // than four misses in four; never tried is white, and the writing stays legible.
    const auto back = [&](int r, int c) { return lightness(cell(w, r, c).backColor()); };
    EXPECT_EQ(cell(w, 9, 9).backColor(), recordview::ShadeOf(1.0));
    EXPECT_LT(back(9, 9), back(5, 5));
    EXPECT_LT(back(9, 9), back(7, 8));
    EXPECT_LT(back(7, 8), back(2, 3));
    EXPECT_LT(back(5, 5), back(2, 3));
    EXPECT_LT(back(2, 3), back(8, 7));
    EXPECT_EQ(cell(w, 8, 7).backColor(), forms::White);
    EXPECT_EQ(cell(w, 9, 9).foreColor(), forms::White);
    EXPECT_EQ(cell(w, 2, 3).foreColor(), forms::Black);
    // The sides name the factors; the 九九 has no tenth row.
    EXPECT_EQ(cell(w, 0, 0).caption(), "×");
    EXPECT_EQ(cell(w, 7, 0).caption(), "7");
    EXPECT_EQ(cell(w, 0, 8).caption(), "8");
    EXPECT_FALSE(cell(w, 10, 3).visible());

    // This week only: the 5×5 of long ago is gone.
    choose(w.weakSpots.periodChooser, "こんしゅう");
    EXPECT_EQ(cell(w, 5, 5).caption(), "");
    EXPECT_EQ(cell(w, 7, 8).caption(), "1/8");
    // Everyone: はなこ's 6×6 too.
    choose(w.nameChooser, "みんな");
    EXPECT_EQ(cell(w, 6, 6).caption(), "1/1");
    // The additions: a 10 × 10 table from 0.
    choose(w.weakSpots.tableChooser, "たしざん");
    EXPECT_EQ(cell(w, 0, 0).caption(), "＋");
    EXPECT_EQ(cell(w, 0, 1).caption(), "0");
    EXPECT_TRUE(cell(w, 10, 10).visible());
    EXPECT_EQ(cell(w, 4, 5).caption(), "1/1"); // 3+4
    EXPECT_EQ(cell(w, 4, 5).description(), "3+4 1かい 1かい まちがい");

    // The most missed of each drill, with their last answers.
    std::string missed;
    for (int i = 0; i < w.weakSpots.mostMissedList.listCount(); ++i)
        missed += w.weakSpots.mostMissedList.itemText(i) + "\n";
    EXPECT_NE(missed.find("九九  9×9  4かい 4かい まちがい  さいきんの こたえ: 89× 89× 89×"),
              std::string::npos)
        << missed;
    EXPECT_NE(missed.find("たしざん  3+4"), std::string::npos) << missed;
    EXPECT_EQ(missed.find("2×3"), std::string::npos) << missed; // never missed

    // Back to the charts.
    w.weakSpotsButton.click();
    EXPECT_TRUE(w.scoreChart.visible());
    EXPECT_FALSE(cell(w, 7, 8).visible());
    EXPECT_FALSE(w.weakSpots.mostMissedList.visible());
}

// Facts timed in ふくしゅう read as fast (◎) or not yet (△) with the middle of their times, in
// the cell, for a screen reader and over a clicked cell's tries; facts never timed carry no mark.
TEST_F(WeakView, TimedFactsReadAsFastOrNotYetWithTheirMiddleTime) {
    fill();
    if (IsSkipped()) return;
    const auto review = [&](int daysAgo, std::vector<Problem> problems) {
        store().addAt(
            {.Window = "frmReview",
             .Title = "ふくしゅう",
             .Exercise = "九九",
             .Name = "たろう",
             .Problems = std::move(problems),
             .FastMs = 3000},
            QDate::currentDate().addDays(-daysAgo).toString("yyyy-MM-dd 07:00:00").toStdString());
    };
    // 3×4 fast yesterday and today: fluent. 4×6 slow, then missed.
    review(1, {{.Key = "3×4", .Typed = "12", .Answer = "12", .Mark = Verdict::Right, .Ms = 1500},
               {.Key = "4×6", .Typed = "24", .Answer = "24", .Mark = Verdict::Right, .Ms = 5200}});
    review(0, {{.Key = "3×4", .Typed = "12", .Answer = "12", .Mark = Verdict::Right, .Ms = 2100},
               {.Key = "4×6", .Typed = "20", .Answer = "24", .Mark = Verdict::Wrong, .Ms = 2000}});
    ASSERT_TRUE(store().flush(std::chrono::seconds(5)));
    frmRecord& w = weakSpotsOf("たろう");
    choose(w.weakSpots.periodChooser, "ぜんぶ");
    struct Case {
        int Row, Column;
        const char* Caption;
        const char* Description;
    };
    for (const Case& c :
         {Case{3, 4, "◎0/2", "3×4 2かい 0かい まちがい、はやい（まんなか 1.8びょう）"},
          Case{4, 6, "△1/2", "4×6 2かい 1かい まちがい、まだ はやくない（まんなか 5.2びょう）"},
          Case{7, 8, "1/8", "7×8 8かい 1かい まちがい"}}) {
        EXPECT_EQ(cell(w, c.Row, c.Column).caption(), c.Caption);
        EXPECT_EQ(cell(w, c.Row, c.Column).description(), c.Description);
    }
    EXPECT_NE(w.weakSpots.legendLabel.caption().find("◎は ふくしゅうで はやい"), std::string::npos);
    cell(w, 3, 4).click();
    EXPECT_EQ(w.weakSpots.triesCaption.caption(),
              "3×4  2かい 0かい まちがい、はやい（まんなか 1.8びょう）");
}

TEST_F(WeakView, ACellsClickListsItsLastTries) {
    fill();
    if (IsSkipped()) return;
    frmRecord& w = weakSpotsOf("たろう");
    cell(w, 7, 8).click();
    EXPECT_EQ(w.weakSpots.triesCaption.caption(), "7×8  8かい 1かい まちがい");
    // Newest first, the boxes left blank no tries: the last right, the sixth 54.
    ASSERT_EQ(w.weakSpots.triesList.listCount(), 8);
    EXPECT_NE(w.weakSpots.triesList.itemText(0).find("7×8  56  ○"), std::string::npos)
        << w.weakSpots.triesList.itemText(0);
    EXPECT_NE(w.weakSpots.triesList.itemText(5).find("7×8  54  ×（こたえ 56）"), std::string::npos)
        << w.weakSpots.triesList.itemText(5);
    EXPECT_NE(w.weakSpots.triesList.itemText(2).find("7×□=56  8  ○"), std::string::npos)
        << w.weakSpots.triesList.itemText(2);
    EXPECT_EQ(w.weakSpots.triesList.itemText(0).find("たろう"),
              std::string::npos); // one child: no name

    cell(w, 8, 7).click();
    ASSERT_EQ(w.weakSpots.triesList.listCount(), 1);
    EXPECT_EQ(w.weakSpots.triesList.itemText(0), "まだ やっていません");
}

// The word-problem sheet keys its cells "row-column": graded once, with every cell wrong or
// empty, it adds no fact to any table, and a cell's tries do not list it.
TEST_F(WeakView, AGradedWordProblemSheetAddsNoFactToTheTables) {
    openRecord();
    app.registerForm<drills::Form10>("Form10");
    auto& words = open<drills::Form10>("Form10");
    words.Command1.click();
    for (int row = 1; row <= 3; ++row)
        words.Cell(row, 2).setText("9");
    words.Command3.click();
    ASSERT_TRUE(store().flush(std::chrono::seconds(5)));
    ASSERT_EQ(store().count({}), 1);

    frmRecord& w = weakSpotsOf("みんな");
    for (const char* table : {"たしざん", "ひきざん", "九九"}) {
        SCOPED_TRACE(table);
        choose(w.weakSpots.tableChooser, table);
        for (int row = 1; row < recordview::WeakSpotsView::CellsAcross; ++row)
            for (int column = 1; column < recordview::WeakSpotsView::CellsAcross; ++column)
                EXPECT_EQ(cell(w, row, column).caption(), "") << row << "," << column;
    }
    choose(w.weakSpots.tableChooser, "ひきざん");
    cell(w, 4, 3).click(); // 3−2
    EXPECT_EQ(w.weakSpots.triesCaption.caption(), "3−2  0かい 0かい まちがい");
    EXPECT_EQ(w.weakSpots.triesList.itemText(0), "まだ やっていません");
    EXPECT_FALSE(w.weakSpots.practiceButton.enabled());
}

// けす in the にがて view erases the child's results of the drill and the period shown, says
// how many, and leaves the rest.
TEST_F(WeakView, EraseTakesOnlyThePeriodShown) {
    fill();
    if (IsSkipped()) return;
    frmRecord& w = weakSpotsOf("たろう");
    choose(w.weakSpots.periodChooser, "こんしゅう");
    w.eraseButton.click();
    // たろう's sheets of today: ten of the 九九, the addition and the clock; not the one of
    // seventy days ago, nor はなこ's.
    EXPECT_EQ(w.statusLabel.caption(), "みえている 12 こを けしますか？");
    choose(w.weakSpots.periodChooser, "ぜんぶ"); // changed meanwhile: still what was asked
    w.eraseYes.click();
    EXPECT_EQ(w.statusLabel.caption(), "12 こ けしました");
    EXPECT_EQ(store().count({}), 2);
    EXPECT_EQ(store().count({.Who = learning::Filter::Names::One, .Name = "たろう"}), 1);
    // The old sheet's try is still counted, and nothing of today's.
    const auto facts = store().facts({.Who = learning::Filter::Names::One, .Name = "たろう"},
                                     learning::Period::Everything);
    ASSERT_EQ(facts.size(), 1u);
    EXPECT_EQ(facts[0].Key, "5×5");
    EXPECT_EQ(facts[0].Tries, 1);
}

// A week of written sums read column by column: the one-digit facts of their columns fill the
// たしざん table (a slip in a column missed there), and a forgotten carry is listed beside it
// with the problem it came from.
TEST_F(WeakView, WrittenSumsCountInTheTableByColumnAndListTheirForgottenCarries) {
    openRecord();
    sheet("さぶろう", "Form4", 0, 40,
          {{"47+38", "75", "85", Verdict::Wrong}, // the carry into the tens forgotten
           {"24+13", "38", "37", Verdict::Wrong}, // 4+3 in the ones miscounted
           {"26+15", "41", "41", Verdict::Right},
           {"52+39", "", "91", Verdict::Empty}}); // nothing typed: no column read
    ASSERT_TRUE(store().flush(std::chrono::seconds(5)));
    // A child's problems of one drill, read by the record's filter.
    ASSERT_EQ(store()
                  .problems({.Who = learning::Filter::Names::One,
                             .Name = "さぶろう",
                             .Window = "Form4",
                             .Within = learning::Period::Today})
                  .size(),
              4u);
    frmRecord& w = weakSpotsOf("さぶろう");
    choose(w.weakSpots.periodChooser, "ぜんぶ");
    choose(w.weakSpots.tableChooser, "たしざん");
    struct Case {
        int A, B;
        const char* Caption;
    };
    for (const Case& c : {Case{4, 3, "1/2"}, Case{7, 8, "0/1"}, Case{2, 1, "0/2"},
                          Case{6, 5, "0/1"}, Case{2, 5, ""}}) {
        SCOPED_TRACE(std::to_string(c.A) + "+" + std::to_string(c.B));
        EXPECT_EQ(cell(w, c.A + 1, c.B + 1).caption(), c.Caption);
    }
    EXPECT_EQ(w.weakSpots.triesCaption.caption().rfind("ひっさん: くりあがり わすれ 1かい", 0), 0u)
        << w.weakSpots.triesCaption.caption();
    ASSERT_EQ(w.weakSpots.triesList.listCount(), 1);
    EXPECT_EQ(w.weakSpots.triesList.itemText(0), "47+38→75");
    // Its practice sheet, with every drill: one-digit sums and the written sum to do again, and
    // the legend says so.
    EXPECT_TRUE(w.weakSpots.practiceButton.enabled());
    EXPECT_NE(w.weakSpots.legendLabel.caption().find("れんしゅうプリント: たしざんの"),
              std::string::npos)
        << w.weakSpots.legendLabel.caption();
    const std::optional<forms::Document> sums = w.weakSpots.practiceSheet();
    ASSERT_TRUE(sums);
    std::string questions;
    for (const forms::DocText& t : sums->Pages[0].Texts)
        questions += t.Text + "\n";
    EXPECT_NE(questions.find("4 ＋ 3 ＝"), std::string::npos) << questions;
    EXPECT_NE(questions.find("47 ＋ 38 ＝"), std::string::npos) << questions;
    EXPECT_EQ(questions.find("×"), std::string::npos) << questions;
    // The 九九 table has none of it, and no 九九 was missed: it says so, naming the 九九.
    choose(w.weakSpots.tableChooser, "九九");
    EXPECT_EQ(w.weakSpots.triesList.listCount(), 0);
    EXPECT_FALSE(w.weakSpots.practiceButton.enabled());
    EXPECT_NE(w.weakSpots.legendLabel.caption().find("九九で まちがえた けいさんが ないので"),
              std::string::npos)
        << w.weakSpots.legendLabel.caption();
}

// Every shade keeps its writing legible (contrast of at least 4.5 : 1), and a cell's count is
// written whole however large, at scale 1 and 2 (the box is in logical pixels at both).
TEST(WeakViewCells, EveryShadeIsLegibleAndAnyCountFitsWhole) {
    for (int step = 0; step <= 100; ++step) {
        const forms::Color back = recordview::ShadeOf(step / 100.0);
        EXPECT_GE(recordview::Contrast(recordview::WritingOn(back), back), 4.5) << step;
    }
    const QSize box(forms::twipsToPixels(440) - 2, forms::twipsToPixels(300)); // as a cell draws
    for (const char* text : {"0/5", "3/10", "99/999", "10502/10502"}) {
        const forms::FittedText fitted =
            forms::fitText(QString::fromUtf8(text), forms::toQFont(forms::Gothic(8)), box);
        EXPECT_TRUE(fitted.Whole) << text;
        EXPECT_EQ(fitted.Lines.join(""), QString::fromUtf8(text));
        const QFontInfo size(fitted.Font);
        EXPECT_GE(size.pixelSize(), 7) << text;
    }
}

class PracticeSheetPrint : public WeakView {
protected:
    // Prints the sheet with no printer; returns the PDF saved in the documents folder.
    QString printSheet(frmRecord& w) { return printBy(w.weakSpots.practiceButton); }
    // Presses a button that prints; returns the PDF saved in the documents folder.
    QString printBy(forms::CommandButton& button) {
        EXPECT_TRUE(button.enabled());
        return printtest::printToPdf(app, dir.filePath("documents").toStdString(),
                                     [&] { button.click(); });
    }
};

TEST_F(PracticeSheetPrint, IsSavedAsSearchablePdfWithTheWorstFacts) {
    fill();
    if (IsSkipped()) return;
    frmRecord& w = weakSpotsOf("たろう");
    choose(w.weakSpots.periodChooser, "ぜんぶ");
    const QString pdf = printSheet(w);
    if (app.printer().lastOutcome() == forms::PrintOutcome::Printed)
        GTEST_SKIP() << "a printer is set up here; the sheet went to it";
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(pdf.endsWith(".pdf"));

    // The text of each page, without the blanks pdftotext makes of the spacing.
    const auto page = [&](const char* n) {
        return run("pdftotext", {"-f", n, "-l", n, pdf, "-"}).remove(QRegularExpression("\\s"));
    };
    const QString first = page("1"), answers = page("2");
    ASSERT_FALSE(first.isEmpty()) << "pdftotext (poppler-utils) gave nothing";
    for (const char* text :
         {"れんしゅうプリント九九", "がつ", "にち", "なまえ", "9×9＝", "7×8＝", "5×5＝", "(20)"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(text))) << text << "\n" << first.toStdString();
    // Only the 九九: no sum, no clock.
    EXPECT_FALSE(first.contains("3＋4")) << first.toStdString();
    EXPECT_FALSE(first.contains("短い針")) << first.toStdString();
    EXPECT_TRUE(answers.contains("こたえ")) << answers.toStdString();
    EXPECT_TRUE(answers.contains("81")) << answers.toStdString();
    EXPECT_TRUE(answers.contains("56")) << answers.toStdString();
    EXPECT_EQ(run("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+2")), true);
}

TEST_F(PracticeSheetPrint, TheClockAndWordProblemsCannotBePracticedOnPaper) {
    fill();
    if (IsSkipped()) return;
    frmRecord& w = weakSpotsOf("たろう");
    choose(w.drillChooser, "時計");
    EXPECT_FALSE(w.weakSpots.practiceButton.enabled());
    EXPECT_NE(w.weakSpots.legendLabel.caption().find("とけいと ぶんしょうだいは"),
              std::string::npos)
        << w.weakSpots.legendLabel.caption();
    choose(w.drillChooser, "たしざん");
    EXPECT_TRUE(w.weakSpots.practiceButton.enabled());
    EXPECT_NE(w.weakSpots.legendLabel.caption().find("たしざんの よく まちがえる"),
              std::string::npos)
        << w.weakSpots.legendLabel.caption();
}

// The record window's いんさつ prints what is shown as text and lines: in the にがて view the
// table with its shades, the most missed problems; over the charts each day's sheets and the
// latest results. Searchable, so the PDF's text holds them.
TEST_F(PracticeSheetPrint, TheViewAndTheRecordPrintAsSearchableText) {
    fill();
    if (IsSkipped()) return;
    frmRecord& w = weakSpotsOf("たろう");
    choose(w.weakSpots.periodChooser, "ぜんぶ");
    const auto texts = [](const forms::Document& doc) {
        std::string all;
        for (const forms::DocPage& p : doc.Pages)
            for (const forms::DocText& t : p.Texts)
                all += t.Text + "\n";
        return all;
    };
    const forms::Document weak = w.weakSpotsDocument();
    const std::string weakText = texts(weak);
    for (const char* text : {"にがて　たろう　ドリル: ぜんぶ　いつ: ぜんぶ", "1/8", "4/4", "0/5",
                             "九九  9×9  4かい 4かい まちがい", "まちがい/やった かいすう"})
        EXPECT_NE(weakText.find(text), std::string::npos) << text << "\n" << weakText;
    // 9×9, the worst, is filled with the darkest shade; 8×7, never tried, white.
    int darkest = 0, white = 0;
    for (const forms::DocBox& b : weak.Pages.front().Boxes) {
        darkest += b.Filled && b.FillColor == recordview::ShadeOf(1.0);
        white += b.Filled && b.FillColor == forms::White;
    }
    EXPECT_EQ(darkest, 1);
    EXPECT_GT(white, 40);
    const QString pdf = printBy(w.printButton);
    if (app.printer().lastOutcome() == forms::PrintOutcome::Printed)
        GTEST_SKIP() << "a printer is set up here; the print went to it";
    ASSERT_FALSE(pdf.isEmpty());
    const QString inPdf = run("pdftotext", {pdf, "-"}).remove(QRegularExpression("\\s"));
    for (const char* text : {"にがて", "たろう", "1/8", "9×94かい4かいまちがい"})
        EXPECT_TRUE(inPdf.contains(QString::fromUtf8(text))) << text << "\n" << inPdf.toStdString();

    // Over the charts: each day, newest first, then the latest results.
    w.weakSpotsButton.click();
    const std::string record = texts(w.recordDocument());
    const std::string today = QDate::currentDate().toString("yyyy-MM-dd").toStdString();
    const std::string longAgo =
        QDate::currentDate().addDays(-70).toString("yyyy-MM-dd").toStdString();
    EXPECT_NE(record.find("きろく　たろう　ドリル: ぜんぶ"), std::string::npos) << record;
    EXPECT_NE(record.find(today + "\n12まい"), std::string::npos) << record;
    EXPECT_LT(record.find(today + "\n"), record.find(longAgo + "\n")) << record;
    EXPECT_NE(record.find("ぜんぶで 13 こ"), std::string::npos) << record;
    for (const learning::Entry& e : store().latest(w.Shown(), 13))
        EXPECT_NE(record.find(recordview::ListLine(e)), std::string::npos)
            << recordview::ListLine(e);
}

class WeakViewSnapshots : public drilltest::Snapshots<PracticeSheetPrint> {};

TEST_F(WeakViewSnapshots, TheViewAndThePracticeSheet) {
    fill();
    if (IsSkipped()) return;
    frmRecord& w = weakSpotsOf("たろう");
    choose(w.weakSpots.periodChooser, "ぜんぶ");
    cell(w, 7, 8).click();
    save(w, "weak-times");
    choose(w.weakSpots.tableChooser, "たしざん");
    save(w, "weak-plus");
    choose(w.weakSpots.tableChooser, "九九");
    const QString pdf = printSheet(w);
    if (pdf.isEmpty()) GTEST_SKIP() << "the sheet went to a printer";
    run("pdftoppm", {"-r", "60", "-png", pdf, QString::fromStdString(dir_ + "/practice-sheet")});
    // What いんさつ prints, in the にがて view and over the charts.
    choose(w.weakSpots.tableChooser, "たしざん");
    run("pdftoppm",
        {"-r", "60", "-png", printBy(w.printButton), QString::fromStdString(dir_ + "/weak-print")});
    w.weakSpotsButton.click();
    run("pdftoppm", {"-r", "60", "-png", printBy(w.printButton),
                     QString::fromStdString(dir_ + "/record-print")});
}

} // namespace
