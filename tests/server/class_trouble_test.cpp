// The classroom under trouble, from a pupil's computer: a backlog sent with nothing a
// classmate can read in the server's list of running statements; the newest sheet first
// after a long absence; a record folder that cannot be written; a server with TLS reached
// through the service file as set up, refused with its reason when the certificate names
// another host, and no password anywhere after a service entry pasted in the wrong form.
#include "platform/classroom/class_server.h"
#include "platform/store/recorder.h"
#include "server/pg_cluster.h"
#include "server/pupil_program.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <mutex>
#include <sstream>
#include <string>
#include <unistd.h>

using servertest::PgCluster;
using servertest::sheet;

namespace {

constexpr auto Settle = std::chrono::seconds(30);

// Every message the program logs, kept for the test to read.
class Log {
public:
    Log() {
        std::lock_guard lock(mutex());
        lines().clear();
        previous_ =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
                std::lock_guard lock(mutex());
                lines() += text.toStdString() + "\n";
            });
    }
    ~Log() { qInstallMessageHandler(previous_); }
    std::string text() const {
        std::lock_guard lock(mutex());
        return lines();
    }

private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::string& lines() {
        static std::string l;
        return l;
    }
    QtMessageHandler previous_;
};

class ClassTrouble : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PgCluster::available()) GTEST_SKIP() << "PostgreSQL 15 is not installed";
    }
    std::string count(PgCluster& server, const char* table) {
        return server.sql(std::string("SELECT count(*) FROM sansu.") + table);
    }
    QTemporaryDir folder;
};

TEST_F(ClassTrouble, ABacklogShowsAClassmateNothingButTheStatementsShape) {
    PgCluster server;
    ASSERT_TRUE(server.ok());
    const std::string pupils = server.init("2年1組");
    constexpr int Sheets = 3000;
    {
        servertest::PupilProgram offline(folder.path().toStdString(), "");
        for (int i = 0; i < Sheets; ++i)
            offline.add(sheet(i % 100, "はなこ-ひみつ", 20));
        ASSERT_TRUE(offline.flush(Settle));
    }
    // A classmate's computer, logged in as the same role, watching what runs.
    QByteArray watch;
    for (int i = 0; i < 1500; ++i)
        watch += "SELECT query FROM pg_stat_activity WHERE pid <> pg_backend_pid() "
                 "AND state = 'active';\nSELECT FROM pg_sleep(0.004);\n";
    QFile script(folder.path() + "/watch.sql");
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(watch);
    script.close();
    QProcess classmate;
    classmate.start("psql",
                    {QString::fromStdString(pupils), "-X", "-q", "-At", "-f", script.fileName()});
    ASSERT_TRUE(classmate.waitForStarted());
    // Until psql has logged in: the only session of the pupils' role so far is the classmate's.
    const size_t at = pupils.find("user=") + 5;
    const std::string loggedIn = "SELECT count(*) > 0 FROM pg_stat_activity WHERE usename = '" +
                                 pupils.substr(at, pupils.find(' ', at) - at) + "'";
    QElapsedTimer login;
    login.start();
    while (server.sql(loggedIn) != "t" && login.elapsed() < 20000)
        QThread::msleep(20);
    ASSERT_EQ(server.sql(loggedIn), "t") << "the classmate's psql did not log in within 20 s: "
                                         << classmate.readAllStandardError().toStdString();
    servertest::PupilProgram pupil(folder.path().toStdString(), pupils);
    EXPECT_TRUE(pupil.syncFlush(Settle)) << pupil.classStatus();
    ASSERT_TRUE(classmate.waitForFinished(60000));
    const std::string seen = classmate.readAllStandardOutput().toStdString();
    EXPECT_NE(seen.find("INSERT INTO sansu."), std::string::npos)
        << "the watch saw nothing run: " << seen.substr(0, 2000)
        << classmate.readAllStandardError().toStdString();
    EXPECT_EQ(seen.find("ひみつ"), std::string::npos);
    EXPECT_EQ(seen.find(store::accountName() + "'"), std::string::npos);
    EXPECT_EQ(count(server, "results"), std::to_string(Sheets));
}

