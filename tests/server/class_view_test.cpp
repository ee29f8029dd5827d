// The teacher's class view against a throw-away PostgreSQL cluster (skipped without one): the
// table's counts, latest scores, trends and stuck pupils over results with chosen times; the
// record window's reads by account over the class; nothing erased; only the teacher's own
// class; a result added by another connection reaching an open view through the server's
// news; a server that cannot be reached said in one line without the password.
#include "drills/multiplication/times_table.h"
#include "drills/review/today_window.h"
#include "drills/snapshots.h"
#include "forms/pdf_print.h"
#include "learning/try_rows.h"
#include "platform/classroom/class_server.h"
#include "platform/classroom/class_sync.h"
#include "platform/forms/module.h"
#include "platform/forms/print_spooler.h"
#include "platform/forms/widgets.h"
#include "platform/store/store.h"
#include "recordview/class_window.h"
#include "recordview/look.h"
#include "recordview/record_text.h"
#include "recordview/record_window.h"
#include "recordview/work_window.h"
#include "server/pg_cluster.h"
#include "server/pupil_program.h"
#include "shell/menu.h"
#include "shell/window_registry.h"
#include "store/record_fixture.h"
#include "windows/windows.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <map>
#include <memory>

using namespace recordtest;
using recordview::frmClass;
using recordview::frmRecord;

namespace {

// The class server's cluster, started once for the suite: class A with its teacher, class B
// beside it.
struct Server {
    servertest::PgCluster cluster;
    std::string teacherA, pupilsA;
    int classA = 0, classB = 0;
};
Server* server = nullptr;

// A statement as the database owner, on a connection of the test's own.
class Owner {
public:
    explicit Owner(const std::string& conninfo)
        : name_("owner-" + QString::number(quintptr(this), 16)) {
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", name_);
        db.setConnectOptions(QString::fromStdString(conninfo));
        db.open();
    }
    ~Owner() {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    QString exec(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        if (!q.exec(sql)) return "failed: " + q.lastError().text();
        return q.next() ? q.value(0).toString() : QString();
    }

private:
    QString name_;
};

// Statements run as the owner when a test ends, however it ends: what the test added goes.
class Afterwards {
public:
    Afterwards(Owner& by, std::vector<QString> statements)
        : by_(by), statements_(std::move(statements)) {}
    ~Afterwards() {
        for (const QString& sql : statements_)
            by_.exec(sql);
    }

private:
    Owner& by_;
    std::vector<QString> statements_;
};

// One result (with a problem per right and per missed answer when asked) graded `ago` before
// the server's now, e.g. "3 minutes", or at an SQL time.
struct Sheet {
    int Class;
    std::string Account, Name, Drill, Title;
    int Score, Full;
    std::string At; // SQL: a time
    int Seconds = 60;
    int Right = 0, Missed = 0; // problems "7×8"
};
QString insert(const Sheet& s) {
    const QString at = QString::fromStdString(s.At);
    const QString result =
        QString("INSERT INTO sansu.results (id, class_id, account, name, at, "
                "drill, title, exercise, level, score, full_score, seconds) "
                "VALUES (gen_random_uuid(), %1, '%2', '%3', %4, '%5', '%6', "
                "'', '', %7, %8, %9)")
            .arg(s.Class)
            .arg(QString::fromStdString(s.Account), QString::fromStdString(s.Name), at,
                 QString::fromStdString(s.Drill), QString::fromStdString(s.Title))
            .arg(s.Score)
            .arg(s.Full)
            .arg(s.Seconds);
    // A role that adds rows and reads none (the pupils') cannot have the id returned.
    if (s.Right + s.Missed == 0) return result;
    const QString sql =
        "WITH r AS (" + result + " RETURNING id) " +
        QString("INSERT INTO sansu.problems SELECT r.id, n, %1, '7×8', "
                "CASE WHEN n < %2 THEN '56' ELSE '54' END, '56', CASE WHEN n < %2 THEN 0 ELSE "
                "1 END FROM r, generate_series(0, %3 - 1) n")
            .arg(s.Class)
            .arg(s.Right)
            .arg(s.Right + s.Missed);
    return sql;
}

const std::string ago(const std::string& interval) {
    return "now() - interval '" + interval + "'";
}
const std::string LastWeek = "date_trunc('week', now()) - interval '1 day'";

// The fixture of results: each pupil shows one thing the table must say.
const std::vector<Sheet>& sheets(int a, int b) {
    static const std::vector<Sheet> all{
        // pupil01: たし算 up against the mean of the two before, one sheet of last week.
        {a, "pupil01", "はなこ", "Form4", "たし算", 50, 100, LastWeek, 60, 5, 5},
        {a, "pupil01", "はなこ", "Form4", "たし算", 90, 100, ago("3 minutes"), 60, 9, 1},
        {a, "pupil01", "ハナコ", "Form4", "たし算", 80, 100, ago("2 minutes"), 60, 8, 2},
        {a, "pupil01", "はなこ", "Form4", "たし算", 95, 100, ago("1 minute")},
        // … and エレベーター level with them (60 %, against 40 % and 80 %): not stuck at 60 %.
        {a, "pupil01", "はなこ", "Form6", "エレベーター", 40, 50, ago("6 minutes")},
        {a, "pupil01", "はなこ", "Form6", "エレベーター", 20, 50, ago("5 minutes")},
        {a, "pupil01", "はなこ", "Form6", "エレベーター", 30, 50, ago("4 minutes")},
        // pupil02: the last three under 60 %, going down.
        {a, "pupil02", "たろう", "Form4", "たし算", 59, 100, ago("9 minutes")},
        {a, "pupil02", "たろう", "Form4", "たし算", 55, 100, ago("8 minutes")},
        {a, "pupil02", "たろう", "Form4", "たし算", 50, 100, ago("7 minutes"), 60, 0, 4},
        // pupil03: nothing right since a sheet begun seven minutes ago.
        {a, "pupil03", "じろう", "Form4", "たし算", 0, 100, ago("6 minutes"), 60},
        {a, "pupil03", "じろう", "Form4", "たし算", 0, 100, ago("1 minute"), 60},
        // pupil04: nothing right, but only for three minutes.
        {a, "pupil04", "", "Form4", "たし算", 0, 100, ago("2 minutes"), 60},
        // pupil05: nothing right for a while, then a right answer.
        {a, "pupil05", "ごろう", "Form4", "たし算", 0, 100, ago("10 minutes"), 60},
        {a, "pupil05", "ごろう", "Form4", "たし算", 10, 100, ago("1 minute"), 60},
        // Another class's pupil, stuck too: not the teacher's.
        {b, "pupil99", "よそ", "Form4", "たし算", 0, 100, ago("9 minutes"), 60},
    };
    return all;
}

class ClassView : public RecordFixture {
protected:
    static void SetUpTestSuite() {
        if (!servertest::PgCluster::available()) return; // each test skips
        server = new Server;
        if (!server->cluster.ok()) return;
        server->pupilsA = server->cluster.init("2年1組");
        server->cluster.init("2年2組");
        server->teacherA = server->cluster.addTeacher("2年1組", "やまだ 先生");
        Owner owner(server->cluster.owner());
        server->classA = owner.exec("SELECT id FROM sansu.classes WHERE name = '2年1組'").toInt();
        server->classB = owner.exec("SELECT id FROM sansu.classes WHERE name = '2年2組'").toInt();
        for (const Sheet& s : sheets(server->classA, server->classB))
            EXPECT_EQ(owner.exec(insert(s)), "");
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        if (!server) GTEST_SKIP() << "PostgreSQL is not installed (scripts/setup test installs it)";
        ASSERT_TRUE(server->cluster.ok()) << "the throw-away cluster did not start";
        app.registerForm<frmRecord>("frmRecord");
        app.registerForm<frmClass>("frmClass");
        reader = makeReader(server->teacherA);
        ASSERT_TRUE(reader);
        std::string why;
        ASSERT_TRUE(reader->connect(&why)) << why;
    }
    static std::unique_ptr<classroom::ClassReader> makeReader(const std::string& conninfo) {
        std::string error;
        auto make = reinterpret_cast<classroom::MakeClassReader>(forms::moduleFunction(
            classroom::ClassroomModule, classroom::MakeClassReaderFunction, &error));
        EXPECT_TRUE(make) << error;
        return std::unique_ptr<classroom::ClassReader>(make ? make(conninfo) : nullptr);
    }
    frmClass& view() {
        app.get<frmClass>("frmClass").ReadFrom(*reader);
        return open<frmClass>("frmClass");
    }
    static const learning::BoardCell* cell(const learning::Board& b, const std::string& account,
                                           const std::string& drill) {
        for (const learning::BoardRow& r : b.Rows)
            if (r.Account == account)
                for (const learning::BoardCell& c : r.Cells)
                    if (c.Window == drill) return &c;
        return nullptr;
    }
    static const learning::BoardRow* row(const learning::Board& b, const std::string& account) {
        for (const learning::BoardRow& r : b.Rows)
            if (r.Account == account) return &r;
        return nullptr;
    }

