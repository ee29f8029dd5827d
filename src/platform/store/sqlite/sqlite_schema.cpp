#include "platform/store/sqlite/sqlite_schema.h"

#include "learning/evidence.h"
#include "platform/store/sql_rows.h"
#include "platform/store/sqlite/sqlite_memory.h"
#include "windows/windows.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace store::sqlite {

namespace {

using sql::q;
using sql::s;

// Options stored by their captions become their ids, in the results and the kept work.
bool captionsToIds(const QSqlDatabase& db) {
    for (const char* table : {"results", "assignments"}) {
        QSqlQuery kinds(db);
        if (!kinds.exec(QString("SELECT DISTINCT window, exercise, level FROM ") + table))
            return false;
        struct Change {
            QString Window, Exercise, Level, NewExercise, NewLevel;
        };
        std::vector<Change> changes;
        while (kinds.next()) {
            const std::string window = s(kinds.value(0).toString());
            const std::string exercise = s(kinds.value(1).toString());
            const std::string level = s(kinds.value(2).toString());
            const std::string e = windows::idOf(window, windows::Choice::Exercise, exercise);
            const std::string l = windows::idOf(window, windows::Choice::Level, level);
            if (e != exercise || l != level)
                changes.push_back({kinds.value(0).toString(), kinds.value(1).toString(),
                                   kinds.value(2).toString(), q(e), q(l)});
        }
        for (const Change& c : changes) {
            QSqlQuery update(db);
            update.prepare(QString("UPDATE ") + table +
                           " SET exercise = ?, level = ? WHERE window = ? AND exercise = ? AND "
                           "level = ?");
            for (const QString& v : {c.NewExercise, c.NewLevel, c.Window, c.Exercise, c.Level})
                update.addBindValue(v);
            if (!update.exec()) return false;
        }
    }
    return true;
}

// The per-day and all-time sums of tries and misses made again from the problems, and every
// child's memory folded again.
bool remakeSums(const QSqlDatabase& db) {
    const QString tried = q(learning::evidence::tryCondition("p."));
    QSqlQuery query(db);
    return query.exec("UPDATE results SET blank = CASE WHEN EXISTS (SELECT 1 FROM problems p "
                      "WHERE p.result_id = results.id AND " +
                      tried +
                      ") THEN 0 ELSE 1 END "
                      "WHERE EXISTS (SELECT 1 FROM problems WHERE result_id = results.id)") &&
           query.exec("DELETE FROM problem_days") && query.exec("DELETE FROM problem_totals") &&
           query.exec("INSERT INTO problem_days (name, window, key, day, tries, missed) "
                      "SELECT r.name, r.window, p.key, substr(r.at, 1, 10), count(*), "
                      "sum(p.verdict <> 0) FROM problems p JOIN results r ON r.id = p.result_id "
                      "WHERE " +
                      tried + " GROUP BY 1, 2, 3, 4") &&
           query.exec("INSERT INTO problem_totals (name, window, key, tries, missed) "
                      "SELECT name, window, key, sum(tries), sum(missed) FROM problem_days "
                      "GROUP BY 1, 2, 3") &&
           foldEveryChildAgain(db);
}

} // namespace