TEST_F(ClassTrouble, TheNewestSheetGoesFirstAfterALongAbsence) {
    PgCluster server;
    ASSERT_TRUE(server.ok());
    const std::string pupils = server.init("2年1組");
    {
        servertest::PupilProgram offline(folder.path().toStdString(), "");
        for (int i = 0; i < 2000; ++i)
            offline.add(sheet(50, "きのう", 0));
        offline.add(sheet(90, "いま", 0));
        ASSERT_TRUE(offline.flush(Settle));
    }
    servertest::PupilProgram pupil(folder.path().toStdString(), pupils);
    ASSERT_TRUE(pupil.syncFlush(Settle)) << pupil.classStatus();
    // Each batch is a transaction of its own: the first one received holds the newest sheet.
    EXPECT_EQ(server.sql("SELECT received = (SELECT min(received) FROM sansu.results) "
                         "FROM sansu.results WHERE name = 'いま'"),
              "t");
}

// A record the program may read but not write (as another user than the file's): every
// result goes once, and the line says why it does not send them again.
TEST_F(ClassTrouble, ARecordThatCannotBeWrittenSendsEachResultOnceAndSaysWhy) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to run the pupil's program as nobody";
    PgCluster server;
    ASSERT_TRUE(server.ok());
    const std::string pupils = server.init("2年1組");
    constexpr int Sheets = 250; // more than two batches
    const QString record = folder.path() + "/record";
    {
        servertest::PupilProgram offline(record.toStdString(), "");
        for (int i = 0; i < Sheets; ++i)
            offline.add(sheet(i % 100, "よみだけ", 2));
        ASSERT_TRUE(offline.flush(Settle));
    }
    // The folder open to all, the record's file read-only: the program can read the record
    // but not mark what it sent.
    QProcess::execute("chmod", {"-R", "a+rwX", folder.path()});
    QProcess::execute("chmod", {"a-w", record + "/" + store::FileName});
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        QProcess pupil;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("SANSU_CLASS_SERVER", QString::fromStdString(pupils));
        environment.insert("HOME", folder.path());
        pupil.setProcessEnvironment(environment);
        pupil.start("runuser", {"-u", "nobody", "--", RECORD_WRITER, record, "ro", "-1"});
        ASSERT_TRUE(pupil.waitForFinished(60000));
        const std::string said = pupil.readAllStandardOutput().toStdString();
        EXPECT_EQ(pupil.exitCode(), 0) << said << pupil.readAllStandardError().toStdString();
        EXPECT_NE(said.find("ぜんぶ とどいています"), std::string::npos) << said;
        EXPECT_NE(said.find("きろくの ファイルに かきこめません"), std::string::npos) << said;
        EXPECT_EQ(count(server, "results"), std::to_string(Sheets));
    }
    QProcess::execute("chmod", {"-R", "u+w", folder.path()});
}

// The server with TLS, reached as the set-up prints it: the service block and the password
// file. The computer's HOME is the test's folder, the record in it.
class ClassOverTls : public ClassTrouble {
protected:
    void SetUp() override {
        ClassTrouble::SetUp();
        if (IsSkipped()) return;
        server = std::make_unique<PgCluster>(QString(), true);
        ASSERT_TRUE(server->ok());
        const std::string options = "--host localhost --port " + std::to_string(server->port());
        std::string out;
        ASSERT_TRUE(PgCluster::run(
            SOURCE_DIR "/scripts/class-server",
            {"init", "--host", "localhost", "--port", QString::number(server->port()), "--sslmode",
             "verify-full", "--sslrootcert", QString::fromStdString(server->rootCertificate()),
             "--service", "sansu-2kumi", QString::fromStdString(server->owner()), "2年1組"},
            &out))
            << out;
        printed = out;
        pupils = out.substr(out.rfind('\n') + 1);
        secret = pupils.substr(pupils.find("password=") + 9, 24);
        home = folder.path() + "/home";
        QDir().mkpath(home);
        qputenv("HOME", home.toUtf8());
    }
    void TearDown() override {
        qunsetenv("PGSERVICEFILE");
        qunsetenv("PGPASSFILE");
        if (!oldHome.isEmpty()) qputenv("HOME", oldHome);
    }
    // The lines of the printed output between a line starting with `from` and the next
    // blank-free boundary: the service block is from "[" to the line before the .pgpass one.
    void write(const QString& name, const std::string& text) {
        QFile f(home + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(text));
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // Every file under HOME holding `text`.
    std::vector<std::string> holding(const std::string& text) {
        std::vector<std::string> found;
        QDirIterator it(home, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly) && f.readAll().contains(text.c_str()))
                found.push_back(f.fileName().toStdString());
        }
        return found;
    }

    std::unique_ptr<PgCluster> server;
    std::string printed, pupils, secret;
    QString home;
    QByteArray oldHome = qgetenv("HOME");
};