    // The lines of the CSV a status line says was saved ("CSVを ほぞんしました: PATH").
    static QStringList savedCsv(const std::string& status) {
        const std::string saved = status.rfind("CSVを保存しました: ", 0) == 0
                                      ? "CSVを保存しました: "
                                      : "CSVを ほぞんしました: ";
        EXPECT_EQ(status.rfind(saved, 0), 0u) << status;
        QFile file(QString::fromStdString(status.substr(saved.size())));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
    }
    std::string latestOf(const std::string& account) {
        const auto e = reader->latest({.Who = learning::Filter::Names::One, .Name = account}, 1);
        return e.empty() ? std::string() : e[0].When;
    }

    std::unique_ptr<classroom::ClassReader> reader;
};

TEST_F(ClassView, TheTableCountsEachPupilsSheetsAndSaysWhoIsStuck) {
    EXPECT_EQ(reader->role(), classroom::ClassRole::Teacher);
    const learning::Board b = reader->board();
    EXPECT_EQ(b.ClassName, "2年1組");
    std::vector<std::string> accounts;
    for (const learning::BoardRow& r : b.Rows)
        accounts.push_back(r.Account);
    EXPECT_EQ(accounts,
              (std::vector<std::string>{"pupil01", "pupil02", "pupil03", "pupil04", "pupil05"}));
    ASSERT_EQ(b.Drills.size(), 2u);
    EXPECT_EQ(b.Drills[0].Window, "Form4");
    EXPECT_EQ(b.Drills[1].Title, "エレベーター");

    struct Case {
        std::string Account, Drill;
        int ThisWeek, Sheets, Latest, Full, Trend;
        bool Stuck;
    };
    for (const Case& c : std::vector<Case>{
             {"pupil01", "Form4", 3, 4, 95, 100, +1, false},
             {"pupil01", "Form6", 3, 3, 30, 50, 0, false}, // 60 % is not under 60 %
             {"pupil02", "Form4", 3, 3, 50, 100, -1, true},
             {"pupil03", "Form4", 2, 2, 0, 100, 0, false}, // two sheets are not three
             {"pupil05", "Form4", 2, 2, 10, 100, +1, false},
         }) {
        SCOPED_TRACE(c.Account + " " + c.Drill);
        const learning::BoardCell* got = cell(b, c.Account, c.Drill);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->ThisWeek, c.ThisWeek);
        EXPECT_EQ(got->Sheets, c.Sheets);
        EXPECT_EQ(got->LatestScore, c.Latest);
        EXPECT_EQ(got->LatestFull, c.Full);
        EXPECT_EQ(got->Trend, c.Trend);
        EXPECT_EQ(got->Stuck, c.Stuck);
    }
    std::map<std::string, bool> noRight;
    for (const learning::BoardRow& r : b.Rows)
        noRight[r.Account] = r.NoRightAnswer;
    EXPECT_EQ(noRight, (std::map<std::string, bool>{{"pupil01", false},
                                                    {"pupil02", false},
                                                    {"pupil03", true},
                                                    {"pupil04", false},
                                                    {"pupil05", false}}));
    EXPECT_EQ(row(b, "pupil01")->Names, (std::vector<std::string>{"はなこ", "ハナコ"}));