const std::vector<Step>& layoutSteps() {
    static const std::vector<Step> steps{
        {1,
         {"CREATE TABLE IF NOT EXISTS results ("
          " id INTEGER PRIMARY KEY,"
          " at TEXT NOT NULL,"
          " window TEXT NOT NULL,"
          " title TEXT NOT NULL,"
          " exercise TEXT NOT NULL,"
          " level TEXT NOT NULL,"
          " score INTEGER NOT NULL,"
          " full_score INTEGER NOT NULL,"
          " seconds INTEGER NOT NULL,"
          " name TEXT NOT NULL)"}},
        // Indexes for the record window: a child's results by drill and time, the latest ones.
        {2,
         {"CREATE INDEX IF NOT EXISTS results_by_name ON results(name, window, at)",
          "CREATE INDEX IF NOT EXISTS results_by_window ON results(window, at)",
          "CREATE INDEX IF NOT EXISTS results_by_time ON results(at)"}},
        // Every problem of a result, and each problem's tries and misses per child and drill,
        // summed by day and in all, kept as results are written, so that what a child gets
        // wrong reads from sums instead of every problem ever graded. Results stored before
        // keep their rows and have no problems.
        {3,
         {"CREATE TABLE IF NOT EXISTS problems ("
          " result_id INTEGER NOT NULL,"
          " position INTEGER NOT NULL,"
          " key TEXT NOT NULL,"
          " typed TEXT NOT NULL,"
          " answer TEXT NOT NULL,"
          " verdict INTEGER NOT NULL," // 0 right, 1 wrong, 2 empty
          " PRIMARY KEY (result_id, position)) WITHOUT ROWID",
          "CREATE INDEX IF NOT EXISTS problems_by_key ON problems(key, result_id)",
          "CREATE TABLE IF NOT EXISTS problem_days ("
          " name TEXT NOT NULL,"
          " window TEXT NOT NULL,"
          " key TEXT NOT NULL,"
          " day TEXT NOT NULL,"
          " tries INTEGER NOT NULL,"
          " missed INTEGER NOT NULL,"
          " PRIMARY KEY (name, window, day, key)) WITHOUT ROWID",
          "CREATE INDEX IF NOT EXISTS problem_days_by_day ON problem_days(day)",
          // The same sums over all days, for "everything" without a year of days to add.
          "CREATE TABLE IF NOT EXISTS problem_totals ("
          " name TEXT NOT NULL,"
          " window TEXT NOT NULL,"
          " key TEXT NOT NULL,"
          " tries INTEGER NOT NULL,"
          " missed INTEGER NOT NULL,"
          " PRIMARY KEY (name, window, key)) WITHOUT ROWID"}},
        // For the class server: an id made here for each result, so that a result sent twice
        // is stored once there; the computer account it was played under; whether the server
        // has it. Results stored before get ids of their own and are sent too.
        {4,
         {"ALTER TABLE results ADD COLUMN uid TEXT",
          "ALTER TABLE results ADD COLUMN account TEXT NOT NULL DEFAULT ''",
          "ALTER TABLE results ADD COLUMN sent INTEGER NOT NULL DEFAULT 0",
          // Random (version 4) UUIDs, as QUuid makes them for new results.
          "UPDATE results SET uid = lower(hex(randomblob(4)) || '-' || hex(randomblob(2)) ||"
          " '-4' || substr(hex(randomblob(2)), 2) || '-' ||"
          " substr('89ab', 1 + abs(random()) % 4, 1) || substr(hex(randomblob(2)), 2) || '-' ||"
          " hex(randomblob(6))) WHERE uid IS NULL",
          "CREATE UNIQUE INDEX IF NOT EXISTS results_by_uid ON results(uid)",
          "CREATE INDEX IF NOT EXISTS results_unsent ON results(id) WHERE sent = 0"}},
        // A set or series left before its end is kept, marked unfinished. A sheet graded with
        // nothing typed is kept as a result, but its problems are no tries of their facts:
        // the sums lose what such sheets stored before, and the tries read skip them.
        {5,
         {"ALTER TABLE results ADD COLUMN finished INTEGER NOT NULL DEFAULT 1",
          "ALTER TABLE results ADD COLUMN blank INTEGER NOT NULL DEFAULT 0",
          "UPDATE results SET blank = 1 WHERE id IN (SELECT result_id FROM problems GROUP BY"
          " result_id HAVING min(verdict) = 2)",
          "UPDATE problem_days SET tries = tries - d.n, missed = missed - d.n FROM"
          " (SELECT r.name, r.window, p.key, substr(r.at, 1, 10) AS day, count(*) AS n FROM "
          "problems p JOIN results r ON r.id = p.result_id"
          " WHERE r.blank = 1 GROUP BY 1, 2, 3, 4) d WHERE problem_days.name = d.name AND"
          " problem_days.window = d.window AND problem_days.key = d.key AND"
          " problem_days.day = d.day",
          "UPDATE problem_totals SET tries = tries - d.n, missed = missed - d.n FROM"
          " (SELECT r.name, r.window, p.key, count(*) AS n FROM problems p JOIN results r ON r.id "
          "= p.result_id WHERE r.blank = 1"
          " GROUP BY 1, 2, 3) d WHERE problem_totals.name = d.name AND"
          " problem_totals.window = d.window AND problem_totals.key = d.key",
          "DELETE FROM problem_days WHERE tries <= 0",
          "DELETE FROM problem_totals WHERE tries <= 0"}},
        // A child's last tries of a fact are read along the child's own rows: a child whose
        // sheets are a year old behind a sibling's ten thousand recent ones is found at once,
        // not by walking back through every sheet of the sibling's.
        {6,
         {"ALTER TABLE problems ADD COLUMN name TEXT",
          "UPDATE problems SET name = (SELECT r.name FROM results r WHERE r.id = result_id)",
          "CREATE INDEX IF NOT EXISTS problems_by_name_key ON problems(name, key, result_id)"}},
        // One child typed under two names ("はなこ", "ハナコ") put together by a parent: a name
        // and the child it reads as. The results keep the names they were typed with.
        {7,
         {"CREATE TABLE IF NOT EXISTS same_child ("
          " name TEXT PRIMARY KEY,"
          " child TEXT NOT NULL) WITHOUT ROWID"}},
        // How long each answer took, where the window timed it (ふくしゅう); and each child's
        // memory of each one-digit fact, folded from every answer to it (a sheet's too) and
        // kept as results are written, so that a session starts without reading them all.
        // It is made from the answers the file already holds at layout 11, which folds every
        // memory again by the rules of today.
        {8,
         {"ALTER TABLE problems ADD COLUMN ms INTEGER",
          "ALTER TABLE results ADD COLUMN fast_ms INTEGER NOT NULL DEFAULT 0",
          "CREATE TABLE IF NOT EXISTS memory ("
          " name TEXT NOT NULL,"
          " key TEXT NOT NULL,"
          " stability REAL NOT NULL,"
          " difficulty REAL NOT NULL,"
          " last_day REAL NOT NULL,"
          " answers INTEGER NOT NULL,"
          " lapses INTEGER NOT NULL,"
          " last_rating INTEGER NOT NULL,"
          " PRIMARY KEY (name, key)) WITHOUT ROWID"}},
        // The work the class's teacher set, as the class server last gave it, so the menu shows
        // it without the server.
        {9,
         {"CREATE TABLE IF NOT EXISTS assignments ("
          " id INTEGER PRIMARY KEY,"
          " window TEXT NOT NULL,"
          " exercise TEXT NOT NULL,"
          " level TEXT NOT NULL,"
          " times INTEGER NOT NULL,"
          " first_day TEXT NOT NULL,"
          " last_day TEXT NOT NULL)"}},
        // Options are kept by their ids, no longer by the captions a person may reword: the
        // results' and the work's captions become ids (windows/windows.h).
        {10, {}, captionsToIds},
        // What an answer is evidence of (learning/evidence.h): a box left blank on a sheet is
        // no try, and a fact asked again after its miss in a session is no evidence of memory.
        // The sums are made again from the problems by that rule, and every memory folded
        // again, now with how many days each fact was answered fast since its last miss, and
        // the day it was first answered.
        {11,
         {"ALTER TABLE memory ADD COLUMN fast_days INTEGER NOT NULL DEFAULT 0",
          "ALTER TABLE memory ADD COLUMN last_fast_day REAL NOT NULL DEFAULT -1",
          "ALTER TABLE memory ADD COLUMN slow INTEGER NOT NULL DEFAULT 0",
          "ALTER TABLE memory ADD COLUMN first_day REAL NOT NULL DEFAULT -1"},
         remakeSums},
    };
    return steps;
}

