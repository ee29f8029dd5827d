// A pupil's computer and the class server: every stored result reaches the server once,
// whether the server is up, stopped in the middle of a batch and started again, refusing the
// password or out of reach; the sheets never wait; the record window's line says whether the
// server has every result and since when it has not; names are stored as the child typed them.
#include "platform/classroom/class_server.h"
#include "platform/store/recorder.h"
#include "server/pg_cluster.h"
#include "server/pupil_program.h"
#include "windows/windows.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <string>

using servertest::PgCluster;
using servertest::sheet;

namespace {

constexpr auto Settle = std::chrono::seconds(20);

class ClassSync : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PgCluster::available()) GTEST_SKIP() << "PostgreSQL 15 is not installed";
        server = std::make_unique<PgCluster>();
        ASSERT_TRUE(server->ok());
        pupils = server->init("2年1組");
        ASSERT_FALSE(pupils.empty());
    }
    // A pupil's program: the record in the test's folder, sending to `conninfo`.
    std::unique_ptr<servertest::PupilProgram> program(const std::string& conninfo) {
        return std::make_unique<servertest::PupilProgram>(folder.path().toStdString(), conninfo);
    }
    std::string count(const char* table) {
        return server->sql(std::string("SELECT count(*) FROM sansu.") + table);
    }

    // Today's work for the class, set on the server.
    void setWork(std::string_view window, const std::string& level) {
        server->sql("INSERT INTO sansu.assignments (class_id, drill, level, times, first_day, "
                    "last_day) SELECT id, '" +
                    std::string(window) + "', '" + level +
                    "', 2, current_date, current_date FROM sansu.classes");
    }
    // A pupil's program asking for the class's work every 100 ms (every minute in use).
    std::unique_ptr<servertest::PupilProgram> asking(const std::string& conninfo) {
        auto made = program(conninfo);
        made->sync().setWorkEvery(std::chrono::milliseconds(100));
        return made;
    }
    // The work kept in a program's record: "drill level" each.
    static std::string kept(servertest::PupilProgram& pupil) {
        std::string out;
        for (const learning::Assignment& a : pupil.record().assignments())
            out += (out.empty() ? "" : "; ") + a.Window + " " + a.Level;
        return out;
    }
    // Until the sync has asked for the class's work `times` times in all.
    static bool awaitWork(servertest::PupilProgram& pupil, long long times) {
        QElapsedTimer waited;
        waited.start();
        while (pupil.sync().state().WorkFetched < times && waited.elapsed() < 20000)
            QThread::msleep(10);
        return pupil.sync().state().WorkFetched >= times;
    }

    std::unique_ptr<PgCluster> server;
    std::string pupils;
    QTemporaryDir folder;
};

TEST_F(ClassSync, ResultsReachTheServerOnceWithTheirProblemsAccountAndTypedName) {
    const std::string tricky = "O'Brien\"); DROP TABLE sansu.results; -- 🐻‍❄️ はな";
    {
        auto pupil = program(pupils);
        pupil->add(sheet(90));
        pupil->add(sheet(30, tricky, 5));
        ASSERT_TRUE(pupil->syncFlush(Settle)) << pupil->classStatus();
        EXPECT_EQ(pupil->classStatus(), "クラスのサーバー（2年1組）に ぜんぶ とどいています");
        EXPECT_EQ(pupil->classRole(), classroom::ClassRole::Pupils);
        // Graded later: sent at once, by the news of the stored result.
        pupil->add(sheet(60));
        ASSERT_TRUE(pupil->syncFlush(Settle)) << pupil->classStatus();
    }
    EXPECT_EQ(count("results") + "|" + count("problems"), "3|11");
    EXPECT_EQ(server->sql("SELECT DISTINCT account FROM sansu.results"), store::accountName());
    EXPECT_EQ(server->sql("SELECT name FROM sansu.results WHERE score = 30"), tricky);
    EXPECT_EQ(server->sql("SELECT key || ' ' || typed || ' ' || answer || ' ' || verdict "
                          "FROM sansu.problems p JOIN sansu.results r ON r.id = p.result_id "
                          "WHERE score = 90 ORDER BY position"),
              "10+0 10 10 0\n11+1 99 12 1\n12+2 99 14 1");
    // The local time with its offset: the same moment on the server.
    EXPECT_EQ(server->sql("SELECT count(*) FROM sansu.results WHERE abs(extract(epoch FROM "
                          "received - at)) < 60"),
              "3");

    // The program started again sends nothing twice.
    auto again = program(pupils);
    again->add(sheet(100));
    ASSERT_TRUE(again->syncFlush(Settle));
    EXPECT_EQ(count("results") + "|" + count("problems"), "4|14");
}

