// The class server at a school's scale, against a throw-away local PostgreSQL cluster:
//
//   class_bench [both]                   both of these, with their defaults
//   class_bench sync [SECONDS] [PUPILS]  PUPILS pupils' programs (40) each grading a sheet of
//        100 problems every 2 s for SECONDS (600): every result stored exactly once, and the
//        sync lag from the grading to the server's transaction, at the 50th and 99th percentile.
//   class_bench board                    a board's server (10,000 pupils in 250 classes,
//        500,000 results, 10,000,000 problems): a teacher's class view opened over it, each read
//        timed; the server's plans of those reads (auto_explain) are written to PLANS (env
//        SANSU_PLANS, default class_view_plans.txt).
// Prints rows of "| measure | result | goal | met |".
#include "platform/record/class_server.h"
#include "platform/record/recorder.h"
#include "server/pg_cluster.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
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

void row(const std::string& measure, const std::string& result, const std::string& goal,
         bool met) {
    std::printf("| %s | %s | %s | %s |\n", measure.c_str(), result.c_str(), goal.c_str(),
                met ? "yes" : "no");
    std::fflush(stdout);
}
std::string ms(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.0f ms", v);
    return b;
}

int sync(int seconds, int pupils) {
    PgCluster server;
    if (!server.ok()) return 1;
    const std::string conninfo = server.init("2年1組");
    std::vector<std::unique_ptr<QTemporaryDir>> folders;
    std::vector<std::unique_ptr<record::Recorder>> programs;
    for (int p = 0; p < pupils; ++p) {
        folders.push_back(std::make_unique<QTemporaryDir>());
        programs.push_back(std::make_unique<record::Recorder>());
        programs.back()->connectClass(conninfo);
        programs.back()->open(folders.back()->path().toStdString());
    }
    // Each pupil grades every 2 s, the pupils spread over those 2 s.
    std::map<std::string, qint64> graded; // the sheet's name → when it was graded (ms, UTC)
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    const int sheets = seconds / 2;
    for (int n = 0; n < sheets; ++n)
        for (int p = 0; p < pupils; ++p) {
            const qint64 due = start + n * 2000 + p * 2000 / pupils;
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            if (due > now) QThread::msleep(due - now);
            record::Result r{.Window = "Form7", .Title = "100ます計算", .Score = 80, .Seconds = 90};
            r.Name = "p" + std::to_string(p) + "#" + std::to_string(n);
            for (int k = 0; k < 100; ++k)
                r.Problems.push_back({std::to_string(k % 10) + "+" + std::to_string(k / 10), "1",
                                      "1", k % 5 ? record::Verdict::Right : record::Verdict::Wrong});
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
    const auto at = [&](double q) { return lags.empty() ? 0.0 : lags[size_t(q * (lags.size() - 1))]; };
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

int board() {
    PgCluster server("-c shared_buffers=1GB -c work_mem=32MB -c maintenance_work_mem=512MB "
                     "-c max_wal_size=4GB -c synchronous_commit=off");
    if (!server.ok()) return 1;
    server.init("2年1組");
    const std::string teacher = server.addTeacher("2年1組", "やまだ");
    QElapsedTimer made;
    made.start();
    // 250 classes of 40 pupils, 50 sheets each over the last 15 days, 20 problems a sheet.
    server.sql("INSERT INTO sansu.classes (name, pupils_role) SELECT 'board' || g, "
               "'board_pupils_' || g FROM generate_series(2, 250) g");
    server.sql("INSERT INTO sansu.results (id, class_id, account, name, at, drill, title, "
               "exercise, level, score, full_score, seconds) SELECT gen_random_uuid(), c.id, "
               "'pupil' || lpad(p::text, 2, '0'), 'なまえ' || p, now() - r * interval '7 hours' "
               "- random() * interval '1 hour', 'Form' || (3 + r % 9), 'ドリル', '', '', "
               "(random() * 100)::int, 100, 60 FROM sansu.classes c, generate_series(1, 40) p, "
               "generate_series(1, 50) r");
    server.sql("INSERT INTO sansu.problems SELECT r.id, k, r.class_id, (1 + k % 9) || '×' || "
               "(1 + (k * 7 + r.score) % 9), '1', '1', (random() < 0.2)::int FROM "
               "sansu.results r, generate_series(0, 19) k");
    server.sql("VACUUM ANALYZE");
    const std::string sizes = server.sql("SELECT (SELECT count(*) FROM sansu.results) || ' results, ' || "
                                         "(SELECT count(*) FROM sansu.problems) || ' problems, ' || "
                                         "pg_size_pretty(pg_database_size(current_database()))");
    row("board-size server made", sizes + " in " + ms(made.elapsed()), "—", true);
    // Every statement's plan, with its real times, into the server's log.
    server.sql("ALTER SYSTEM SET session_preload_libraries = 'auto_explain'");
    server.sql("ALTER SYSTEM SET auto_explain.log_min_duration = 0");
    server.sql("ALTER SYSTEM SET auto_explain.log_analyze = on");
    server.sql("SELECT pg_reload_conf()");

    record::Recorder program;
    program.connectClass(teacher);
    QElapsedTimer opened;
    opened.start();
    record::ClassReader* reader = program.classReader();
    if (!reader || reader->role() != record::ClassRole::Teacher) {
        row("class view over the board", "no teacher's reader", "< 500 ms", false);
        return 1;
    }
    const double connected = opened.nsecsElapsed() / 1e6;
    const auto timed = [](auto call) {
        QElapsedTimer t;
        t.start();
        call();
        return t.nsecsElapsed() / 1e6;
    };
    const record::Filter everyone;
    double boardMs = 0, weekMs = 0, allMs = 0, latestMs = 0, namesMs = 0;
    size_t rows = 0;
    for (int round = 0; round < 3; ++round) { // the first cold, the others warm
        boardMs = timed([&] { rows = reader->board().Rows.size(); });
        namesMs = timed([&] { reader->names(); reader->drills(); });
        weekMs = timed([&] { reader->facts(everyone, record::Period::ThisWeek); });
        allMs = timed([&] { reader->facts(everyone, record::Period::Everything); });
        latestMs = timed([&] { reader->latest(everyone, 100); });
        if (round == 0)
            row("class view opened (connect, table, にがて of the week), first time",
                ms(connected + boardMs + namesMs + weekMs), "< 500 ms",
                connected + boardMs + namesMs + weekMs < 500);
    }
    row("class view: connect", ms(connected), "—", true);
    row("class view: pupils × drills table (" + std::to_string(rows) + " pupils)", ms(boardMs),
        "< 500 ms", boardMs < 500);
    row("class view: names and drills", ms(namesMs), "—", true);
    row("class view: にがて this week / everything", ms(weekMs) + " / " + ms(allMs), "< 500 ms",
        weekMs < 500 && allMs < 500);
    row("class view: latest 100 results", ms(latestMs), "—", true);

    // The plans, from the server's log.
    QFile log(server.folder() + "/server.log");
    const QString to = qEnvironmentVariable("SANSU_PLANS", "class_view_plans.txt");
    QFile plans(to);
    if (log.open(QIODevice::ReadOnly) && plans.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const QString text = QString::fromUtf8(log.readAll());
        const int from = text.indexOf("duration:", text.lastIndexOf("pg_reload_conf"));
        QString kept = text.mid(std::max(0, from));
        kept.replace(QRegularExpression("^\\S+ \\S+ \\S+ \\[\\d+\\] ", QRegularExpression::MultilineOption), "");
        plans.write(kept.toUtf8());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!PgCluster::available()) {
        std::fprintf(stderr, "PostgreSQL 15 is not installed\n");
        return 0;
    }
    const std::string what = argc > 1 ? argv[1] : "both";
    if (what == "board") return board();
    const int synced = sync(argc > 2 ? std::atoi(argv[2]) : 600, argc > 3 ? std::atoi(argv[3]) : 40);
    return what == "both" ? board() | synced : synced;
}