    // The view says the same: names, cells and why a pupil is marked, by name (a pupil with no
    // name by account).
    frmClass& w = view();
    EXPECT_EQ(w.titleLabel.caption(), "クラス　2年1組");
    EXPECT_EQ(w.order(),
              (std::vector<std::string>{"pupil04", "pupil05", "pupil03", "pupil02", "pupil01"}));
    const auto ends = [](const std::string& text, const std::string& end) {
        return text.size() >= end.size() &&
               text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    const auto at = [&](int row, int column) {
        return w.cells[row * frmClass::Across + column].caption();
    };
    EXPECT_TRUE(ends(at(4, 0), "はなこ・ハナコ（pupil01）")) << at(4, 0);
    EXPECT_EQ(at(4, 1), "3枚 95%↑");
    EXPECT_EQ(at(4, 2), "3枚 60%→");
    EXPECT_TRUE(ends(at(3, 0), "！たろう（pupil02）")) << at(3, 0);
    EXPECT_EQ(at(3, frmClass::NoteColumn), "！ たしざん");
    EXPECT_EQ(at(2, frmClass::NoteColumn), "！ 正解なし");
    EXPECT_TRUE(ends(at(0, 0), "pupil04")) << at(0, 0);
    EXPECT_FALSE(w.cells[5 * frmClass::Across].visible());
    EXPECT_EQ(w.headers[1].caption(), "たしざん");
    EXPECT_EQ(w.headers[2].caption(), "エレベーター");
    // A cell tells a screen reader both its numbers and its trend in words.
    EXPECT_EQ(w.cells[3 * frmClass::Across + 1].description(),
              "！要注意 たしざん 今週 3枚（全部で 3枚）、最新 50/100点（50%）、前より下がった");
    // The stuck pupils above the table, a reason a line.
    ASSERT_EQ(w.stuckList.listCount(), 2);
    EXPECT_EQ(w.stuckList.itemText(0), "じろう（pupil03）　たしざん：5分間 正解なし");
    EXPECT_EQ(w.stuckList.itemText(1), "たろう（pupil02）　たしざん：最後の3枚がどれも60%未満");

    // The table as CSV: a line per pupil and drill, in UTF-8 with a byte-order mark, a reason on
    // its own drill's row.
    w.csvClicked();
    const QStringList lines = savedCsv(w.statusLabel.caption());
    ASSERT_EQ(lines.size(), 1 + 6);
    EXPECT_EQ(lines[0], QString("\uFEFF") + recordview::ClassCsvHeader);
    EXPECT_EQ(lines[1], "pupil04,,たしざん,1,1,0,100,→,");
    EXPECT_EQ(lines[4], "pupil02,たろう,たしざん,3,3,50,100,↓,たしざん：最後の3枚がどれも60%未満");
    EXPECT_EQ(lines[5], "pupil01,はなこ・ハナコ,たしざん,3,4,95,100,↑,");
}

// With the lesson's drill chosen, a pupil with no sheet of it today is among the stuck, in the
// list, the note column, the CSV and the legend; "なし" takes it back.
TEST_F(ClassView, ALessonsDrillNotYetPlayedTodayIsAReasonOfItsOwn) {
    // Every sheet of the fixture is of the last ten minutes: "today" must hold them all.
    Owner owner(server->cluster.owner());
    if (owner.exec("SELECT now() - interval '10 minutes' >= date_trunc('day', now())") != "true")
        GTEST_SKIP() << "just after midnight on the server";
    frmClass& w = view();
    ASSERT_EQ(w.stuckList.listCount(), 2);
    int elevator = -1;
    for (int i = 0; i < w.lessonChooser.listCount(); ++i)
        if (w.lessonChooser.itemText(i) == "エレベーター") elevator = i;
    ASSERT_GT(elevator, 0);
    w.lessonChooser.select(elevator);
    EXPECT_EQ(w.lesson(), "Form6");
    // pupil01 played it minutes ago; the other four have not.
    std::vector<std::string> lines;
    for (int i = 0; i < w.stuckList.listCount(); ++i)
        lines.push_back(w.stuckList.itemText(i));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "pupil04　エレベーター：今日まだやっていない",
                         "ごろう（pupil05）　エレベーター：今日まだやっていない",
                         "じろう（pupil03）　たしざん：5分間 正解なし",
                         "じろう（pupil03）　エレベーター：今日まだやっていない",
                         "たろう（pupil02）　エレベーター：今日まだやっていない",
                         "たろう（pupil02）　たしざん：最後の3枚がどれも60%未満",
                     }));
    EXPECT_NE(w.stuckCaption.caption().find("（4人）"), std::string::npos)
        << w.stuckCaption.caption();
    EXPECT_NE(w.legendLabel.caption().find("授業のドリルを今日まだやっていない"),
              std::string::npos);
    EXPECT_EQ(w.cells[0 * frmClass::Across + frmClass::NoteColumn].caption(), "！ 今日まだ");
    // The CSV puts the reason on the pupil's first row: there is no row of a drill not played.
    w.csvClicked();
    const QStringList csv = savedCsv(w.statusLabel.caption());
    ASSERT_GE(csv.size(), 2);
    EXPECT_EQ(csv[1], "pupil04,,たしざん,1,1,0,100,→,エレベーター：今日まだやっていない");
    // Read again, the lesson stays chosen; "なし" takes it back.
    w.Refresh();
    EXPECT_EQ(w.stuckList.listCount(), 6);
    w.lessonChooser.select(0);
    EXPECT_EQ(w.stuckList.listCount(), 2);
    EXPECT_EQ(w.legendLabel.caption().find("授業のドリル"), std::string::npos);
}