// ふくしゅう's results are accepted as a drill of their own, each answer with its time; a
// sheet's answers arrive without one.
TEST_F(ClassSync, ASessionsAnswersReachTheServerWithTheirTimes) {
    auto pupil = program(pupils);
    pupil->add({.Window = "frmReview",
                .Title = "ふくしゅう",
                .Exercise = "九九",
                .Score = 1,
                .FullScore = 2,
                .Seconds = 9,
                .Name = "はなこ",
                .Problems = {{.Key = "7×8",
                              .Typed = "56",
                              .Answer = "56",
                              .Mark = learning::Verdict::Right,
                              .Ms = 1830},
                             {.Key = "6×7",
                              .Typed = "",
                              .Answer = "42",
                              .Mark = learning::Verdict::Empty,
                              .Ms = 10000}},
                .FastMs = 3000});
    pupil->add(sheet(90));
    ASSERT_TRUE(pupil->syncFlush(Settle)) << pupil->classStatus();
    EXPECT_EQ(server->sql("SELECT string_agg(key || ' ' || coalesce(ms::text, '-'), ',' ORDER BY "
                          "r.drill, position) FROM sansu.problems p JOIN sansu.results r ON "
                          "r.id = p.result_id"),
              "10+0 -,11+1 -,12+2 -,7×8 1830,6×7 10000");
}

// The server keeps what the record keeps: a set left before its end arrives marked
// unfinished, and a sheet graded with nothing typed arrives without problems, so it is no try
// of any fact there either.
TEST_F(ClassSync, AnUnfinishedSetArrivesMarkedAndABlankSheetWithoutTries) {
    auto pupil = program(pupils);
    learning::Result unfinished = sheet(20);
    unfinished.Finished = false;
    learning::Result blank = sheet(0);
    for (learning::Problem& p : blank.Problems) {
        p.Typed.clear();
        p.Mark = learning::Verdict::Empty;
    }
    pupil->add(unfinished);
    pupil->add(blank);
    ASSERT_TRUE(pupil->syncFlush(Settle)) << pupil->classStatus();
    EXPECT_EQ(server->sql("SELECT string_agg(score || ' ' || finished, ',' ORDER BY score) "
                          "FROM sansu.results"),
              "0 true,20 false");
    EXPECT_EQ(count("problems"), "3"); // the unfinished set's, not the blank sheet's
}

TEST_F(ClassSync, AServerStoppedInTheMiddleOfABatchGetsEveryResultOnceWhenItIsBack) {
    constexpr int Sheets = 600, Problems = 100;
    auto pupil = program(pupils);
    // Written to the record first, then sent in batches: the server stops while they go.
    for (int i = 0; i < Sheets; ++i)
        pupil->add(sheet(i % 101, "たろう", Problems));
    ASSERT_TRUE(pupil->flush(Settle));
    QElapsedTimer waited;
    waited.start();
    std::string before = "0";
    while (before == "0" && waited.elapsed() < 20000)
        before = count("results");
    server->stop();
    EXPECT_LT(std::stoi(before), Sheets) << "the server was stopped after the last batch";
    const std::string partly = count("results"); // the server is down: nothing read
    EXPECT_TRUE(partly.empty()) << partly;

    // While it is away: sheets are stored at once, and the line says what is missing.
    QElapsedTimer add;
    add.start();
    pupil->add(sheet(77, "たろう", Problems));
    EXPECT_LT(add.elapsed(), 50);
    ASSERT_TRUE(pupil->flush(Settle));
    // Until the sync has tried the stopped server and says why it failed.
    QElapsedTimer tried;
    tried.start();
    while (pupil->sync().state().Problem.empty() && tried.elapsed() < 20000)
        QThread::msleep(10);
    ASSERT_FALSE(pupil->sync().state().Problem.empty())
        << "no failed try at the stopped server within 20 s: " << pupil->classStatus();
    const std::string line = pupil->classStatus();
    EXPECT_EQ(line.rfind("クラスのサーバーに ", 0), 0u) << line;
    EXPECT_NE(line.find("この けっかが まだ とどいていません（"), std::string::npos) << line;

    ASSERT_TRUE(server->start());
    QElapsedTimer back;
    back.start();
    ASSERT_TRUE(pupil->syncFlush(std::chrono::seconds(60))) << pupil->classStatus();
    EXPECT_LT(back.elapsed(), 60000);
    EXPECT_EQ(count("results"), std::to_string(Sheets + 1));
    EXPECT_EQ(count("problems"), std::to_string((Sheets + 1) * Problems));
    EXPECT_EQ(server->sql("SELECT count(*) FROM (SELECT result_id FROM sansu.problems GROUP BY "
                          "result_id HAVING count(*) <> 100) wrong"),
              "0");
}

