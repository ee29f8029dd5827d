// The class server at a school's scale, against a throw-away local PostgreSQL cluster:
//
//   class_bench [all]                    all of these, with their defaults
//   class_bench sync [SECONDS] [PUPILS]  PUPILS pupils' programs (40) each grading a sheet of
//        100 problems every 2 s for SECONDS (600): every result stored exactly once, and the
//        sync lag from the grading to the server's transaction, at the 50th and 99th percentile.
//   class_bench board                    a board's server (10,000 pupils in 250 classes,
//        1,000,000 results, 10,000,000 problems, made by bench/class_view_data.sql in about
//        12 minutes), and the teacher's class view over it (bench/class_view_bench).
//   class_bench work [PUPILS]            PUPILS pupils' programs (6), started 10 s apart so that
//        their minutes fall apart, asking for the class's かだい as they do in use: how long a
//        new assignment takes to be in each one's record, for the menu (which counts it
//        within a second).
// Prints rows of "| measure | result | goal | met |".
#include "platform/classroom/class_server.h"
#include "platform/store/recorder.h"
#include "server/pg_cluster.h"
#include "server/pupil_program.h"
#include "windows/windows.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using servertest::PgCluster;

namespace {

void row(const std::string& measure, const std::string& result, const std::string& goal, bool met) {
    std::printf("| %s | %s | %s | %s |\n", measure.c_str(), result.c_str(), goal.c_str(),
                met ? "yes" : "no");
    std::fflush(stdout);
}
std::string ms(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.0f ms", v);
    return b;
}

// A class's pupils' programs, each with its record in a folder of its own, started
// `apart` seconds one after the other.
struct Class {
    std::vector<std::unique_ptr<QTemporaryDir>> Folders;
    std::vector<std::unique_ptr<servertest::PupilProgram>> Programs;
    Class(const std::string& conninfo, int pupils, int apart = 0) {
        for (int p = 0; p < pupils; ++p) {
            if (p && apart) QThread::sleep(apart);
            Folders.push_back(std::make_unique<QTemporaryDir>());
            Programs.push_back(std::make_unique<servertest::PupilProgram>(
                Folders.back()->path().toStdString(), conninfo));
        }
    }
};

int sync(int seconds, int pupils) {
    PgCluster server;
    if (!server.ok()) return 1;
    Class room(server.init("2年1組"), pupils);
    auto& programs = room.Programs;
    // Each pupil grades every 2 s, the pupils spread over those 2 s.
    std::map<std::string, qint64> graded; // the sheet's name → when it was graded (ms, UTC)
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    const int sheets = seconds / 2;
    for (int n = 0; n < sheets; ++n)
        for (int p = 0; p < pupils; ++p) {
            const qint64 due = start + n * 2000 + p * 2000 / pupils;
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            if (due > now) QThread::msleep(due - now);
            learning::Result r{
                .Window = "Form7", .Title = "100ます計算", .Score = 80, .Seconds = 90};
            r.Name = "p" + std::to_string(p) + "#" + std::to_string(n);
            for (int k = 0; k < 100; ++k)
                r.Problems.push_back({std::to_string(k % 10) + "+" + std::to_string(k / 10), "1",
                                      "1",
                                      k % 5 ? learning::Verdict::Right : learning::Verdict::Wrong});
            graded[r.Name] = QDateTime::currentMSecsSinceEpoch();
            programs[p]->add(std::move(r));
        }
    bool settled = true;
    for (auto& program : programs)
        settled = program->syncFlush(std::chrono::seconds(60)) && settled;
    const std::string rows = server.sql(
        "SELECT name || ' ' || (extract(epoch FROM received) * 1000)::bigint FROM sansu.results");
    std::vector<double> lags;
    std::map<std::string, int> seen;
    for (const QString& line : QString::fromStdString(rows).split('\n', Qt::SkipEmptyParts)) {
        const auto parts = line.split(' ');
        const std::string name = parts[0].toStdString();
        if (++seen[name] == 1 && graded.count(name))
            lags.push_back(double(parts[1].toLongLong() - graded[name]));
    }
    const bool once = settled && seen.size() == graded.size() &&
                      std::all_of(seen.begin(), seen.end(), [](auto& s) { return s.second == 1; });
    const std::string problems = server.sql("SELECT count(*) FROM sansu.problems");
    std::sort(lags.begin(), lags.end());
    const auto at = [&](double q) {
        return lags.empty() ? 0.0 : lags[size_t(q * (lags.size() - 1))];
    };
    row(std::to_string(pupils) + " pupils × a sheet every 2 s for " + std::to_string(seconds) +
            " s: results stored",
        std::to_string(seen.size()) + " of " + std::to_string(graded.size()) + ", " + problems +
            " problems",
        "each exactly once", once && problems == std::to_string(graded.size() * 100));
    row("sync lag, grading → on the server, 50th percentile", ms(at(0.5)), "< 5000 ms",
        at(0.5) < 5000);
    row("sync lag, 99th percentile", ms(at(0.99)), "< 5000 ms", at(0.99) < 5000);
    row("sync lag, longest", ms(lags.empty() ? 0 : lags.back()), "—", true);
    return once ? 0 : 1;
}

int work(int pupils) {
    PgCluster server;
    if (!server.ok()) return 1;
    Class room(server.init("2年1組"), pupils, 10);
    auto& programs = room.Programs;
    QThread::sleep(7);
    server.sql("INSERT INTO sansu.assignments (class_id, drill, level, times, first_day, "
               "last_day) SELECT id, '" +
               std::string(windows::TimesTable) +
               "', 'ﾚﾍﾞﾙ１', 2, current_date, current_date "
               "FROM sansu.classes");
    QElapsedTimer since;
    since.start();
    std::vector<qint64> took(programs.size(), -1);
    while (since.elapsed() < 130000 && std::find(took.begin(), took.end(), -1) != took.end()) {
        for (size_t p = 0; p < programs.size(); ++p)
            if (took[p] < 0 && !programs[p]->record().assignments().empty())
                took[p] = since.elapsed();
        QThread::msleep(50);
    }
    const bool all = std::find(took.begin(), took.end(), -1) == took.end();
    const qint64 longest = *std::max_element(took.begin(), took.end());
    std::string each;
    for (qint64 t : took)
        each += (each.empty() ? "" : ", ") + (t < 0 ? std::string("never") : ms(double(t)));
    row("かだい: a new assignment in the records of " + std::to_string(pupils) +
            " pupils' programs asking every 60 s, started 10 s apart (then on the menu within "
            "1 s): each / longest",
        each + " / " + (all ? ms(double(longest)) : "never"), "< 64000 ms", all && longest < 64000);
    return all ? 0 : 1;
}

int board() {
    PgCluster server("-c shared_buffers=1GB -c work_mem=32MB -c maintenance_work_mem=512MB "
                     "-c max_wal_size=4GB -c synchronous_commit=off");
    if (!server.ok()) return 1;
    server.init("c1");
    const std::string teacher = server.addTeacher("c1", "bench");
    QElapsedTimer made;
    made.start();
    std::string out;
    if (!PgCluster::run("psql",
                        {QString::fromStdString(server.owner()), "-X", "-q", "-v",
                         "ON_ERROR_STOP=1", "-f", SOURCE_DIR "/bench/class_view_data.sql"},
                        &out)) {
        std::fprintf(stderr, "the board-size data could not be made\n");
        return 1;
    }
    row("board-size server made (bench/class_view_data.sql)",
        server.sql("SELECT (SELECT count(*) FROM sansu.results) || ' results, ' || (SELECT "
                   "count(*) FROM sansu.problems) || ' problems'") +
            " in " + ms(made.elapsed()),
        "—", true);
    // The teacher's view over it, measured by its own benchmark.
    QProcess view;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("SANSU_BENCH_CLASS_SERVER", QString::fromStdString(teacher));
    view.setProcessEnvironment(environment);
    view.start(CLASS_VIEW_BENCH, {});
    view.waitForFinished(-1);
    std::fputs(view.readAllStandardOutput().constData(), stdout);
    return view.exitCode();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!PgCluster::available()) {
        std::fprintf(stderr, "PostgreSQL 15 is not installed\n");
        return 0;
    }
    const std::string what = argc > 1 ? argv[1] : "all";
    if (what == "board") return board();
    if (what == "work") return work(argc > 2 ? std::max(1, std::atoi(argv[2])) : 6);
    const int synced =
        sync(argc > 2 ? std::atoi(argv[2]) : 600, argc > 3 ? std::atoi(argv[3]) : 40);
    return what == "sync" ? synced : work(6) | board() | synced;
}
