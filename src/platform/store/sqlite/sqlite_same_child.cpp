// A child's names: one child typed under two names ("はなこ", "ハナコ") put together by a
// parent, kept as a name and the child it reads as, and taken apart again. The results keep
// the names they were typed with; the reads widen a filter's name to all of its child's.
//
// Not its job: reading a child's results under those names (sqlite_reads.cpp), or which names
// a parent puts together (recordview).
#include "platform/store/sql_rows.h"
#include "platform/store/sqlite/sqlite_query.h"
#include "platform/store/sqlite/sqlite_store.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace store::sqlite {

using sql::q;
using sql::s;

Filter SqliteStore::withSameChild(const Filter& f) {
    Filter out = f;
    out.AlsoNamed.clear();
    if (f.Who != Filter::Names::One) return out;
    out.AlsoNamed = togetherWith(f.Name);
    return out;
}

std::vector<std::string> SqliteStore::togetherWith(const std::string& child) {
    std::vector<std::string> out;
    QSqlDatabase db = reader();
    if (!db.isOpen()) return out;
    QSqlQuery query(db);
    if (!run(query, "SELECT name FROM same_child WHERE child = ? ORDER BY name", {q(child)}))
        return out;
    while (query.next())
        out.push_back(s(query.value(0).toString()));
    return out;
}

bool SqliteStore::putTogether(const std::string& name, const std::string& child) {
    QSqlDatabase db = reader();
    if (!db.isOpen() || name == child) return false;
    QSqlQuery query(db);
    // Into the child another name may read as already; the names read as `name` follow it.
    QString into = q(child);
    if (run(query, "SELECT child FROM same_child WHERE name = ?", {into}) && query.next())
        into = query.value(0).toString();
    if (into == q(name)) return false;
    bool ok = query.exec("BEGIN IMMEDIATE");
    ok = ok && run(query, "UPDATE same_child SET child = ? WHERE child = ?", {into, q(name)});
    ok = ok && run(query, "INSERT OR REPLACE INTO same_child (name, child) VALUES (?, ?)",
                   {q(name), into});
    if (ok && query.exec("COMMIT")) return true;
    reports_.tellProblem("なまえを まとめられません: " + s(query.lastError().text()));
    query.exec("ROLLBACK");
    return false;
}

bool SqliteStore::putApart(const std::string& child) {
    QSqlDatabase db = reader();
    if (!db.isOpen()) return false;
    QSqlQuery query(db);
    if (run(query, "DELETE FROM same_child WHERE child = ?", {q(child)})) return true;
    reports_.tellProblem("なまえを わけられません: " + s(query.lastError().text()));
    return false;
}

} // namespace store::sqlite