// Every way libpq is told where to go: key=value pairs, a URI, a service name; the password
// from the CONNINFO or from libpq's password file.
TEST_F(ClassSync, EveryFormOfConninfoReachesTheServer) {
    const auto field = [&](const std::string& key) {
        const size_t at = pupils.find(key + "=") + key.size() + 1;
        return pupils.substr(at, pupils.find(' ', at) - at);
    };
    const std::string host = field("host"), port = field("port"), user = field("user");
    const QString passfile = folder.filePath("pgpass"), services = folder.filePath("services");
    QFile pass(passfile), service(services);
    ASSERT_TRUE(pass.open(QIODevice::WriteOnly) && service.open(QIODevice::WriteOnly));
    pass.write(QString::fromStdString("*:*:*:" + user + ":" + field("password") + "\n").toUtf8());
    pass.close();
    pass.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    service.write(QString::fromStdString("[sansu-2kumi]\nhost=" + host + "\nport=" + port +
                                         "\ndbname=postgres\nuser=" + user + "\n")
                      .toUtf8());
    service.close();
    qputenv("PGPASSFILE", passfile.toUtf8());
    qputenv("PGSERVICEFILE", services.toUtf8());
    const std::string forms[] = {
        pupils,
        "postgresql://" + user + "@/postgres?host=" + host + "&port=" + port,
        "service=sansu-2kumi",
        "service=sansu-2kumi application_name='２年生 さんすう'",
    };
    int sent = 0;
    for (const std::string& conninfo : forms) {
        SCOPED_TRACE(conninfo);
        auto pupil = program(conninfo);
        pupil->add(sheet(70));
        EXPECT_TRUE(pupil->syncFlush(Settle)) << pupil->classStatus();
        EXPECT_EQ(count("results"), std::to_string(++sent));
    }
    qunsetenv("PGPASSFILE");
    qunsetenv("PGSERVICEFILE");
}

// A CONNINFO that cannot reach the class: the sheets and the record go on, the line says why
// without the password, and everything is sent once the CONNINFO is put right.
TEST_F(ClassSync, AWrongPasswordOrAnUnreachableServerLosesNothing) {
    const std::string where = pupils.substr(0, pupils.find(" password="));
    const struct {
        const char* what;
        std::string conninfo;
        const char* says;
    } cases[] = {
        {"wrong password", where + " password=NotTheSecret123", "パスワードが ちがいます"},
        {"no server there",
         "host=" + folder.path().toStdString() + " port=1 user=nobody " +
             "password=NotTheSecret123",
         "つながりません"},
        {"unreadable", "host=/tmp password=NotTheSecret123 nonsense", "よめません"},
    };
    int sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            auto pupil = program(c.conninfo);
            QElapsedTimer add;
            add.start();
            pupil->add(sheet(50));
            EXPECT_LT(add.elapsed(), 50);
            ASSERT_TRUE(pupil->flush(Settle));
            EXPECT_FALSE(pupil->syncFlush(std::chrono::seconds(3)));
            const std::string line = pupil->classStatus();
            EXPECT_EQ(line.rfind("クラスのサーバー", 0), 0u) << line;
            EXPECT_NE(line.find(c.says), std::string::npos) << line;
            EXPECT_EQ(line.find("NotTheSecret123"), std::string::npos) << line;
            // The program ends at once, though the server never answered.
            QElapsedTimer end;
            end.start();
            EXPECT_TRUE(pupil->stopSync(std::chrono::seconds(8)));
            EXPECT_LT(end.elapsed(), 8000);
        }
        ++sent;
        EXPECT_EQ(count("results"), "0");
    }
    auto rightAgain = program(pupils);
    ASSERT_TRUE(rightAgain->syncFlush(Settle)) << rightAgain->classStatus();
    EXPECT_EQ(count("results"), std::to_string(sent));
}

