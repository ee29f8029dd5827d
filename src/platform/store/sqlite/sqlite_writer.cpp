// Writing a batch of graded results, all or nothing: each result's row, its problems, each
// problem's try in the child's per-day and all-time sums, and each child's memory of the
// facts answered, folded in the same transaction.
//
// Not its job: opening the file (sqlite_store.cpp), the rule of the memory fold
// (learning/evidence.h), or the queue the batch comes from (store::Recorder).
#include "learning/evidence.h"
#include "platform/store/sql_rows.h"
#include "platform/store/sqlite/sqlite_memory.h"
#include "platform/store/sqlite/sqlite_store.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <algorithm>

namespace store::sqlite {

namespace evidence = learning::evidence;

using sql::q;
using sql::s;

bool SqliteStore::write(const std::vector<Pending>& batch) {
    QSqlQuery query(writer_);
    if (!query.exec("BEGIN IMMEDIATE")) {
        reports_.tellProblem("きろくを かきこめません: " + s(query.lastError().text()));
        return false;
    }
    bool ok = query.prepare("INSERT INTO results (at, window, title, exercise, level, score, "
                            "full_score, seconds, name, uid, account, finished, blank, fast_ms) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QString account = q(place_.Account);
    QSqlQuery problem(writer_), day(writer_), total(writer_);
    ok = ok && problem.prepare("INSERT INTO problems (result_id, position, key, typed, answer, "
                               "verdict, name, ms) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    // Each child's memory of the facts answered, brought up to date in the same transaction.
    MemoryFold memory(writer_);
    ok = ok && memory.ready();
    ok = ok && day.prepare("INSERT INTO problem_days (name, window, key, day, tries, missed) "
                           "VALUES (?, ?, ?, ?, 1, ?) ON CONFLICT (name, window, day, key) DO "
                           "UPDATE SET tries = tries + 1, missed = missed + excluded.missed");
    ok = ok && total.prepare("INSERT INTO problem_totals (name, window, key, tries, missed) "
                             "VALUES (?, ?, ?, 1, ?) ON CONFLICT (name, window, key) DO UPDATE "
                             "SET tries = tries + 1, missed = missed + excluded.missed");
    for (const Pending& p : batch) {
        if (!ok) break;
        query.addBindValue(q(p.When));
        query.addBindValue(q(p.R.Window));
        query.addBindValue(q(p.R.Title));
        query.addBindValue(q(p.R.Exercise));
        query.addBindValue(q(p.R.Level));
        query.addBindValue(p.R.Score);
        query.addBindValue(p.R.FullScore);
        query.addBindValue(p.R.Seconds);
        const QString name = q(p.R.Name).trimmed();
        query.addBindValue(name);
        query.addBindValue(QUuid::createUuid().toString(QUuid::WithoutBraces));
        query.addBindValue(account);
        query.addBindValue(p.R.Finished ? 1 : 0);
        // Nothing typed at all: a result, but no try of any of its facts.
        const bool blank = !p.R.Problems.empty() &&
                           std::none_of(p.R.Problems.begin(), p.R.Problems.end(),
                                        [](const Problem& pr) { return evidence::isTry(pr); });
        const std::vector<bool> reasks = evidence::reasksOf(p.R.Problems);
        query.addBindValue(blank ? 1 : 0);
        query.addBindValue(p.R.FastMs);
        ok = query.exec();
        const QVariant id = query.lastInsertId();
        const QString when = q(p.When).left(10);
        int position = 0;
        for (const Problem& pr : p.R.Problems) {
            if (!ok) break;
            problem.addBindValue(id);
            problem.addBindValue(position++);
            problem.addBindValue(q(pr.Key));
            problem.addBindValue(q(pr.Typed));
            problem.addBindValue(q(pr.Answer));
            problem.addBindValue(int(pr.Mark));
            problem.addBindValue(name);
            problem.addBindValue(pr.Ms >= 0 ? QVariant(pr.Ms) : QVariant());
            ok = problem.exec();
            // A box left blank is no try: no miss in the sums, nothing remembered.
            if (!evidence::isTry(pr)) continue;
            ok = ok && memory.answer(name, pr, reasks[size_t(position - 1)], p.When, p.R.FastMs);
            day.addBindValue(name);
            day.addBindValue(q(p.R.Window));
            day.addBindValue(q(pr.Key));
            day.addBindValue(when);
            day.addBindValue(pr.Mark == Verdict::Right ? 0 : 1);
            ok = ok && day.exec();
            total.addBindValue(name);
            total.addBindValue(q(p.R.Window));
            total.addBindValue(q(pr.Key));
            total.addBindValue(pr.Mark == Verdict::Right ? 0 : 1);
            ok = ok && total.exec();
        }
    }
    ok = ok && memory.save();
    QSqlQuery end(writer_);
    if (ok && end.exec("COMMIT")) return true;
    const QSqlError failed = ok                              ? end.lastError()
                             : query.lastError().isValid()   ? query.lastError()
                             : problem.lastError().isValid() ? problem.lastError()
                             : day.lastError().isValid()     ? day.lastError()
                                                             : total.lastError();
    reports_.tellProblem("きろくを かきこめません: " + s(failed.text()));
    end.exec("ROLLBACK");
    return false;
}

} // namespace store::sqlite