// The keyboard reaches every pupil and cell in the order they stand (a row's name, its drills,
// then the next row), and Enter opens them as a click does; so do the stuck list's lines.
TEST_F(ClassView, TheKeyboardReachesEveryRowAndCellAndOpensThem) {
    frmClass& w = view();
    QApplication::setActiveWindow(w.window());
    const auto key = drilltest::press;
    constexpr int Across = frmClass::Across;
    w.cells[0].setFocus();
    std::vector<QWidget*> visited{QApplication::focusWidget()};
    for (int i = 0; i < 5; ++i) {
        key(Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(visited,
              (std::vector<QWidget*>{w.cells[0].widget(), w.cells[1].widget(), w.cells[2].widget(),
                                     w.cells[Across].widget(), w.cells[Across + 1].widget(),
                                     w.cells[Across + 2].widget()}));
    // Enter on pupil02's stuck たしざん: what pupil02 gets wrong there.
    frmRecord& r = app.get<frmRecord>("frmRecord");
    w.cells[3 * Across + 1].setFocus();
    key(Qt::Key_Return);
    ASSERT_TRUE(r.loaded());
    EXPECT_TRUE(r.showingWeakSpots());
    EXPECT_EQ(r.nameChooser.text(), "pupil02");
    EXPECT_EQ(r.drillChooser.text(), "たしざん");
    r.closeClicked();
    // The stuck list: the arrow keys to a line, Enter opens it.
    QApplication::setActiveWindow(w.window());
    w.stuckList.setFocus();
    w.stuckList.setListIndex(0);
    key(Qt::Key_Down);
    EXPECT_EQ(w.stuckList.listIndex(), 1);
    key(Qt::Key_Return);
    ASSERT_TRUE(r.loaded());
    EXPECT_TRUE(r.showingWeakSpots());
    EXPECT_EQ(r.nameChooser.text(), "pupil02");
    EXPECT_EQ(r.drillChooser.text(), "たしざん");
}

TEST_F(ClassView, ReadsByAccountLikeTheRecordAndErasesNothing) {
    EXPECT_EQ(reader->names(),
              (std::vector<std::string>{"pupil01", "pupil02", "pupil03", "pupil04", "pupil05"}));
    learning::Filter one{.Who = learning::Filter::Names::One, .Name = "pupil01"};
    EXPECT_EQ(reader->count(one), 7);
    const std::vector<learning::Entry> latest = reader->latest(one, 2);
    ASSERT_EQ(latest.size(), 2u);
    EXPECT_EQ(latest[0].Of.Window, "Form4");
    EXPECT_EQ(latest[0].Of.Name, "はなこ"); // the typed name, not the account
    EXPECT_EQ(latest[1].Of.Name, "ハナコ");
    EXPECT_EQ(latest[0].When.size(), 19u);

    // The problems of the sheets: 7×8 tried 20 times this week by pupil01 (three missed), 30
    // times in all; 4 times by pupil02, all missed.
    struct Case {
        learning::Filter F;
        learning::Period P;
        int Tries, Missed;
    };
    learning::Filter two{.Who = learning::Filter::Names::One, .Name = "pupil02"};
    for (const Case& c : std::vector<Case>{{one, learning::Period::ThisWeek, 20, 3},
                                           {one, learning::Period::Everything, 30, 8},
                                           {two, learning::Period::Everything, 4, 4},
                                           {{}, learning::Period::ThisWeek, 24, 7}}) {
        SCOPED_TRACE(c.Tries);
        const std::vector<learning::Fact> facts = reader->facts(c.F, c.P);
        ASSERT_EQ(facts.size(), 1u);
        EXPECT_EQ(facts[0].Key, "7×8");
        EXPECT_EQ(facts[0].Tries, c.Tries);
        EXPECT_EQ(facts[0].Missed, c.Missed);
    }
    const std::vector<learning::Try> tries =
        reader->tries(two, learning::Period::Everything, {"7×8"}, {"Form4"}, 3);
    ASSERT_EQ(tries.size(), 3u);
    EXPECT_EQ(tries[0].Name, "たろう");
    EXPECT_EQ(tries[0].Of.Typed, "54");
    EXPECT_EQ(reader->problems(two).size(), 4u);

    EXPECT_EQ(reader->erase(one), -1);
    EXPECT_EQ(reader->count(one), 7);
}

// A sheet an older computer sent with its problems though nothing was typed on it is no try of
// them: neither in the counts nor among the last tries.
TEST_F(ClassView, ABlankSheetOfBeforeIsNoTryAnywhere) {
    Owner owner(server->cluster.owner());
    const Afterwards cleanup(owner, {"DELETE FROM sansu.results WHERE account = 'pupil09'"});
    const Sheet blank{server->classA, "pupil09", "きゅうこ", "Form4",
                      "たし算",       0,         100,        ago("1 minute")};
    ASSERT_EQ(owner.exec("WITH r AS (" + insert(blank) +
                         " RETURNING id) INSERT INTO sansu.problems SELECT r.id, 0, " +
                         QString::number(server->classA) + ", '7×8', '', '56', 2 FROM r"),
              "");
    const learning::Filter nine{.Who = learning::Filter::Names::One, .Name = "pupil09"};
    EXPECT_EQ(reader->count(nine), 1);
    EXPECT_TRUE(reader->facts(nine, learning::Period::Everything).empty());
    EXPECT_TRUE(reader->tries(nine, learning::Period::Everything, {"7×8"}, {}, 3).empty());
}

TEST_F(ClassView, ThePupilsRoleReadsNothingAndAnUnreachableServerSaysSoWithoutThePassword) {
    const auto pupils = makeReader(server->pupilsA);
    std::string why;
    pupils->connect(&why);
    EXPECT_EQ(pupils->role(), classroom::ClassRole::Pupils);
    EXPECT_TRUE(pupils->board().Rows.empty());

    const std::string secret = server->teacherA.substr(server->teacherA.find("password=") + 9);
    struct Case {
        std::string What, Conninfo;
    };
    std::string nothingListens = server->teacherA;
    const size_t port = nothingListens.find("port=") + 5;
    nothingListens.replace(port, nothingListens.find(' ', port) - port, "1");
    std::string wrongPassword = server->teacherA;
    wrongPassword.replace(wrongPassword.find("password=") + 9, 4, "nope");
    for (const Case& c : std::vector<Case>{
             {"nothing listens", nothingListens},
             {"a wrong password", wrongPassword},
         }) {
        SCOPED_TRACE(c.What);
        const auto down = makeReader(c.Conninfo);
        std::string reason;
        EXPECT_FALSE(down->connect(&reason));
        EXPECT_EQ(reason.rfind("クラスのサーバー", 0), 0u) << reason;
        EXPECT_EQ(down->status(), reason);
        EXPECT_EQ(reason.find(secret.substr(0, 12)), std::string::npos) << reason;
        EXPECT_EQ(reason.find("nope"), std::string::npos) << reason;
        // Reads after a failed connection answer at once, with nothing.
        EXPECT_TRUE(down->names().empty());
        EXPECT_TRUE(down->board().Rows.empty());
    }
}

TEST_F(ClassView, ARecordWindowOverTheClassShowsTheChosenPupilAndErasesNothing) {
    frmClass& w = view();
    w.cellClicked(3 * frmClass::Across); // pupil02's name
    frmRecord& r = app.get<frmRecord>("frmRecord");
    ASSERT_TRUE(r.loaded());
    EXPECT_TRUE(r.readingClass());
    EXPECT_EQ(r.nameChooser.text(), "pupil02");
    EXPECT_EQ(r.latestList.listCount(), 3);
    EXPECT_NE(r.latestList.itemText(0).find("たろう"), std::string::npos)
        << r.latestList.itemText(0);
    EXPECT_FALSE(r.eraseButton.enabled());
    r.csvClicked(); // the shown results as CSV, as this computer's record writes them
    const QStringList lines = savedCsv(r.statusLabel.caption());
    ASSERT_EQ(lines.size(), 1 + 3);
    EXPECT_TRUE(lines[3].startsWith(QString::fromStdString(latestOf("pupil02")) + ",たしざん,"))
        << lines[3].toStdString();
    r.eraseClicked();
    r.eraseConfirmed();
    EXPECT_EQ(reader->count({}), 15);

    // "にがて": the whole class's table.
    r.closeClicked();
    EXPECT_TRUE(app.isLoaded("frmClass"));
    w.weakSpotsClicked();
    ASSERT_TRUE(r.loaded());
    EXPECT_TRUE(r.showingWeakSpots());
    EXPECT_EQ(r.nameChooser.listIndex(), 0);
    ASSERT_GE(r.weakSpots.mostMissedList.listCount(), 1);
    EXPECT_NE(r.weakSpots.mostMissedList.itemText(0).find("7×8  34かい 12かい まちがい"),
              std::string::npos)
        << r.weakSpots.mostMissedList.itemText(0);
}

// A graded word-problem sheet keys its cells "row-column" ("3-2"): no fact of the class's
// tables, whose ひきざん table stays empty.
TEST_F(ClassView, WordProblemCellsAreNoFactsInTheClassTables) {
    Owner owner(server->cluster.owner());
    const Afterwards cleanup(owner, {"DELETE FROM sansu.results WHERE account = 'pupil07'"});
    const Sheet words{server->classA,   "pupil07", "ななこ", "Form10",
                      "ぶんしょうだい", 0,         100,      ago("1 minute")};
    ASSERT_EQ(owner.exec("WITH r AS (" + insert(words) +
                         " RETURNING id) INSERT INTO sansu.problems SELECT r.id, n, " +
                         QString::number(server->classA) +
                         ", (n / 10 + 1) || '-' || (n % 10), '5', '0', 1 FROM r, "
                         "generate_series(0, 99) n"),
              "");

    frmClass& w = view();
    w.weakSpotsClicked();
    frmRecord& r = app.get<frmRecord>("frmRecord");
    ASSERT_TRUE(r.showingWeakSpots());
    r.weakSpots.tableChooser.select(2); // ひきざん
    constexpr int Across = recordview::WeakSpotsView::CellsAcross;
    for (int row = 1; row <= 10; ++row)
        for (int column = 1; column <= 10; ++column)
            EXPECT_EQ(r.weakSpots.cells[row * Across + column].caption(), "")
                << row - 1 << "−" << column - 1;
    r.weakSpots.cells[4 * Across + 3].click(); // 3−2
    EXPECT_EQ(r.weakSpots.triesList.itemText(0), "まだ やっていません");
}

// The class's にがて grid reads each fact's fluency over the class's timed answers as a
// child's does: 3×4 answered fast by two pupils, 4×6 slowly.
TEST_F(ClassView, TheClassGridMarksFactsTimedFastOrNotYet) {
    Owner owner(server->cluster.owner());
    const Afterwards cleanup(owner, {"DELETE FROM sansu.results WHERE drill = 'frmReview'"});
    // 3×4 fast yesterday and today (fluent), 4×6 right but slow.
    for (const auto& [account, when] :
         {std::pair{"pupil01", ago("1 day")}, std::pair{"pupil02", ago("2 minutes")}}) {
        const Sheet session{server->classA, account, "", "frmReview", "ふくしゅう", 1, 2, when};
        ASSERT_EQ(owner.exec("WITH r AS (" + insert(session) +
                             " RETURNING id) INSERT INTO sansu.problems (result_id, position, "
                             "class_id, key, typed, answer, verdict, ms) SELECT r.id, 0, " +
                             QString::number(server->classA) +
                             ", '3×4', '12', '12', 0, 1700 FROM r UNION ALL SELECT r.id, 1, " +
                             QString::number(server->classA) +
                             ", '4×6', '24', '24', 0, 6400 FROM r"),
                  "");
    }
    frmClass& w = view();
    w.weakSpotsClicked();
    frmRecord& r = app.get<frmRecord>("frmRecord");
    ASSERT_TRUE(r.showingWeakSpots());
    forms::ComboBox& period = r.weakSpots.periodChooser; // yesterday may be last week
    for (int i = 0; i < period.listCount(); ++i)
        if (period.itemText(i) == "ぜんぶ") period.select(i);
    constexpr int Across = recordview::WeakSpotsView::CellsAcross;
    EXPECT_EQ(r.weakSpots.cells[3 * Across + 4].caption(), "◎0/2");
    EXPECT_EQ(r.weakSpots.cells[4 * Across + 6].caption(), "△0/2");
    EXPECT_NE(r.weakSpots.cells[4 * Across + 6].description().find("まんなか 6.4びょう"),
              std::string::npos);
}

// The server reads a try as the program does: a blank box of a sheet is none, a timed one
// whose time ran out is.
TEST_F(ClassView, TheServersReadsCountATryAsTheProgramDoes) {
    Owner owner(server->cluster.owner());
    for (const learning::Problem& p : trytest::rows()) {
        const QString sql = QString::fromStdString(
            "SELECT CASE WHEN " + learning::evidence::tryCondition("p.") +
            " THEN 'yes' ELSE 'no' END FROM " + trytest::asTable(p, "smallint", "integer"));
        EXPECT_EQ(owner.exec(sql), learning::evidence::isTry(p) ? "yes" : "no")
            << int(p.Mark) << " " << p.Ms;
    }
}

TEST_F(ClassView, AResultAddedElsewhereReachesTheOpenViewThroughTheServersNews) {
    frmClass& w = view();
    ASSERT_EQ(w.board().Rows.size(), 5u);
    // The pupils' own role adds it, on a connection of its own, as a pupil's computer does.
    {
        Owner pupils(server->pupilsA);
        Sheet s{server->classA, "pupil06", "ろくこ", "Form4", "たし算", 100, 100, "now()"};
        ASSERT_EQ(pupils.exec(insert(s)), "");
    }
    QDeadlineTimer within(5000);
    while (w.board().Rows.size() < 6 && !within.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    ASSERT_EQ(w.board().Rows.size(), 6u);
    // A pupil new to the table goes below the others: no row moves under the teacher.
    EXPECT_EQ(w.order().back(), "pupil06");
    EXPECT_EQ(w.cells[5 * frmClass::Across].caption(), "●ろくこ（pupil06）");
    Owner owner(server->cluster.owner());
    owner.exec("DELETE FROM sansu.results WHERE account = 'pupil06'");
}

// A sheet graded in another program, a pupil's, on its way through that program's record and
// sync to the server, and from there to the open view by the server's news.
TEST_F(ClassView, AResultGradedInAnotherProgramShowsInTheOpenViewWithinFiveSeconds) {
    frmClass& w = view();
    ASSERT_EQ(w.board().Rows.size(), 5u);
    QTemporaryDir folder;
    QProcess pupil;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("SANSU_CLASS_SERVER", QString::fromStdString(server->pupilsA));
    pupil.setProcessEnvironment(environment);
    pupil.start(RECORD_WRITER, {folder.path(), "cross", "1"});
    QDeadlineTimer within(5000);
    while (w.board().Rows.size() < 6 && !within.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    if (pupil.state() != QProcess::NotRunning) pupil.waitForFinished(30000);
    EXPECT_EQ(pupil.exitCode(), 0) << pupil.readAllStandardError().toStdString();
    ASSERT_EQ(w.board().Rows.size(), 6u);
    const std::string row = "●writer cross（" + store::accountName() + "）";
    bool shown = false;
    for (int r = 0; r < 6; ++r)
        shown = shown || w.cells[r * frmClass::Across].caption() == row;
    EXPECT_TRUE(shown) << row;
    Owner owner(server->cluster.owner());
    owner.exec("DELETE FROM sansu.results WHERE name = 'writer cross'");
}

} // namespace

namespace {

// The view with a class of forty pupils, for a person to look at (scale 2 by QT_SCALE_FACTOR).
class ClassViewSnapshots : public drilltest::Snapshots<ClassView> {};

// Thirty-five more pupils over the ten drills, and three of them stuck: pupil20 on the 九九,
// pupil33 on ひきざん (90-point sheets), pupil41 with no right answer for eight minutes.
void fillForty(Owner& owner, int klass) {
    const char* drills[][2] = {{"Form2", "ずけいの 九九"},   {"Form3", "九九"},
                               {"Form4", "たし算"},          {"Form5", "ひき算"},
                               {"Form6", "エレベーター"},    {"Form7", "百ます たし算"},
                               {"Form8", "百ます 九九"},     {"Form9", "とけい"},
                               {"Form10", "ぶんしょうだい"}, {"Form11", "ばいと はんぶん"}};
    for (int p = 10; p < 45; ++p)
        for (int d = 0; d < 10; ++d) {
            if ((p + d) % 3 == 0) continue;
            Sheet s{klass,
                    "pupil" + std::to_string(p),
                    "なまえ" + std::to_string(p),
                    drills[d][0],
                    drills[d][1],
                    (p * 7 + d * 13) % 101 + (p == 41 ? 1 : 0),
                    100,
                    ago(std::to_string(p + d) + " minutes")};
            ASSERT_EQ(owner.exec(insert(s)), "");
        }
    for (int n = 0; n < 11; ++n) { // the widest cell: "12枚 100%↑"
        Sheet s{klass,           "pupil10", "なまえ10", "Form2",
                "ずけいの 九九", 100,       100,        ago(std::to_string(n) + " seconds")};
        ASSERT_EQ(owner.exec(insert(s)), "");
    }
    for (int n = 1; n <= 3; ++n) {
        Sheet times{klass,  "pupil20", "なまえ20", "Form3",
                    "九九", 10 * n,    100,        ago(std::to_string(n) + " minutes")};
        Sheet minus{klass,    "pupil33", "なまえ33", "Form5",
                    "ひき算", 20,        90,         ago(std::to_string(n) + " minutes")};
        ASSERT_EQ(owner.exec(insert(times)), "");
        ASSERT_EQ(owner.exec(insert(minus)), "");
    }
    for (const char* when : {"8 minutes", "2 minutes"}) {
        Sheet s{klass, "pupil41", "なまえ41", "Form4", "たし算", 0, 100, ago(when), 60};
        ASSERT_EQ(owner.exec(insert(s)), "");
    }
}

TEST_F(ClassView, AClassOfFortyKeepsItsStuckOnScreenAndPrintsWhole) {
    Owner owner(server->cluster.owner());
    const Afterwards cleanup(
        owner, {"DELETE FROM sansu.results WHERE account >= 'pupil10' AND account < 'pupil99'"});
    fillForty(owner, server->classA);
    frmClass& w = view();
    ASSERT_EQ(w.board().Rows.size(), 40u);
    std::vector<std::string> stuck;
    for (int i = 0; i < w.stuckList.listCount(); ++i)
        stuck.push_back(w.stuckList.itemText(i));
    for (const char* line : {"なまえ20（pupil20）　九九：最後の3枚がどれも60%未満",
                             "なまえ33（pupil33）　ひきざん：最後の3枚がどれも60%未満",
                             "なまえ41（pupil41）　たしざん：5分間 正解なし"})
        EXPECT_NE(std::find(stuck.begin(), stuck.end(), line), stuck.end()) << line;
    // Whatever the page, the same list above the table.
    w.nextClicked();
    EXPECT_EQ(w.page(), 1);
    std::vector<std::string> later;
    for (int i = 0; i < w.stuckList.listCount(); ++i)
        later.push_back(w.stuckList.itemText(i));
    EXPECT_EQ(later, stuck);

    // On paper: every pupil and every reason, as text.
    const forms::Document doc = w.classDocument();
    EXPECT_EQ(doc.Turned, forms::Orientation::Landscape);
    EXPECT_GE(doc.Pages.size(), 2u);
    std::string text;
    for (const forms::DocPage& page : doc.Pages)
        for (const forms::DocText& t : page.Texts)
            text += t.Text + "\n";
    for (const learning::BoardRow& r : w.board().Rows)
        EXPECT_NE(text.find(recordview::PupilText(r)), std::string::npos) << r.Account;
    for (const std::string& line : stuck)
        EXPECT_NE(text.find(line.substr(line.find("　") + std::string("　").size())),
                  std::string::npos)
            << line;
    EXPECT_EQ(text.find("Form"), std::string::npos);

    // With no printer it is a PDF whose text can be searched.
    QTemporaryDir documents;
    const QString pdf =
        printtest::printToPdf(app, documents.path().toStdString(), [&] { w.printClicked(); });
    if (pdf.isEmpty() && app.printer().lastOutcome() == forms::PrintOutcome::Printed)
        GTEST_SKIP() << "a printer is set up here; the class went to it";
    ASSERT_FALSE(pdf.isEmpty());
    const QString printed = printtest::pdfText(pdf);
    for (const learning::BoardRow& r : w.board().Rows)
        EXPECT_TRUE(printed.contains(QString::fromStdString(r.Account))) << r.Account;
    EXPECT_TRUE(printed.contains("九九：最後の3枚がどれも60%未満")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("たしざん：5分間正解なし")) << printed.toStdString();

    // A taller window shows more pupils at once.
    w.previousClicked();
    const int rows = w.rowsShown();
    EXPECT_FALSE(w.cells[rows * frmClass::Across].visible());
    w.window()->resize(w.window()->width(), w.window()->height() + 10 * forms::twipsToPixels(285));
    QCoreApplication::processEvents();
    EXPECT_EQ(w.rowsShown(), rows + 10);
    EXPECT_TRUE(w.cells[(rows + 9) * frmClass::Across].visible());
    EXPECT_GE(w.statusLabel.top(), w.cells[(rows + 9) * frmClass::Across].top() + 285);
}

TEST_F(ClassViewSnapshots, TheClassWork) {
    Owner owner(server->cluster.owner());
    const Afterwards cleanup(owner, {"DELETE FROM sansu.assignments"});
    app.registerForm<recordview::frmWork>(std::string(windows::Work));
    app.registerForm<drills::Form3>(std::string(windows::TimesTable));
    frmClass& w = view();
    w.workClicked();
    auto& work = app.get<recordview::frmWork>(std::string(windows::Work));
    work.newButton.click();
    work.drillChooser.select(1); // 九九
    work.sendButton.click();
    work.newButton.click();
    work.whoChooser.select(1);
    work.pupilsList.open(0);
    save(work, "new");
    save(w, "with-work");
}

TEST_F(ClassViewSnapshots, FortyPupils) {
    Owner owner(server->cluster.owner());
    fillForty(owner, server->classA);
    frmClass& w = view();
    ASSERT_EQ(w.board().Rows.size(), 40u);
    save(w, "40");
    w.nextClicked();
    EXPECT_EQ(w.pageLabel.caption(), "21〜40人目（全40人）");
    save(w, "40-page2");
    for (int i = 0; i < w.lessonChooser.listCount(); ++i)
        if (w.lessonChooser.itemText(i) == "九九") w.lessonChooser.select(i);
    save(w, "40-lesson");
    owner.exec("DELETE FROM sansu.results WHERE account >= 'pupil10' AND account < 'pupil99'");
}

} // namespace

namespace {

// The menu's "きろく" in a program started with a CONNINFO: the class for its teacher, the
// computer's own record for the pupils'.
// かだい: the teacher sets the class's work from the class view; it reaches a pupil's program
// and its menu, the pupil's results count toward it (only its drill, exercise and level), it
// shows with the sync stopped, the teacher sees who has done it, and taken back it is gone.
TEST_F(ClassView, ATeachersWorkReachesAPupilsMenuIsCountedAndGoesWhenTakenBack) {
    const auto choose = [](forms::ComboBox& c, const std::string& item) {
        for (int i = 0; i < c.listCount(); ++i)
            if (c.itemText(i) == item) return c.select(i);
        ADD_FAILURE() << "no item " << item;
    };
    Owner owner(server->cluster.owner());
    const Afterwards cleanup(owner, {"DELETE FROM sansu.assignments",
                                     "DELETE FROM sansu.results WHERE name = 'かだいの子'"});
    app.registerForm<recordview::frmWork>(std::string(windows::Work));
    app.registerForm<drills::Form3>(std::string(windows::TimesTable));
    frmClass& w = view();
    w.workClicked();
    auto& work = app.get<recordview::frmWork>(std::string(windows::Work));
    ASSERT_TRUE(work.loaded());
    work.newButton.click();
    choose(work.drillChooser, "九九");
    EXPECT_EQ(work.exerciseChooser.itemText(1), "あなあき九九"); // the sheet's own captions
    choose(work.levelChooser, "ﾚﾍﾞﾙ１");
    choose(work.timesChooser, "2回");
    work.untilChooser.select(1); // tomorrow
    work.sendButton.click();
    EXPECT_EQ(work.statusLabel.caption(), "かだいを出しました");
    ASSERT_EQ(work.work().size(), 1u);
    EXPECT_EQ(recordview::WorkText(work.work()[0]).rfind("九九　九九　ﾚﾍﾞﾙ１　2回", 0), 0u);
    // The class view has a column for it, first: nobody has begun.
    ASSERT_EQ(w.board().Work.size(), 1u);
    EXPECT_EQ(w.headers[1].caption(), "★九九");
    EXPECT_EQ(w.cells[1].caption(), "未");

    // A pupil's program asks every 300 ms here (every minute in use).
    QTemporaryDir folder;
    store::Recorder recorder;
    auto sync = std::make_unique<classroom::ClassSync>(recorder, server->pupilsA);
    sync->setWorkEvery(std::chrono::milliseconds(300));
    forms::Application program{forms::ClockMode::Virtual};
    recorder.attachTo(program);
    program.attachClassSync(sync.get());
    shell::registerWindows(program);
    recorder.open(folder.path().toStdString());
    sync->start();
    program.show(windows::Menu);
    const auto fetched = [&](long long after) {
        QElapsedTimer waited;
        waited.start();
        while (sync->state().WorkFetched <= after && waited.elapsed() < 10000)
            QThread::msleep(20);
        program.advance(1000); // the menu's count
    };
    fetched(0);
    auto& menu = program.get<shell::Form1>(windows::Menu);
    EXPECT_TRUE(menu.Command6.visible());
    EXPECT_EQ(menu.Command6.caption(), "かだい 1");

    // The list, and the drill opened from it with its exercise and level chosen.
    menu.Command6.click();
    auto& today = program.get<drills::frmToday>(windows::TodayWork);
    ASSERT_EQ(today.lines().size(), 1u);
    EXPECT_EQ(today.workList.itemText(0).rfind("九九　九九　ﾚﾍﾞﾙ１　0/2 かい", 0), 0u)
        << today.workList.itemText(0);
    today.workList.open(0);
    program.advance(10);
    auto& sheet = program.get<drills::Form3>(windows::TimesTable);
    ASSERT_TRUE(sheet.loaded());
    EXPECT_TRUE(sheet.Option1.value());
    EXPECT_TRUE(sheet.Option5.value());

    // Two sheets of it and one of another level: done, on the menu and for the teacher.
    for (const char* level : {"level-1", "level-2", "level-1"})
        recorder.add({.Window = "Form3",
                      .Title = "九九",
                      .Exercise = "table",
                      .Level = level,
                      .Score = 90,
                      .Name = "かだいの子"});
    ASSERT_TRUE(sync->flush(std::chrono::seconds(20)));
    program.advance(1000);
    EXPECT_EQ(menu.Command6.caption(), "かだい");
    work.Unload();
    w.workClicked();
    ASSERT_EQ(work.work().size(), 1u);
    EXPECT_NE(recordview::WorkText(work.work()[0]).find("できた子 1人"), std::string::npos);
    const auto row = std::find(w.order().begin(), w.order().end(), store::accountName());
    ASSERT_NE(row, w.order().end());
    EXPECT_EQ(w.cells[int(row - w.order().begin()) * frmClass::Across + 1].caption(), "◎2/2回 90%");

    // Without the server the last work heard of still shows.
    ASSERT_TRUE(sync->stop(std::chrono::seconds(10)));
    today.Unload();
    menu.Command6.click();
    EXPECT_EQ(today.lines().size(), 1u);

    // Taken back: gone from the pupil's list at the next asking.
    work.workList.setListIndex(0);
    work.eraseButton.click();
    EXPECT_TRUE(work.eraseYes.visible());
    work.eraseYes.click();
    EXPECT_TRUE(work.work().empty());
    sync = std::make_unique<classroom::ClassSync>(recorder, server->pupilsA);
    sync->setWorkEvery(std::chrono::milliseconds(300));
    program.attachClassSync(sync.get());
    sync->start();
    fetched(0);
    today.Unload();
    menu.Command6.click();
    EXPECT_TRUE(today.lines().empty());
    EXPECT_EQ(today.noteLabel.caption(), "いまは かだいが ありません");
    program.end();

    // Work for chosen pupils only: none chosen is asked again, then the one checked.
    work.newButton.click();
    choose(work.whoChooser, "えらんだ子だけ");
    EXPECT_TRUE(work.pupilsList.visible());
    work.sendButton.click();
    EXPECT_EQ(work.statusLabel.caption(), "かだいを出す子を 選んでください");
    work.pupilsList.open(1);
    EXPECT_EQ(work.pupilsList.itemText(1).rfind("✓ ", 0), 0u) << work.pupilsList.itemText(1);
    work.sendButton.click();
    ASSERT_EQ(work.work().size(), 1u);
    EXPECT_EQ(work.work()[0].Accounts, std::vector<std::string>{w.order()[1]});
}

TEST_F(ClassView, TheMenuOpensTheClassForItsTeacherAndTheRecordForThePupils) {
    struct Case {
        std::string Who, Conninfo;
        std::string_view Opens, NotOpened;
    };
    for (const Case& c : std::vector<Case>{
             {"teacher", server->teacherA, windows::Class, windows::Record},
             {"pupils", server->pupilsA, windows::Record, windows::Class},
         }) {
        SCOPED_TRACE(c.Who);
        QTemporaryDir folder;
        store::Recorder recorder;
        classroom::ClassSync sync(recorder, c.Conninfo);
        forms::Application program{forms::ClockMode::Virtual};
        recorder.attachTo(program);
        program.attachClassSync(&sync);
        shell::registerWindows(program);
        recorder.open(folder.path().toStdString(), store::StartMode::Record,
                      std::chrono::milliseconds(60000)); // the role is asked by the click
        sync.start();
        program.show(windows::Menu);
        program.get<shell::Form1>(windows::Menu).Command4.click();
        // The sync asks the server on its own thread; the menu waits on its timer, answering
        // clicks meanwhile.
        QElapsedTimer waited;
        waited.start();
        while (!program.isLoaded(c.Opens) && waited.elapsed() < 10000) {
            QThread::msleep(20);
            program.advance(shell::Form1::RoleWaitTickMs);
        }
        EXPECT_TRUE(program.isLoaded(c.Opens)) << recordview::classLine(sync.state());
        EXPECT_FALSE(program.isLoaded(c.NotOpened));
        if (c.Opens == windows::Class) {
            // Read on the watch's thread: the table comes a moment later.
            const frmClass& w = program.get<frmClass>(windows::Class);
            QDeadlineTimer read(10000);
            while (w.board().Rows.empty() && !read.hasExpired())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            EXPECT_EQ(w.board().Rows.size(), 5u);
        } else {
            // The pupils' record window has a line for the class server, kept up to date.
            auto& record = program.get<frmRecord>(windows::Record);
            EXPECT_TRUE(record.classLineLabel.visible());
            EXPECT_EQ(record.classLineLabel.caption().rfind("クラスのサーバー", 0), 0u)
                << record.classLineLabel.caption();
            recorder.add({.Window = "Form4", .Title = "たしざん", .Score = 90});
            ASSERT_TRUE(sync.flush(std::chrono::seconds(20)));
            program.advance(2000);
            EXPECT_EQ(record.classLineLabel.caption(),
                      "クラスのサーバー（2年1組）に ぜんぶ とどいています");
        }
        program.end();
    }
}

} // namespace

namespace {

// The class view of a program started with the teacher's CONNINFO: it reads on the watch's
// thread, so the window answers whatever the server does.
class ClassWatching : public ClassView {
protected:
    void SetUp() override {
        ClassView::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        sync = std::make_unique<classroom::ClassSync>(app.recorder(), server->teacherA);
        app.attachClassSync(sync.get());
    }
    void TearDown() override {
        if (app.isLoaded(windows::Class)) app.get<frmClass>(windows::Class).Unload();
        app.attachClassSync(nullptr);
    }
    frmClass& watchedView() {
        frmClass& w = open<frmClass>("frmClass");
        EXPECT_TRUE(w.watch());
        QDeadlineTimer read(10000);
        while ((!w.watch() || w.watch()->reads() == 0 || w.watch()->reading()) &&
               !read.hasExpired())
            pump(50);
        EXPECT_EQ(w.board().Rows.size(), 5u);
        return w;
    }
    // Runs the event loop for `ms`, measuring the longest the event thread was kept from it.
    static qint64 pump(int ms) {
        QElapsedTimer total, gap;
        total.start();
        gap.start();
        qint64 longest = 0;
        while (total.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            longest = std::max(longest, gap.restart());
            QThread::msleep(5);
        }
        return longest;
    }
    std::unique_ptr<classroom::ClassSync> sync;
};

TEST_F(ClassWatching, AThousandNotificationsCostAtMostTwoReadsAndNoneFromAnotherClass) {
    frmClass& w = watchedView();
    const int before = w.watch()->reads();
    Owner owner(server->cluster.owner());
    // From the other class's pupils' role, on the channel names a pupil could guess.
    const std::string pupilsB = server->cluster.init("2年2組");
    QSqlDatabase b = QSqlDatabase::addDatabase("QPSQL", "other-class");
    b.setConnectOptions(QString::fromStdString(pupilsB));
    ASSERT_TRUE(b.open()) << b.lastError().text().toStdString();
    {
        QSqlQuery flood(b);
        EXPECT_TRUE(flood.exec(QString("SELECT pg_notify('sansu_class_%1', g::text) FROM "
                                       "generate_series(1, 1000) g")
                                   .arg(server->classA)));
    }
    b.close();
    b = QSqlDatabase();
    QSqlDatabase::removeDatabase("other-class");
    EXPECT_LT(pump(2500), 1000);
    EXPECT_EQ(w.watch()->reads(), before);
    // Even on the class's own channel, as if it were known: a thousand news, one or two reads.
    EXPECT_EQ(owner.exec("SELECT count(*) FROM (SELECT pg_notify(channel, g::text) FROM "
                         "sansu.classes, generate_series(1, 1000) g WHERE name = '2年1組') n"),
              "1000");
    EXPECT_LT(pump(3500), 1000);
    EXPECT_GE(w.watch()->reads(), before + 1);
    EXPECT_LE(w.watch()->reads(), before + 2);
    EXPECT_EQ(w.board().Rows.size(), 5u);
}

TEST_F(ClassWatching, FollowsThroughARestartAndSaysWhileTheServerIsAway) {
    frmClass& w = watchedView();
    const auto away = [&] {
        return w.statusLabel.caption().rfind("サーバーに つながっていません（", 0) == 0;
    };
    struct Cleanup {
        ~Cleanup() {
            Owner owner(server->cluster.owner());
            owner.exec("DELETE FROM sansu.results WHERE account = 'pupil08'");
        }
    } cleanup;
    // The server restarts as an administrator restarts it: the view's connection and its LISTEN
    // are gone, and no news will come on them.
    ASSERT_TRUE(server->cluster.restart());
    {
        Owner pupils(server->pupilsA);
        Sheet s{server->classA, "pupil08", "はちこ", "Form4", "たし算", 100, 100, "now()"};
        ASSERT_EQ(pupils.exec(insert(s)), "");
    }
    QElapsedTimer waited;
    waited.start();
    while (w.board().Rows.size() < 6 && waited.elapsed() < 15000)
        pump(100);
    EXPECT_EQ(w.board().Rows.size(), 6u) << "after " << waited.elapsed() << " ms";
    // Listening again: a result after that arrives by the news, within a few seconds.
    {
        Owner pupils(server->pupilsA);
        Sheet s{server->classA, "pupil08", "はちこ", "Form4", "たし算", 10, 100, "now()"};
        ASSERT_EQ(pupils.exec(insert(s)), "");
    }
    waited.restart();
    const auto sheets = [&] {
        for (const learning::BoardRow& r : w.board().Rows)
            if (r.Account == "pupil08" && !r.Cells.empty()) return r.Cells[0].Sheets;
        return 0;
    };
    while (sheets() < 2 && waited.elapsed() < 5000)
        pump(100);
    EXPECT_EQ(sheets(), 2);
    EXPECT_FALSE(away());
    EXPECT_EQ(w.statusLabel.foreColor(), forms::Black);

    // A server that stays down is said within ten seconds, in red; the table stays.
    server->cluster.stop();
    waited.restart();
    while (!away() && waited.elapsed() < 10000)
        pump(100);
    EXPECT_TRUE(away()) << w.statusLabel.caption();
    EXPECT_EQ(w.statusLabel.foreColor(), recordview::StatusRed);
    EXPECT_EQ(w.board().Rows.size(), 6u);
    // Back again: read at once, and the line says so in black.
    ASSERT_TRUE(server->cluster.start());
    waited.restart();
    while (away() && waited.elapsed() < 15000)
        pump(100);
    EXPECT_FALSE(away()) << w.statusLabel.caption();
    EXPECT_EQ(w.statusLabel.foreColor(), forms::Black);
}

TEST_F(ClassWatching, AServerStoppedMidReadLeavesTheWindowAnsweringAndSaysSo) {
    frmClass& w = watchedView();
    const long long postmaster = server->cluster.postmaster();
    ASSERT_GT(postmaster, 0);
    // The server and all its processes stop answering, the connection staying up.
    const auto signal = [&](const char* which) {
        QProcess::execute("pkill", {which, "-P", QString::number(postmaster)});
        QProcess::execute("kill", {which, QString::number(postmaster)});
    };
    signal("-STOP");
    w.Refresh();
    QElapsedTimer waited;
    waited.start();
    qint64 longest = 0;
    while (w.watch()->reading() && waited.elapsed() < 30000)
        longest = std::max(longest, pump(200));
    signal("-CONT");
    EXPECT_LT(longest, 1000);
    EXPECT_FALSE(w.watch()->reading());
    EXPECT_LT(waited.elapsed(), 16000);
    EXPECT_NE(w.statusLabel.caption().find("クラスのサーバーが こたえません"), std::string::npos)
        << w.statusLabel.caption();
    EXPECT_EQ(w.statusLabel.foreColor(), recordview::StatusRed);
    // The table last read stays.
    EXPECT_EQ(w.board().Rows.size(), 5u);
}

} // namespace