// A computer keeps its one connection for its results and for asking for the class's work
// every so often: opening one for each costs the server far more than the ask.
TEST_F(ClassSync, AComputerKeepsOneConnectionForItsResultsAndItsWork) {
    const size_t at = pupils.find("user=") + 5;
    const std::string role = pupils.substr(at, pupils.find(' ', at) - at);
    const std::string backends =
        "SELECT count(*), min(backend_start) FROM pg_stat_activity WHERE usename = '" + role + "'";
    auto pupil = asking(pupils);
    pupil->add(sheet(90));
    ASSERT_TRUE(pupil->syncFlush(Settle)) << pupil->classStatus();
    const std::string first = server->sql(backends);
    EXPECT_EQ(first.substr(0, 2), "1|") << first;
    ASSERT_TRUE(awaitWork(*pupil, pupil->sync().state().WorkFetched + 5));
    pupil->add(sheet(60));
    ASSERT_TRUE(pupil->syncFlush(Settle)) << pupil->classStatus();
    EXPECT_EQ(server->sql(backends), first);
    EXPECT_EQ(count("results"), "2");
}

// A board's computers reach the server through PgBouncer (scripts/class-server init --pooler:
// transaction pooling, TLS to the computers): results arrive once and the class's work is
// asked for again and again and kept in the record, though the server's connection under
// each statement may be another.
TEST_F(ClassSync, ThroughPgBouncerResultsArriveAndTheWorkIsAskedForAndKept) {
    if (QStandardPaths::findExecutable("pgbouncer").isEmpty())
        GTEST_SKIP() << "PgBouncer is not installed (scripts/setup test installs it)";
    server = std::make_unique<PgCluster>(QString(), true);
    ASSERT_TRUE(server->ok());
    const QString pool = server->folder() + "/pooler";
    ASSERT_TRUE(QDir().mkpath(pool));
    QFile::setPermissions(pool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadOther | QFile::ExeOther);
    const QString poolerPort = QString::number(server->port() + 1);
    const std::string viaPooler = server->init(
        "2年1組",
        {"--host", "localhost", "--port", QString::number(server->port()), "--sslmode",
         "verify-full", "--sslrootcert", QString::fromStdString(server->rootCertificate()),
         "--pooler", pool, "--pooler-port", poolerPort, "--pooler-cert",
         server->folder() + "/server.crt", "--pooler-key", server->folder() + "/server.key"});
    ASSERT_NE(viaPooler.find(" port=" + poolerPort.toStdString() + " "), std::string::npos)
        << viaPooler;
    ASSERT_TRUE(server->pooler(pool));
    // Set as a teacher's program of an earlier version did, by the option's caption.
    setWork(windows::TimesTable, "ﾚﾍﾞﾙ１");

    auto pupil = asking(viaPooler);
    pupil->add(sheet(90));
    pupil->add(sheet(30, "はな", 5));
    ASSERT_TRUE(pupil->syncFlush(Settle)) << pupil->classStatus();
    EXPECT_EQ(pupil->classStatus(), "クラスのサーバー（2年1組）に ぜんぶ とどいています");
    ASSERT_TRUE(awaitWork(*pupil, pupil->sync().state().WorkFetched + 5));
    pupil->add(sheet(60));
    ASSERT_TRUE(pupil->syncFlush(Settle)) << pupil->classStatus();
    EXPECT_EQ(count("results") + "|" + count("problems"), "3|11");
    EXPECT_EQ(kept(*pupil), std::string(windows::TimesTable) + " level-1"); // kept by its id
}

// A server not brought up to versions of the work: the computer gets the whole list each time.
TEST_F(ClassSync, AServerWithoutVersionsOfTheWorkStillGivesIt) {
    QFile before(SOURCE_DIR "/server/006_assignments.sql");
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    server->sql(before.readAll().toStdString()); // the work's functions as they were
    server->sql("DROP FUNCTION sansu.my_work(text, bigint)");
    setWork(windows::Addition, "");
    auto pupil = asking(pupils);
    ASSERT_TRUE(awaitWork(*pupil, 3)) << pupil->classStatus();
    EXPECT_EQ(kept(*pupil), std::string(windows::Addition) + " ");
}

TEST_F(ClassSync, ATeachersComputerSendsNothingAndSaysItTeaches) {
    const std::string teacher = server->addTeacher("2年1組", "やまだ");
    auto program = this->program(teacher);
    program->add(sheet(80));
    ASSERT_TRUE(program->flush(Settle));
    QElapsedTimer waited;
    waited.start();
    while (program->classRole() == classroom::ClassRole::Unknown && waited.elapsed() < 20000)
        QThread::msleep(10);
    EXPECT_EQ(program->classRole(), classroom::ClassRole::Teacher);
    EXPECT_EQ(program->classStatus(),
              "クラスのサーバー（2年1組）に せんせいとして つながっています");
    EXPECT_EQ(count("results"), "0");
}

} // namespace
