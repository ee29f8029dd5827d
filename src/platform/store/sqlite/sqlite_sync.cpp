// The class server's queue, over the sync thread's connection: the stored results the
// server has not got yet, newest first and with their problems, marking them sent, how many
// are left, and the class's work as the server last gave it, kept for the menu.
//
// Not its job: reaching the server or when to try (classroom::ClassSync), or reading the kept
// work for the menu (sqlite_reads.cpp).
#include "platform/store/sql_rows.h"
#include "platform/store/sqlite/sqlite_query.h"
#include "platform/store/sqlite/sqlite_store.h"

#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace store::sqlite {

using sql::marks;
using sql::q;
using sql::s;

std::vector<Outgoing> SqliteStore::unsent(int limit, const Uids& skip) {
    std::vector<Outgoing> out;
    QSqlDatabase db = syncer();
    if (!db.isOpen()) return out;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Those to skip are passed over as the rows come, however many they are.
    if (!run(query,
             "SELECT id, uid, account, at, window, title, exercise, level, score, full_score, "
             "seconds, name, finished FROM results WHERE sent = 0 ORDER BY id DESC LIMIT ?",
             {qlonglong(limit) + qlonglong(skip.size())}))
        return out;
    std::vector<long long> ids;
    const std::string& here = place_.Account;
    while (int(ids.size()) < limit && query.next()) {
        if (skip.count(s(query.value(1).toString()))) continue;
        ids.push_back(query.value(0).toLongLong());
        const Entry e = sql::entryFrom(query, 3);
        Outgoing o{.Uid = s(query.value(1).toString()),
                   .Account = s(query.value(2).toString()),
                   .When = e.When,
                   .Of = e.Of};
        if (o.Account.empty()) o.Account = here; // stored before accounts were kept
        out.push_back(std::move(o));
    }
    if (ids.empty()) return out;
    QVariantList values;
    for (long long id : ids)
        values << id;
    if (!run(
            query,
            // A sheet graded with nothing typed goes without its problems: no tries there either.
            "SELECT result_id, key, typed, answer, verdict, ms FROM problems WHERE result_id IN (" +
                marks(ids.size()) +
                ") AND result_id NOT IN (SELECT id FROM results WHERE blank = 1) "
                "ORDER BY result_id DESC, position",
            values))
        return {};
    size_t at = 0;
    while (query.next()) {
        const long long id = query.value(0).toLongLong();
        while (at < ids.size() && ids[at] != id)
            ++at;
        if (at == ids.size()) break;
        out[at].Of.Problems.push_back(
            {.Key = s(query.value(1).toString()),
             .Typed = s(query.value(2).toString()),
             .Answer = s(query.value(3).toString()),
             .Mark = Verdict(std::clamp(query.value(4).toInt(), 0, 2)),
             .Ms = query.value(5).isNull() ? -1 : query.value(5).toInt()});
    }
    return out;
}

bool SqliteStore::keepAssignments(const std::vector<learning::Assignment>& work) {
    QSqlDatabase db = syncer();
    if (!db.isOpen()) return false;
    QSqlQuery query(db);
    bool ok = query.exec("BEGIN IMMEDIATE") && query.exec("DELETE FROM assignments");
    ok = ok && query.prepare("INSERT INTO assignments (id, window, exercise, level, times, "
                             "first_day, last_day) VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (const learning::Assignment& a : work) {
        if (!ok) break;
        query.addBindValue(qlonglong(a.Id));
        query.addBindValue(q(a.Window));
        query.addBindValue(q(a.Exercise));
        query.addBindValue(q(a.Level));
        query.addBindValue(a.Times);
        query.addBindValue(q(a.FirstDay));
        query.addBindValue(q(a.LastDay));
        ok = query.exec();
    }
    QSqlQuery end(db);
    if (ok && end.exec("COMMIT")) return true;
    end.exec("ROLLBACK");
    return false;
}

bool SqliteStore::markSent(const std::vector<std::string>& uids) {
    QSqlDatabase db = syncer();
    if (uids.empty()) return true;
    if (!db.isOpen()) return false;
    QVariantList values;
    for (const std::string& uid : uids)
        values << q(uid);
    QSqlQuery query(db);
    return run(query, "UPDATE results SET sent = 1 WHERE uid IN (" + marks(uids.size()) + ")",
               values);
}

Store::Backlog SqliteStore::backlog(const Uids& skip) {
    QSqlDatabase db = syncer();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (skip.empty()) {
        if (!db.isOpen() || !run(query, "SELECT count(*), min(at) FROM results WHERE sent = 0") ||
            !query.next())
            return {};
        return {true, query.value(0).toLongLong(), s(query.value(1).toString())};
    }
    // Some were sent this run without their marks: counted here, row by row.
    if (!db.isOpen() || !run(query, "SELECT uid, at FROM results WHERE sent = 0")) return {};
    Backlog left{.Known = true};
    while (query.next()) {
        if (skip.count(s(query.value(0).toString()))) continue;
        ++left.Count;
        const std::string at = s(query.value(1).toString());
        if (left.Oldest.empty() || at < left.Oldest) left.Oldest = at;
    }
    return left;
}

} // namespace store::sqlite
