// けす: a filter's results erased with their problems and their tries in the sums, all or
// nothing, and the memories of the children whose results went made again from the answers
// they have left. Other children's memories are not touched.
//
// Not its job: which results a parent chooses to erase (recordview), or the rule of the
// memory fold (sqlite_memory.h).
#include "learning/evidence.h"
#include "platform/store/sql_rows.h"
#include "platform/store/sqlite/sqlite_memory.h"
#include "platform/store/sqlite/sqlite_query.h"
#include "platform/store/sqlite/sqlite_store.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <vector>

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
    bool ok = query.exec("BEGIN IMMEDIATE");
    // The names whose results go: their memories alone are made again after.
    std::vector<QString> names;
    ok = ok && run(query, "SELECT DISTINCT name FROM results" + results.Sql, results.Values);
    while (ok && query.next())
        names.push_back(query.value(0).toString());
    // The results go with their problems and their tries in the sums, all or nothing: the
    // days of the period whole, and from the sums over all days what their tries added.
    ok = ok && run(query,
                   "UPDATE problem_totals SET tries = tries - d.n, missed = missed - d.m "
                   "FROM (SELECT r.name, r.window, p.key, count(*) AS n, "
                   "sum(p.verdict <> 0) AS m FROM problems p JOIN results r ON "
                   "r.id = p.result_id" +
                       (joined.Sql.isEmpty() ? QString(" WHERE") : joined.Sql + " AND") + " " +
                       sql::q(learning::evidence::tryCondition("p.")) +
                       " GROUP BY 1, 2, 3) d WHERE problem_totals.name = d.name AND "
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
    // What those children remember is what their answers left say. Every other child's
    // memory stays as it was folded, answer by answer, when the results were stored.
    ok = ok && foldAgain(db, names);
    if (ok && query.exec("COMMIT")) return erased;
    reports_.tellProblem("きろくを けせません: " + s(query.lastError().text()));
    query.exec("ROLLBACK");
    return -1;
}

} // namespace store::sqlite