TEST_F(ClassOverTls, ThePrintedServiceBlockConnectsAndAnotherHostNameIsRefused) {
    // The block: from its "[name]" line to the line before the password file's.
    std::string block, pgpass;
    std::istringstream lines(printed);
    bool inBlock = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("[sansu-2kumi]", 0) == 0)
            inBlock = true;
        else if (inBlock && (line.empty() || line[0] == '#' || line.find('=') == std::string::npos))
            inBlock = false;
        if (inBlock) block += line + "\n";
        if (line.rfind("localhost:", 0) == 0) pgpass = line + "\n";
    }
    ASSERT_NE(block.find("sslmode=verify-full"), std::string::npos) << printed;
    ASSERT_FALSE(pgpass.empty()) << printed;
    write(".pg_service.conf", block);
    write(".pgpass", pgpass);
    qputenv("PGSERVICEFILE", (home + "/.pg_service.conf").toUtf8());
    qputenv("PGPASSFILE", (home + "/.pgpass").toUtf8());
    {
        servertest::PupilProgram pupil((home + "/record").toStdString(), "service=sansu-2kumi");
        pupil.add(sheet(80, "はなこ"));
        ASSERT_TRUE(pupil.flush(Settle));
        EXPECT_TRUE(pupil.syncFlush(Settle)) << pupil.classStatus();
        EXPECT_EQ(count(*server, "results"), "1");
    }
    // The certificate names localhost; the same server by its address is refused.
    Log log;
    servertest::PupilProgram byAddress((home + "/other").toStdString(),
                                       "service=sansu-2kumi host=127.0.0.1");
    byAddress.add(sheet(70, "はなこ"));
    ASSERT_TRUE(byAddress.flush(Settle));
    EXPECT_FALSE(byAddress.syncFlush(std::chrono::seconds(3)));
    EXPECT_NE(byAddress.classStatus().find("しょうめいしょが べつの なまえの ものです"),
              std::string::npos)
        << byAddress.classStatus();
    EXPECT_NE(log.text().find("does not match host name"), std::string::npos) << log.text();
}

TEST_F(ClassOverTls, AServiceEntryPastedInTheOldFormShowsAndLogsNoPassword) {
    // Everything on one line under the header: libpq takes the whole line for the host.
    write(".pg_service.conf", "[sansu-2kumi]\n" + pupils + "\n");
    qputenv("PGSERVICEFILE", (home + "/.pg_service.conf").toUtf8());
    Log log;
    std::string line;
    {
        servertest::PupilProgram pupil((home + "/record").toStdString(), "service=sansu-2kumi");
        pupil.add(sheet(60, "はなこ"));
        ASSERT_TRUE(pupil.flush(Settle));
        EXPECT_FALSE(pupil.syncFlush(std::chrono::seconds(3)));
        line = pupil.classStatus();
    }
    EXPECT_EQ(line.rfind("クラスのサーバー", 0), 0u) << line;
    EXPECT_EQ(line.find(secret), std::string::npos) << line;
    EXPECT_FALSE(log.text().empty());
    EXPECT_EQ(log.text().find(secret), std::string::npos) << log.text();
    // The service file itself holds it, as pasted; nothing the program wrote does.
    EXPECT_EQ(holding(secret),
              std::vector<std::string>{(home + "/.pg_service.conf").toStdString()});
}

} // namespace
