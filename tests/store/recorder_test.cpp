// The learning record as the sheets use it: graded sheets become rows with every field, the
// file survives a killed writer and a second copy of the program, a folder that cannot be
// written or a corrupt file never stops a sheet, older files are brought up to date, the CSV
// reads back as stored, --no-record writes nothing, and a program closed before its record
// was due to open touches the file only to store a result graded meanwhile.
#include "platform/store/sqlite/sqlite_schema.h"
#include "recordview/record_text.h"
#include "store/record_fixture.h"
#include "windows/windows.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <csignal>
#include <map>

using namespace recordtest;
using drills::Form2;
using drills::Form4;

namespace {

constexpr auto Settle = std::chrono::seconds(5);

// Types the right sums into every box of the addition sheet.
void answerAll(Form4& w) {
    for (int k = 0; k < 15; ++k)
        w.Text1[k].setText(
            std::to_string(std::stoi(w.Label1[k].caption()) + std::stoi(w.Label2[k].caption())));
}

class Recording : public RecordFixture {};

TEST_F(Recording, GradedSheetsBecomeRowsWithEveryField) {
    openRecord();
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

    // The addition sheet at level 2, graded after 12 seconds, by a name typed with blanks.
    auto& add = open<Form4>("Form4");
    add.Text11[2].setText("　たろう ");
    add.Option6.click();
    add.Command1.click();
    app.advance(12000);
    answerAll(add);
    add.Command3.click();
    // The same sheet again, graded at once with nothing typed and no name.
    add.Text11[2].setText("");
    add.Command1.click();
    add.Command3.click();

    // A set of ten on the figure drill, subtraction, three seconds an answer, one wrong.
    auto& fig = open<Form2>("Form2");
    fig.Text11[2].setText("はなこ");
    fig.Option2.click();
    fig.Command1.click();
    for (int i = 0; i < Form2::AnswersPerSet; ++i) {
        if (i > 0) fig.Command4.click();
        app.advance(3000);
        const int right = int(fig.ResultNumber);
        fig.Command2[i == 4 ? right + 1 : right].click();
    }
    // Answers after the set is over start no row of their own.
    ASSERT_TRUE(store().flush(Settle));
    EXPECT_EQ(store().status(), "");

    const std::vector<learning::Entry> rows = store().all({});
    ASSERT_EQ(rows.size(), 3u);
    struct Expected {
        const char* Window;
        std::string Title, Exercise, Level;
        int Score, FullScore, Seconds;
        const char* Name;
    };
    const Expected expected[] = {
        {"Form4", add.props().Caption, "", "level-2", 90, 90, 12, "たろう"},
        {"Form4", add.props().Caption, "", "level-2", 0, 90, 0, ""},
        {"Form2", fig.props().Caption, "sub", "", 90, 100, 30, "はなこ"},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const learning::Result& r = rows[i].Of;
        EXPECT_EQ(r.Window, expected[i].Window);
        EXPECT_EQ(r.Title, expected[i].Title);
        EXPECT_EQ(r.Exercise, expected[i].Exercise);
        EXPECT_EQ(r.Level, expected[i].Level);
        EXPECT_EQ(r.Score, expected[i].Score);
        EXPECT_EQ(r.FullScore, expected[i].FullScore);
        EXPECT_EQ(r.Seconds, expected[i].Seconds);
        EXPECT_EQ(r.Name, expected[i].Name);
        const QDateTime when =
            QDateTime::fromString(QString::fromStdString(rows[i].When), "yyyy-MM-dd HH:mm:ss");
        ASSERT_TRUE(when.isValid()) << rows[i].When;
        EXPECT_GE(when, before);
        EXPECT_LE(when, QDateTime::currentDateTime());
    }
    EXPECT_EQ(add.Label17.caption(), "0  てん ");

    // On disk: write-ahead logging and the newest schema.
    RawFile raw(file());
    EXPECT_EQ(raw.one("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(raw.one("PRAGMA user_version"), QString::number(store::sqlite::NewestLayout));
    EXPECT_EQ(raw.one("SELECT count(*) FROM results"), "3");
}

TEST_F(Recording, TheSheetOnTheScreenIsRecordedAndAClockSeriesWhenItReachesFullMarks) {
    app.registerForm<drills::Form8>("Form8");
    app.registerForm<drills::Form9>("Form9");
    openRecord();
    // The elevator drawn as subtraction and graded after たし算 was chosen again.
    auto& elevator = open<drills::Form6>("Form6");
    elevator.Option2.click();
    elevator.Command1.click();
    elevator.Option1.click();
    elevator.Command3.click();
    // The 九九 grid of nine by nine, out of 81.
    auto& grid = open<drills::Form8>("Form8");
    grid.Option2.click();
    grid.Command1.click();
    grid.Command3.click();
    // A clock series: one wrong answer, then right ones up to 100, 4 seconds each.
    auto& clock = open<drills::Form9>("Form9");
    clock.Option6.click();
    clock.Command1.click();
    for (int answered = 0; clock.Score < drills::Form9::FullMarks; ++answered) {
        app.advance(4000);
        clock.Text1.setText(std::to_string(clock.HourAnswer + (answered == 0 ? 1 : 0)));
        clock.Command3.click();
        clock.Command6.click();
    }
    ASSERT_TRUE(store().flush(Settle));
    const std::vector<learning::Entry> rows = store().all({});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Of.Exercise, "sub"); // kept by the option's id, not its caption
    EXPECT_EQ(rows[1].Of.FullScore, 81);
    EXPECT_EQ(rows[2].Of.Window, "Form9");
    EXPECT_EQ(rows[2].Of.Level, "hour-hand");
    EXPECT_EQ(rows[2].Of.Score, 100);
    EXPECT_EQ(rows[2].Of.Seconds, 44); // eleven answers
}

TEST_F(Recording, AnOlderFileIsBroughtUpToDateKeepingItsRows) {
    {
        RawFile raw(file());
        ASSERT_TRUE(raw.exec("CREATE TABLE results (id INTEGER PRIMARY KEY, at TEXT NOT NULL, "
                             "window TEXT NOT NULL, title TEXT NOT NULL, exercise TEXT NOT NULL, "
                             "level TEXT NOT NULL, score INTEGER NOT NULL, full_score INTEGER "
                             "NOT NULL, seconds INTEGER NOT NULL, name TEXT NOT NULL)"));
        ASSERT_TRUE(raw.exec("INSERT INTO results VALUES (1, '2026-11-02 09:15:00', 'Form5', "
                             "'ひきざん', '', 'ﾚﾍﾞﾙ１', 72, 90, 95, 'じろう')"));
        ASSERT_TRUE(raw.exec("PRAGMA user_version = 1"));
    }
    openRecord();
    store().add({.Window = "Form4", .Title = "たしざん", .Score = 90, .FullScore = 90});
    ASSERT_TRUE(store().flush(Settle));
    EXPECT_EQ(store().count({}), 2);
    EXPECT_EQ(store().names(), (std::vector<std::string>{"", "じろう"}));
    RawFile raw(file());
    EXPECT_EQ(raw.one("PRAGMA user_version"), QString::number(store::sqlite::NewestLayout));
    EXPECT_EQ(raw.one("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name LIKE "
                      "'results_by_%'"),
              "4");
    // Each result, the old one too, has an id of its own for the class server, not sent yet.
    EXPECT_EQ(raw.one("SELECT count(DISTINCT uid) || ' ' || sum(sent) || ' ' || min(length(uid)) "
                      "FROM results"),
              "2 0 36");
    // Its level, kept by its caption then, is kept by its id now.
    EXPECT_EQ(raw.one("SELECT level FROM results WHERE name = 'じろう'"), "level-1");
    // The old result has no problems; new ones keep theirs.
    EXPECT_EQ(raw.one("SELECT count(*) FROM problems"), "0");
    store().add({.Window = "Form4", .Problems = {{"11+1", "12", "12", learning::Verdict::Right}}});
    ASSERT_TRUE(store().flush(Settle));
    EXPECT_EQ(store().problems({}).size(), 1u);
}

TEST_F(Recording, AFileFromANewerProgramIsLeftAloneAndSaidSo) {
    {
        RawFile raw(file());
        ASSERT_TRUE(raw.exec("CREATE TABLE later (x)"));
        ASSERT_TRUE(raw.exec("PRAGMA user_version = 11"));
    }
    openRecord();
    store().add({.Window = "Form4"});
    EXPECT_FALSE(store().flush(Settle));
    EXPECT_NE(store().status(), "");
    RawFile raw(file());
    EXPECT_EQ(raw.one("PRAGMA user_version"), "11");
}

TEST_F(Recording, WithoutRecordingNothingIsWrittenAndTheSheetsGrade) {
    app.recorder().open(folder(), store::StartMode::DoNotRecord);
    auto& add = open<Form4>("Form4");
    add.Command1.click();
    answerAll(add);
    add.Command3.click();
    EXPECT_EQ(add.Label17.caption(), "90  てん ");
    EXPECT_TRUE(store().flush(Settle));
    EXPECT_FALSE(QFileInfo::exists(file()));
    EXPECT_NE(store().status().find("--no-record"), std::string::npos);
}

// A folder the program may not write: root writes anywhere, so for root the folder becomes a
// read-only file system of its own.
class ReadOnlyFolder : public RecordFixture {
protected:
    void SetUp() override {
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        if (QFileInfo(dir.path()).isWritable() ||
            QFile(dir.filePath("probe")).open(QIODevice::WriteOnly)) {
            QFile::remove(dir.filePath("probe"));
            mounted_ =
                QProcess::execute("mount", {"-t", "tmpfs", "-o", "ro", "tmpfs", dir.path()}) == 0;
            if (!mounted_) GTEST_SKIP() << "no way to make a folder read-only here";
        }
    }
    void TearDown() override {
        if (mounted_) QProcess::execute("umount", {dir.path()});
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool mounted_ = false;
};

TEST_F(ReadOnlyFolder, SheetsGradeAsBeforeAndTheStatusSaysWhy) {
    openRecord();
    auto& add = open<Form4>("Form4");
    for (int n = 0; n < 3; ++n) {
        add.Command1.click();
        answerAll(add);
        add.Command3.click();
        EXPECT_EQ(add.Label17.caption(), "90  てん ");
    }
    EXPECT_FALSE(store().flush(Settle));
    const std::string status = store().status();
    EXPECT_NE(status, "");
    EXPECT_EQ(status.find('\n'), std::string::npos) << status;
    EXPECT_EQ(store().committed(), 0);
}

TEST_F(Recording, ACorruptFileIsMovedAsideWithTheDateAndANewOneUsed) {
    QByteArray junk;
    for (int i = 0; i < 2000; ++i)
        junk += "this is no record at all ";
    {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(junk);
    }
    openRecord();
    auto& add = open<Form4>("Form4");
    add.Command1.click();
    answerAll(add);
    add.Command3.click();
    EXPECT_EQ(add.Label17.caption(), "90  てん ");
    ASSERT_TRUE(store().flush(Settle));

    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    const QStringList aside = QDir(dir.path()).entryList({"record-broken-" + today + "*.sqlite"});
    ASSERT_EQ(aside.size(), 1) << QDir(dir.path()).entryList().join(' ').toStdString();
    QFile kept(dir.filePath(aside.front()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), junk);
    EXPECT_EQ(store().count({}), 1);
    EXPECT_NE(store().status().find(aside.front().toStdString()), std::string::npos);
}

TEST_F(Recording, AFileHeldByAnotherCopyKeepsResultsUntilItIsFree) {
    store().setBusyTimeout(std::chrono::milliseconds(50));
    openRecord();
    store().add({.Window = "Form6", .Name = "はなこ"});
    ASSERT_TRUE(store().flush(Settle));
    RawFile other(file());
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
    ASSERT_TRUE(other.exec("INSERT INTO results (at, window, title, exercise, level, score, "
                           "full_score, seconds, name) VALUES ('2026-12-01 10:00:00', 'Form5', "
                           "'ひきざん', '', '', 60, 90, 100, 'じろう')"));

    auto& add = open<Form4>("Form4");
    add.Text11[2].setText("たろう");
    add.Command1.click();
    answerAll(add);
    add.Command3.click();
    EXPECT_EQ(add.Label17.caption(), "90  てん ");
    EXPECT_FALSE(store().flush(Settle));
    EXPECT_NE(store().status(), "");

    ASSERT_TRUE(other.exec("COMMIT"));
    ASSERT_TRUE(store().flush(Settle));
    EXPECT_EQ(store().status(), "");
    EXPECT_EQ(store().names(), (std::vector<std::string>{"じろう", "たろう", "はなこ"}));
}

// A file held for long: more results come than the queue keeps while one batch is being
// written. The oldest go, and the newest are all stored once the file is free, whether the
// writer had taken its batch before they came or not.
TEST_F(Recording, AQueueThatOverflowsWhileABatchIsWrittenKeepsItsNewest) {
    store().setBusyTimeout(std::chrono::seconds(20));
    openRecord();
    store().add({.Window = "Form6", .Name = "first"});
    ASSERT_TRUE(store().flush(Settle));
    RawFile other(file());
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
    store().addAt({.Window = "Form6", .Name = "held"}, "2026-12-01 09:00:00");
    // Time for the writer to take "held" and wait on the file; the check below holds either
    // way, only this order shows whether the queue forgets what it dropped meanwhile.
    QDeadlineTimer taken(300);
    while (!taken.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    constexpr int Newest = 10000; // what the queue keeps
    for (int i = 0; i < Newest; ++i)
        store().addAt({.Window = "Form6", .Name = "n" + std::to_string(i)}, "2026-12-01 10:00:00");
    ASSERT_TRUE(other.exec("COMMIT"));
    ASSERT_TRUE(store().flush(std::chrono::seconds(30)));
    EXPECT_EQ(other.one("SELECT count(DISTINCT name) FROM results WHERE name LIKE 'n%'"),
              QString::number(Newest));
}

// Lines a writer printed: how many results it had stored at each point.
long long lastCount(const QByteArray& out) {
    const QList<QByteArray> lines = out.trimmed().split('\n');
    return lines.isEmpty() || lines.back().isEmpty() ? 0 : lines.back().toLongLong();
}

TEST_F(Recording, AWriterKilledMidWriteLeavesASoundFileWithEveryStoredResult) {
    QProcess writer;
    writer.start(RECORD_WRITER, {dir.path(), "killed", "0"});
    ASSERT_TRUE(writer.waitForStarted(5000));
    QByteArray out;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (lastCount(out) < 300 && std::chrono::steady_clock::now() < until) {
        writer.waitForReadyRead(100);
        out += writer.readAllStandardOutput();
    }
    ::kill(pid_t(writer.processId()), SIGKILL);
    ASSERT_TRUE(writer.waitForFinished(5000));
    out += writer.readAllStandardOutput();
    const long long stored = lastCount(out);
    ASSERT_GE(stored, 300);

    RawFile raw(file());
    EXPECT_EQ(raw.one("PRAGMA integrity_check"), "ok");
    // Every result the writer was told is stored is there, in order, with nothing missing.
    EXPECT_GE(raw.one("SELECT count(*) FROM results").toLongLong(), stored);
    EXPECT_EQ(raw.one("SELECT count(DISTINCT exercise) FROM results WHERE CAST(exercise AS "
                      "INTEGER) < " +
                      QString::number(stored))
                  .toLongLong(),
              stored);
}

TEST_F(Recording, TwoCopiesWritingAtOnceLoseNothing) {
    constexpr int Each = 400;
    QProcess a, b;
    a.start(RECORD_WRITER, {dir.path(), "a", QString::number(Each)});
    b.start(RECORD_WRITER, {dir.path(), "b", QString::number(Each)});
    // Meanwhile this program records too.
    openRecord();
    for (int i = 0; i < Each; ++i)
        store().add({.Window = "Form4", .Title = "c", .Exercise = std::to_string(i)});
    ASSERT_TRUE(a.waitForFinished(60000));
    ASSERT_TRUE(b.waitForFinished(60000));
    EXPECT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
    EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();
    ASSERT_TRUE(store().flush(std::chrono::seconds(20)));

    RawFile raw(file());
    for (const char* tag : {"a", "b", "c"})
        EXPECT_EQ(raw.one(QString("SELECT count(DISTINCT exercise) FROM results WHERE title = '") +
                          tag + "'"),
                  QString::number(Each))
            << tag;
    EXPECT_EQ(raw.one("SELECT count(*) FROM results"), QString::number(3 * Each));
}

// A minimal reader of the CSV the record writes: fields split at commas outside quotes.
std::vector<std::vector<std::string>> readCsv(const QByteArray& bytes) {
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (quoted) {
            if (c == '"' && i + 1 < bytes.size() && bytes[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(std::exchange(field, {}));
        } else if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            rows.back().push_back(std::exchange(field, {}));
            rows.emplace_back();
            ++i;
        } else {
            field += c;
        }
    }
    if (rows.back().empty()) rows.pop_back();
    return rows;
}

// What a child gets wrong, read from the stored problems: sums per drill and key over a
// period, a key's last tries newest first, and erasing a child's results with their problems.
TEST_F(Recording, FactsSumEachProblemOverAPeriodAndTriesListTheNewest) {
    using learning::Verdict;
    openRecord();
    const QDate today = QDate::currentDate();
    const auto day = [&](int back) {
        return today.addDays(-back).toString("yyyy-MM-dd").toStdString() + " 10:00:00";
    };
    const auto sheet = [](std::string name, std::vector<learning::Problem> problems) {
        return learning::Result{
            .Window = "Form3", .Name = std::move(name), .Problems = std::move(problems)};
    };
    const learning::Problem right{"7×8", "56", "56", Verdict::Right};
    const learning::Problem wrong{"7×8", "54", "56", Verdict::Wrong};
    const learning::Problem empty{"7×8", "", "56", Verdict::Empty};
    const learning::Problem other{"6×7", "42", "42", Verdict::Right};
    store().addAt(sheet("はな", {wrong, other}), day(400));
    store().addAt(sheet("はな", {right, empty}), day(0));
    store().addAt(sheet("たろう", {wrong}), day(0));
    store().addAt({.Window = "Form2", .Name = "はな", .Problems = {wrong}}, day(0));
    ASSERT_TRUE(store().flush(Settle));

    const auto factsOf = [&](learning::Filter f, learning::Period p) {
        std::map<std::string, std::pair<int, int>> out;
        for (const learning::Fact& x : store().facts(f, p))
            out[x.Window + " " + x.Key] = {x.Tries, x.Missed};
        return out;
    };
    const learning::Filter hana{.Who = learning::Filter::Names::One, .Name = "はな"};
    using Sums = std::map<std::string, std::pair<int, int>>;
    // A box left blank is no try: no miss either.
    EXPECT_EQ(factsOf(hana, learning::Period::Everything),
              (Sums{{"Form2 7×8", {1, 1}}, {"Form3 6×7", {1, 0}}, {"Form3 7×8", {2, 1}}}));
    EXPECT_EQ(factsOf(hana, learning::Period::ThisWeek),
              (Sums{{"Form2 7×8", {1, 1}}, {"Form3 7×8", {1, 0}}}));
    EXPECT_EQ(factsOf({.Window = "Form3"}, learning::Period::ThisMonth),
              (Sums{{"Form3 7×8", {2, 1}}}));

    const std::vector<learning::Try> last =
        store().tries(hana, learning::Period::Everything, {"7×8"}, {"Form3"}, 10);
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[0].Of.Typed, "56"); // newest first
    EXPECT_EQ(last[1].Of.Typed, "54");
    EXPECT_EQ(last[1].When, day(400));
    EXPECT_EQ(store().tries({}, learning::Period::Everything, {"7×8"}, {}, 2).size(), 2u);

    EXPECT_EQ(store().erase(hana), 3);
    EXPECT_EQ(factsOf({}, learning::Period::Everything), (Sums{{"Form3 7×8", {1, 1}}}));
    EXPECT_EQ(store().problems({}).size(), 1u);
    EXPECT_EQ(store().problems({})[0].Name, "たろう");
}

TEST_F(Recording, TheCsvReadsBackAsStored) {
    openRecord();
    const learning::Result results[] = {
        {"Form4", "Hokta  ２年生 の たし算", "", "level-1", 84, 90, 131, "たろう"},
        {"Form2", "ずすう, \"しき\"", "div+add", "", 100, 100, 47, "は な\nこ"},
        {"Form6", "エレベーター", "sub", "level-3", 0, 100, 32767, ""},
    };
    const char* times[] = {"2026-11-30 16:02:11", "2026-12-01 08:00:00", "2026-12-02 19:45:59"};
    learning::Result withProblems = results[1];
    withProblems.Problems = {{"3×4", "12", "12", learning::Verdict::Right},
                             {"12÷3", "5, \"6\"", "4", learning::Verdict::Wrong}};
    for (size_t i = 0; i < std::size(results); ++i)
        store().addAt(i == 1 ? withProblems : results[i], times[i]);
    ASSERT_TRUE(store().flush(Settle));

    const std::string path =
        recordview::writeCsv(store(), {}, (dir.path() + "/documents").toStdString(), "きろく");
    ASSERT_NE(path, "");
    EXPECT_TRUE(QFileInfo(QString::fromStdString(path)).fileName().startsWith("きろく_"));
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const auto rows = readCsv(bytes.mid(3));
    ASSERT_EQ(rows.size(), 1 + std::size(results));
    std::string header;
    for (const std::string& column : rows[0])
        header += (header.empty() ? "" : ",") + column;
    EXPECT_EQ(header, recordview::CsvHeader);
    const std::vector<learning::Entry> stored = store().all({});
    for (size_t i = 0; i < stored.size(); ++i) {
        const learning::Result& r = stored[i].Of;
        EXPECT_EQ(rows[i + 1],
                  (std::vector<std::string>{
                      stored[i].When, std::string(windows::shortNameOf(r.Window)),
                      // A person reads the options' captions.
                      windows::captionOf(r.Window, windows::Choice::Exercise, r.Exercise),
                      windows::captionOf(r.Window, windows::Choice::Level, r.Level),
                      std::to_string(r.Score), std::to_string(r.FullScore),
                      std::to_string(r.Seconds), r.Name}));
        EXPECT_EQ(stored[i].When, times[i]);
    }
    // The problems beside it, a line each, after their result's date, drill and name.
    QString problemsPath = QString::fromStdString(path);
    problemsPath.replace("きろく_", "きろく_もんだい_");
    QFile p(problemsPath);
    ASSERT_TRUE(p.open(QIODevice::ReadOnly)) << problemsPath.toStdString();
    const auto problemRows = readCsv(p.readAll().mid(3));
    using Line = std::vector<std::string>;
    EXPECT_EQ(problemRows,
              (std::vector<Line>{
                  {"日付", "ドリル", "名前", "番号", "式", "答え", "正解", "結果"},
                  {times[1], "ずすう", "は な\nこ", "1", "3×4", "12", "12", "せいかい"},
                  {times[1], "ずすう", "は な\nこ", "2", "12÷3", "5, \"6\"", "4", "まちがい"}}));
}

} // namespace

namespace {

// The program opens its record a while after start-up. Closed before then, it leaves the file
// alone unless a sheet was graded meanwhile: that first result is stored on the way out.
TEST(RecordAtTheEnd, AProgramClosedEarlyWritesOnlyWhenASheetWasGraded) {
    for (const bool graded : {false, true}) {
        SCOPED_TRACE(graded ? "graded" : "not graded");
        QTemporaryDir dir;
        {
            store::Recorder store;
            store.open(dir.path().toStdString(), store::StartMode::Record,
                       std::chrono::seconds(60));
            if (graded) store.add({.Window = "Form4", .Title = "たしざん", .Score = 80});
        }
        const QString file = dir.filePath(store::FileName);
        ASSERT_EQ(QFileInfo::exists(file), graded);
        if (graded) {
            EXPECT_EQ(RawFile(file).one("SELECT score FROM results"), "80");
        }
    }
}

} // namespace
