// けす: a filter's results erased with their problems and their tries in the sums, all or
// nothing, and the children's memories made again from the answers left.
//
// Not its job: which results a parent chooses to erase (recordview), or the rule of the
// memory fold (sqlite_memory.h).
#include "platform/store/sql_rows.h"
#include "platform/store/sqlite/sqlite_memory.h"
#include "platform/store/sqlite/sqlite_query.h"
#include "platform/store/sqlite/sqlite_store.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace store::sqlite {

using sql::s;

long long SqliteStore::erase(const Filter& given) {
    const Filter f = withSameChild(given);
    QSqlDatabase db = reader();
    if (!db.isOpen()) return -1;
    const Where results = whereOf(f);
    const Where joined = whereOf(f, "at", "r.");
    const Where days = whereOf(f, "day");
    QSqlQuery query(db);
    // The results go with their problems and their tries in the sums, all or nothing: the
    // days of the period whole, and from the sums over all days what their tries added.
    bool ok = query.exec("BEGIN IMMEDIATE");
    ok = ok && run(query,
                   "UPDATE problem_totals SET tries = tries - d.n, missed = missed - d.m "
                   "FROM (SELECT r.name, r.window, p.key, count(*) AS n, "
                   "sum(p.verdict <> 0) AS m FROM problems p JOIN results r ON "
                   "r.id = p.result_id" +
                       (joined.Sql.isEmpty() ? QString(" WHERE") : joined.Sql + " AND") +
                       " r.blank = 0 GROUP BY 1, 2, 3) d WHERE problem_totals.name = d.name AND "
                       "problem_totals.window = d.window AND problem_totals.key = d.key",
                   joined.Values);
    ok = ok && query.exec("DELETE FROM problem_totals WHERE tries <= 0");
    ok = ok && run(query, "DELETE FROM problem_days" + days.Sql, days.Values);
    ok = ok &&
         run(query,
             "DELETE FROM problems WHERE result_id IN (SELECT id FROM results" + results.Sql + ")",
             results.Values);
    ok = ok && run(query, "DELETE FROM results" + results.Sql, results.Values);
    const long long erased = ok ? query.numRowsAffected() : -1;
    // What the children remember is what the answers left say.
    ok = ok && foldEveryChildAgain(db);
    if (ok && query.exec("COMMIT")) return erased;
    reports_.tellProblem("きろくを けせません: " + s(query.lastError().text()));
    query.exec("ROLLBACK");
    return -1;
}

} // namespace store::sqlite