bool bringUpToDate(const QSqlDatabase& db, StoreReports& reports, int to) {
    QSqlQuery query(db);
    const auto version = [&]() -> int {
        return query.exec("PRAGMA user_version") && query.next() ? query.value(0).toInt() : -1;
    };
    const int found = version();
    if (found < 0) {
        reports.tellProblem("きろくの ファイルが よめません: " + s(query.lastError().text()));
        return false;
    }
    if (found > NewestLayout) {
        reports.tellProblem("きろくは あたらしい プログラムで つくられています");
        return false;
    }
    for (const Step& step : layoutSteps()) {
        if (step.To > to) break;
        if (version() >= step.To) continue;
        if (!query.exec("BEGIN IMMEDIATE")) {
            reports.tellProblem("きろくを じゅんび できません: " + s(query.lastError().text()));
            return false;
        }
        bool ok = true;
        if (version() < step.To) {
            for (const char* sql : step.Sql)
                ok = ok && query.exec(sql);
            if (ok && step.Then) ok = step.Then(db);
            ok = ok && query.exec("PRAGMA user_version = " + QString::number(step.To));
        }
        if (!ok || !query.exec("COMMIT")) {
            reports.tellProblem("きろくを じゅんび できません: " + s(query.lastError().text()));
            query.exec("ROLLBACK");
            return false;
        }
    }
    return true;
}

} // namespace store::sqlite
