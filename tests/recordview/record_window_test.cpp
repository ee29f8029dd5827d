// The record window: it offers every name and drill seen, draws and lists what they choose,
// shows a grading made a moment ago, asks before it erases, saves a CSV, says in one line
// what is wrong with the record, and opens from the menu's "きろく" button. Snapshots of it
// over a few weeks of results are written when SANSU_SNAPSHOT_DIR names a folder.
#include "drills/snapshots.h"
#include "recordview/record_window.h"
#include "shell/menu.h"
#include "shell/window_registry.h"
#include "store/record_fixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QWidget>

#include <cstdlib>

using namespace recordtest;
using recordview::frmRecord;

namespace {

// Results over `days` days from a start date: `perDay` a day, scores rising and times falling.
void weeks(store::Recorder& store, const std::string& name, const std::string& window,
           const std::string& title, int days, int perDay, int fullScore = 90) {
    const QDate first(2026, 11, 2);
    for (int d = 0; d < days; ++d)
        for (int n = 0; n < perDay; ++n) {
            const int step = d * perDay + n;
            const int score = std::min(fullScore, fullScore / 2 + step * 3 % (fullScore / 2) + d);
            const QString when = first.addDays(d).toString("yyyy-MM-dd") +
                                 QString(" %1:%2:00").arg(15 + n).arg(10 + d % 40);
            store.addAt({.Window = window,
                         .Title = title,
                         .Level = "ﾚﾍﾞﾙ" + std::string(d < days / 2 ? "１" : "２"),
                         .Score = score,
                         .FullScore = fullScore,
                         .Seconds = std::max(40, 240 - 6 * d + (step * 37) % 50),
                         .Name = name},
                        when.toStdString());
        }
}

class RecordWindow : public RecordFixture {
protected:
    RecordWindow() { app.registerForm<frmRecord>("frmRecord"); }
    frmRecord& window() { return open<frmRecord>("frmRecord"); }
    static std::vector<std::string> items(const forms::ComboBox& c) {
        std::vector<std::string> out;
        for (int i = 0; i < c.listCount(); ++i)
            out.push_back(c.itemText(i));
        return out;
    }
    void fill() {
        openRecord();
        weeks(store(), "たろう", "Form4", "２年生 の たし算", 21, 2);
        weeks(store(), "はなこ", "Form4", "２年生 の たし算", 14, 1);
        weeks(store(), "はなこ", "Form6", "エレベーター", 10, 1, 100);
        weeks(store(), "", "Form6", "エレベーター", 3, 1, 100);
        ASSERT_TRUE(store().flush(std::chrono::seconds(5)));
    }
};

TEST_F(RecordWindow, OffersEveryNameAndDrillAndShowsWhatTheyChoose) {
    fill();
    frmRecord& w = window();
    EXPECT_EQ(items(w.nameChooser),
              (std::vector<std::string>{"みんな", "（なまえなし）", "たろう", "はなこ"}));
    EXPECT_EQ(items(w.drillChooser),
              (std::vector<std::string>{"ぜんぶ", "たしざん", "エレベーター"}));
    EXPECT_EQ(w.scoreChart.pointCount(), 42u + 14 + 10 + 3);
    // Along the bottom each day once, a whole number of days apart.
    const std::vector<std::string> days = w.scoreChart.dayLabels();
    ASSERT_GE(days.size(), 3u);
    EXPECT_LE(days.size(), 7u);
    EXPECT_EQ(std::set<std::string>(days.begin(), days.end()).size(), days.size());
    EXPECT_EQ(w.latestList.listCount(), 69);
    EXPECT_EQ(w.statusLabel.caption(), "");
    // Everyone's results are a line for each child.
    std::vector<std::string> lines;
    for (const forms::ChartLine& l : w.scoreChart.lines())
        lines.push_back(l.Name);
    EXPECT_EQ(lines, (std::vector<std::string>{"（なまえなし）", "たろう", "はなこ"}));

    struct Case {
        int Name, Drill;
        size_t Count;
        const char* Contains;
    };
    const Case cases[] = {{3, 0, 24, "はなこ"},
                          {3, 2, 10, "エレベーター"},
                          {1, 0, 3, "（なまえなし）"},
                          {2, 1, 42, "たろう"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Contains);
        w.nameChooser.select(c.Name);
        w.drillChooser.select(c.Drill);
        EXPECT_EQ(w.scoreChart.pointCount(), c.Count);
        EXPECT_EQ(w.timeChart.pointCount(), c.Count);
        EXPECT_EQ(w.scoreChart.lines().size(), 1u);
        ASSERT_EQ(w.latestList.listCount(), int(c.Count));
        for (int i = 0; i < w.latestList.listCount(); ++i)
            EXPECT_NE(w.latestList.itemText(i).find(c.Contains), std::string::npos)
                << w.latestList.itemText(i);
    }
    // The score chart is in points of a hundred: 90 of 90 is 100.
    for (const forms::ChartLine& line : w.scoreChart.lines())
        for (const forms::ChartPoint& p : line.Points) {
            EXPECT_GE(p.Value, 0);
            EXPECT_LE(p.Value, 100);
        }
    // The newest first: たろう's last day, his second sheet.
    EXPECT_EQ(w.latestList.itemText(0).substr(0, 12), "11/22 16:30 ");
}

TEST_F(RecordWindow, ManyResultsAreDrawnAsDailyMeansAndListedNewestFirst) {
    openRecord();
    weeks(store(), "たろう", "Form4", "たしざん", 30, 20);
    ASSERT_TRUE(store().flush(std::chrono::seconds(5)));
    frmRecord& w = window();
    EXPECT_EQ(w.scoreChart.pointCount(), 30u);
    ASSERT_EQ(w.scoreChart.lines().size(), 1u);
    EXPECT_LT(w.scoreChart.lines()[0].Points.front().When,
              w.scoreChart.lines()[0].Points.back().When);
    EXPECT_EQ(w.latestList.listCount(), frmRecord::LatestShown);
    EXPECT_NE(w.latestCaption.caption().find("600"), std::string::npos)
        << w.latestCaption.caption();
}

TEST_F(RecordWindow, AGradingOfAMomentAgoIsThereWhenItOpens) {
    openRecord();
    auto& add = open<drills::Form4>("Form4");
    add.Text11[2].setText("たろう");
    add.Command1.click();
    app.advance(5000);
    add.Command3.click();
    frmRecord& w = window();
    ASSERT_EQ(w.latestList.listCount(), 1);
    EXPECT_NE(w.latestList.itemText(0).find("0／90てん  5びょう  たろう"), std::string::npos)
        << w.latestList.itemText(0);
}

TEST_F(RecordWindow, EraseAsksFirstAndErasesOnlyWhatIsShown) {
    fill();
    frmRecord& w = window();
    w.nameChooser.select(3); // はなこ
    EXPECT_FALSE(w.eraseYes.visible());
    w.eraseButton.click();
    EXPECT_TRUE(w.eraseYes.visible());
    EXPECT_TRUE(w.eraseNo.visible());
    EXPECT_NE(w.statusLabel.caption().find("24"), std::string::npos) << w.statusLabel.caption();
    w.eraseNo.click(); // いいえ
    EXPECT_FALSE(w.eraseYes.visible());
    EXPECT_EQ(store().count({}), 69);

    w.eraseButton.click();
    w.eraseYes.click(); // はい
    EXPECT_EQ(store().count({}), 45);
    EXPECT_EQ(store().names(), (std::vector<std::string>{"", "たろう"}));
    EXPECT_EQ(items(w.nameChooser),
              (std::vector<std::string>{"みんな", "（なまえなし）", "たろう"}));
    EXPECT_EQ(w.nameChooser.listIndex(), 0);
    EXPECT_NE(w.statusLabel.caption().find("24"), std::string::npos);
}

TEST_F(RecordWindow, SavesTheShownResultsAsCsvInTheDocumentsFolder) {
    fill();
    app.setDocumentsFolder(dir.filePath("documents").toStdString());
    frmRecord& w = window();
    w.drillChooser.select(2); // エレベーター
    w.csvButton.click();
    // The results, and their problems beside them.
    const QStringList csv = QDir(dir.filePath("documents")).entryList({"きろく_2*.csv"});
    ASSERT_EQ(csv.size(), 1);
    EXPECT_EQ(QDir(dir.filePath("documents")).entryList({"きろく_もんだい_*.csv"}).size(), 1);
    EXPECT_NE(w.statusLabel.caption().find(csv.front().toStdString()), std::string::npos);
    QFile f(dir.filePath("documents/" + csv.front()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count("\r\n"), 1 + 13);
}

TEST_F(RecordWindow, SaysInOneLineWhatIsWrongWithTheRecord) {
    {
        RawFile raw(file());
        ASSERT_TRUE(raw.exec("PRAGMA user_version = 10"));
    }
    openRecord();
    auto& add = open<drills::Form4>("Form4");
    add.Command1.click();
    add.Command3.click();
    frmRecord& w = window();
    EXPECT_NE(w.statusLabel.caption(), "");
    EXPECT_EQ(w.statusLabel.caption().find('\n'), std::string::npos);
    EXPECT_EQ(w.latestList.listCount(), 0);
}

// Tab goes through the window as it reads, top to bottom and left to right: the choosers, the
// list, the buttons; in the にがて view its choosers, then its table row by row.
TEST_F(RecordWindow, TabGoesInTheOrderOnScreen) {
    fill();
    frmRecord& w = window();
    QApplication::setActiveWindow(w.window());
    const auto tabs = [](int n) {
        std::vector<QWidget*> visited{QApplication::focusWidget()};
        for (int i = 0; i < n && QApplication::focusWidget(); ++i) {
            drilltest::press(Qt::Key_Tab);
            visited.push_back(QApplication::focusWidget());
        }
        return visited;
    };
    // The charts are passed over or visited in place; either way the rest keeps its order.
    const auto without = [&](std::vector<QWidget*> v) {
        std::erase_if(
            v, [&](QWidget* x) { return x == w.scoreChart.widget() || x == w.timeChart.widget(); });
        return v;
    };
    w.nameChooser.setFocus();
    EXPECT_EQ(without(tabs(10)),
              (std::vector<QWidget*>{
                  w.nameChooser.widget(), w.drillChooser.widget(), w.latestList.widget(),
                  w.printButton.widget(), w.csvButton.widget(), w.eraseButton.widget(),
                  w.sameButton.widget(), w.weakSpotsButton.widget(), w.closeButton.widget()}));
    w.weakSpotsButton.click();
    w.nameChooser.setFocus();
    const std::vector<QWidget*> weak = tabs(6);
    constexpr int Across = recordview::WeakSpotsView::CellsAcross;
    std::vector<QWidget*> expected{w.nameChooser.widget(), w.drillChooser.widget(),
                                   w.weakSpots.periodChooser.widget(),
                                   w.weakSpots.tableChooser.widget()};
    if (w.weakSpots.cardButton.enabled()) expected.push_back(w.weakSpots.cardButton.widget());
    if (w.weakSpots.practiceButton.enabled())
        expected.push_back(w.weakSpots.practiceButton.widget());
    for (QWidget* cell :
         {w.weakSpots.cells[Across + 1].widget(), w.weakSpots.cells[Across + 2].widget(),
          w.weakSpots.cells[Across + 3].widget()})
        expected.push_back(cell);
    expected.resize(weak.size());
    EXPECT_EQ(weak, expected);
}

TEST(RecordButton, TheMenuOpensTheRecordFromAButtonLikeItsOthers) {
    store::Recorder recorder; // not opened yet
    forms::Application app{forms::ClockMode::Virtual};
    recorder.attachTo(app);
    shell::registerWindows(app);
    app.show("Form1");
    auto& menu = app.get<shell::Form1>("Form1");
    EXPECT_EQ(menu.Command4.caption(), "きろく");
    EXPECT_EQ(menu.Command4.top(), menu.Command2.top());
    EXPECT_EQ(menu.Command4.width(), menu.Command2.width());
    EXPECT_EQ(menu.Command4.height(), menu.Command2.height());
    EXPECT_EQ(menu.Command4.widget()->palette().color(QPalette::Button),
              menu.Command2.widget()->palette().color(QPalette::Button));
    menu.Command4.click();
    EXPECT_TRUE(app.isLoaded("frmRecord"));
    EXPECT_TRUE(app.form("frmRecord")->window()->isVisible());

    // Pressed again while it is open, it shows what was graded meanwhile.
    QTemporaryDir dir;
    app.recorder().open(dir.path().toStdString());
    app.recorder().add({.Window = "Form4", .Title = "たしざん", .Name = "たろう"});
    ASSERT_TRUE(app.recorder().flush(std::chrono::seconds(5)));
    menu.Command4.click();
    EXPECT_EQ(app.get<frmRecord>("frmRecord").latestList.listCount(), 1);
}

// One child typed two ways: the parent puts the names together, they read as one child
// everywhere a name is chosen, kept in the record for the next time, and apart again with one
// click.
TEST_F(RecordWindow, TwoNamesOfOneChildArePutTogetherAndApartAgain) {
    fill();
    frmRecord& w = window();
    const learning::Filter hanako{.Who = learning::Filter::Names::One, .Name = "はなこ"};
    w.nameChooser.select(3); // はなこ: 24 results
    EXPECT_EQ(w.sameButton.caption(), "おなじ 子");
    w.sameButton.click();
    ASSERT_TRUE(w.sameChooser.visible());
    EXPECT_EQ(items(w.sameChooser), (std::vector<std::string>{"（なまえなし）", "たろう"}));
    w.sameChooser.setListIndex(0); // the results typed with no name
    w.sameYes.click();
    EXPECT_FALSE(w.sameChooser.visible());
    EXPECT_EQ(items(w.nameChooser),
              (std::vector<std::string>{"みんな", "たろう", "はなこ（＋（なまえなし））"}));
    EXPECT_EQ(w.nameChooser.text(), "はなこ（＋（なまえなし））");
    EXPECT_EQ(w.scoreChart.pointCount(), 24u + 3);
    EXPECT_EQ(store().count(hanako), 27);
    EXPECT_EQ(w.sameButton.caption(), "わける");
    // Everyone's chart: one line for the child.
    w.nameChooser.select(0);
    std::vector<std::string> lines;
    for (const forms::ChartLine& l : w.scoreChart.lines())
        lines.push_back(l.Name);
    EXPECT_EQ(lines, (std::vector<std::string>{"たろう", "はなこ"}));

    // Kept in the record: the window opened again reads it so; "わける" undoes it.
    w.closeClicked();
    frmRecord& again = window();
    EXPECT_EQ(items(again.nameChooser),
              (std::vector<std::string>{"みんな", "たろう", "はなこ（＋（なまえなし））"}));
    again.nameChooser.select(2);
    again.sameButton.click();
    EXPECT_EQ(items(again.nameChooser),
              (std::vector<std::string>{"みんな", "（なまえなし）", "たろう", "はなこ"}));
    EXPECT_EQ(store().count(hanako), 24);
    EXPECT_EQ(again.nameChooser.text(), "はなこ");
    EXPECT_EQ(again.sameButton.caption(), "おなじ 子");
}

class RecordSnapshots : public drilltest::Snapshots<RecordWindow> {};

TEST_F(RecordSnapshots, ThreeWeeksOfResults) {
    fill();
    frmRecord& w = window();
    save(w, "everyone");
    w.nameChooser.select(2);
    w.drillChooser.select(1);
    save(w, "taro-addition");
    w.eraseButton.click();
    save(w, "erase-asked");
}

// A typed name with an emoji shows as typed: the emoji font is there, and the list says it.
TEST_F(RecordSnapshots, ANameWithAnEmoji) {
    EXPECT_TRUE(QFontDatabase::families().contains("Noto Color Emoji"))
        << "fonts-noto-color-emoji is not installed (scripts/setup installs it)";
    openRecord();
    store().add({.Window = "Form4", .Title = "たしざん", .Score = 90, .Name = "はな🌸"});
    ASSERT_TRUE(store().flush(std::chrono::seconds(5)));
    frmRecord& w = window();
    EXPECT_NE(w.latestList.itemText(0).find("はな🌸"), std::string::npos);
    save(w, "emoji-name");
}

TEST_F(RecordSnapshots, TheMenuWithItsRecordButton) {
    forms::Application menuApp{forms::ClockMode::Virtual};
    shell::registerWindows(menuApp);
    menuApp.show("Form1");
    EXPECT_TRUE(menuApp.form("Form1")->saveImage(dir_ + "/Form1-record-button.png"));
}

} // namespace

namespace {

// "Did she practise today, and how long": sheets and minutes of today and of the week.
TEST(PracticeLine, SaysTodayAndTheWeekInSheetsAndMinutes) {
    const auto at = [](const char* when, int seconds) {
        return learning::Entry{.When = when, .Of = {.Seconds = seconds}};
    };
    const std::vector<learning::Entry> week{at("2026-12-14 08:00:00", 300),
                                            at("2026-12-14 19:59:59", 420),
                                            at("2026-12-13 10:00:00", 1800)};
    EXPECT_EQ(recordview::PracticeLine(week, "2026-12-14"), "今日 2枚・12分、今週 3枚・42分");
    EXPECT_EQ(recordview::PracticeLine({}, "2026-12-14"), "今日 0枚・0分、今週 0枚・0分");
}

} // namespace
