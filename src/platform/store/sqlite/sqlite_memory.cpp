/*
 * Rebuilds and keeps each child's memory of the one-digit facts from the answers the file holds.
 * MemoryFold loads a (name, fact) memory from the memory table the first time an answer needs it,
 * folds every later answer onto that copy, and writes all copies back in save(), so calls go
 * answer… then save. eachTry walks the tries of chosen results ordered by time, result row and
 * place on the sheet, telling re-asks apart within each result. foldAgainWhere clears the chosen
 * memory rows and refolds them through a MemoryFold, while foldedFor folds several names into one
 * map and writes nothing.
 */
#include "platform/store/sqlite/sqlite_memory.h"

#include "learning/evidence.h"
#include "learning/problem_key.h"
#include "learning/review.h"
#include "platform/store/sql_rows.h"
#include "platform/store/sqlite/sqlite_query.h"

#include <QVariant>

#include <algorithm>
#include <optional>

namespace store::sqlite {

using sql::q;
using sql::s;

// ok_ holds only when both statements prepared; callers check ready() before answering, as
// foldAgainWhere does.
MemoryFold::MemoryFold(const QSqlDatabase& db) : load_(db), save_(db) {
    ok_ = load_.prepare("SELECT stability, difficulty, last_day, answers, lapses, last_rating, "
                        "fast_days, last_fast_day, slow, first_day FROM memory "
                        "WHERE name = ? AND key = ?") &&
          save_.prepare("INSERT OR REPLACE INTO memory (name, key, stability, difficulty, "
                        "last_day, answers, lapses, last_rating, fast_days, last_fast_day, slow, "
                        "first_day) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

namespace {

// The fact a memory is kept for: a one-digit fact of a practised set, in any of its forms.
std::optional<std::string> memoryKeyOf(const std::string& problemKey) {
    const std::optional<learning::Arithmetic> fact = learning::factOf(problemKey);
    if (!fact) return std::nullopt;
    // Only facts whose key belongs to a review set get a memory; any other one-digit fact is
    // passed by like a non-fact.
    std::string key = learning::factKey(*fact);
    if (!learning::review::setOf(key)) return std::nullopt;
    return key;
}

int limitOf(int fastMs) {
    // A limit of zero or below means the default: 0 gives DefaultFastMs, 1500 stays 1500.
    return fastMs > 0 ? fastMs : learning::review::DefaultFastMs;
}

} // namespace

bool MemoryFold::answer(const QString& name, const Problem& p, bool reask, const std::string& when,
                        int fastMs) {
    // Skipped answers still return true; false means only that the database failed, which stops
    // the caller's walk.
    if (!learning::evidence::isTry(p) || reask) return true;
    const std::optional<std::string> known = memoryKeyOf(p.Key);
    if (!known) return true;
    const std::string& key = *known;
    // fresh is true only for the first answer of this name and fact in the batch, so the row is
    // read once and later answers fold onto the copy in the map.
    auto [it, fresh] = memories_.try_emplace({name, key});
    FactMemory& m = it->second;
    if (fresh) {
        m.Key = key;
        load_.addBindValue(name);
        load_.addBindValue(q(key));
        if (!load_.exec()) return false;
        // With no stored row the memory keeps its default values and the fold treats the fact as
        // new.
        if (load_.next()) {
            m.Memory = {load_.value(0).toDouble(), load_.value(1).toDouble()};
            m.LastDay = load_.value(2).toDouble();
            m.Answers = load_.value(3).toInt();
            m.Lapses = load_.value(4).toInt();
            // The stored rating is clamped to 1..4 so a stray number cannot make an out-of-range
            // Rating.
            m.Last = learning::fsrs::Rating(std::clamp(load_.value(5).toInt(), 1, 4));
            m.FastDays = load_.value(6).toInt();
            m.LastFastDay = load_.value(7).toDouble();
            m.Slow = load_.value(8).toInt() != 0;
            m.FirstDay = load_.value(9).toDouble();
        }
        // Releases the result so the same prepared statement can run again with the next bindings.
        load_.finish();
    }
    learning::evidence::fold(m, p, reask, limitOf(fastMs), learning::review::dayOf(when));
    return true;
}

bool MemoryFold::save() {
    for (const auto& [at, m] : memories_) {
        save_.addBindValue(at.first);
        save_.addBindValue(q(m.Key));
        save_.addBindValue(m.Memory.Stability);
        save_.addBindValue(m.Memory.Difficulty);
        save_.addBindValue(m.LastDay);
        save_.addBindValue(m.Answers);
        save_.addBindValue(m.Lapses);
        save_.addBindValue(int(m.Last));
        save_.addBindValue(m.FastDays);
        save_.addBindValue(m.LastFastDay);
        save_.addBindValue(m.Slow ? 1 : 0);
        save_.addBindValue(m.FirstDay);
        // On a failure memories_ is not cleared and the rows already written stay for the caller's
        // transaction to roll back.
        if (!save_.exec()) return false;
    }
    // The next batch starts empty and reads its memories from the table again.
    memories_.clear();
    return true;
}

namespace {

// Every try of the results a clause picks ("r."; it begins with " AND"), in the order they
// were given, to `each(name, problem, reask, when, fastMs)`, which returns false to stop.
template <class Each>
bool eachTry(const QSqlDatabase& db, const QString& resultsWhere, const QVariantList& values,
             Each each) {
    QSqlQuery rows(db);
    rows.setForwardOnly(true);
    // resultsWhere follows the try condition directly, so it must be empty or begin with " AND".
    if (!run(rows,
             "SELECT r.name, r.at, p.key, p.verdict, p.ms, r.fast_ms, r.id FROM problems p "
             "JOIN results r ON r.id = p.result_id WHERE " +
                 q(learning::evidence::tryCondition("p.")) + resultsWhere +
                 " ORDER BY r.at, r.id, p.position",
             values))
        return false;
    learning::evidence::Reasks reasks;
    qlonglong result = -1;
    while (rows.next()) {
        const Problem p{.Key = s(rows.value(2).toString()),
                        .Mark = Verdict(std::clamp(rows.value(3).toInt(), 0, 2)),
                        .Ms = rows.value(4).isNull() ? -1 : rows.value(4).toInt()};
        // The order keeps one result's rows together, so a change of row id starts a new sheet and
        // re-asks are counted afresh for it.
        if (rows.value(6).toLongLong() != result) {
            result = rows.value(6).toLongLong();
            reasks = learning::evidence::Reasks();
        }
        if (!each(rows.value(0).toString(), p, reasks.next(p), s(rows.value(1).toString()),
                  rows.value(5).toInt()))
            return false;
    }
    return true;
}

// The memories of the children a WHERE clause picks dropped, and folded again from their
// answers in the order they were given; the clause is said for the memory table and for the
// results ("r."), with the same values.
bool foldAgainWhere(const QSqlDatabase& db, const QString& memoryWhere, const QString& resultsWhere,
                    const QVariantList& values) {
    QSqlQuery clear(db);
    // Deleted before the fold is built, so its loads find no row and every memory is made from the
    // answers alone; facts with no answers left lose their rows. Empty clauses delete every row.
    if (!run(clear, "DELETE FROM memory" + memoryWhere, values)) return false;
    MemoryFold memory(db);
    if (!memory.ready()) return false;
    // save() runs only when every try was folded without a failure.
    return eachTry(db, resultsWhere, values,
                   [&](const QString& name, const Problem& p, bool reask, const std::string& when,
                       int fastMs) { return memory.answer(name, p, reask, when, fastMs); }) &&
           memory.save();
}

} // namespace

bool foldEveryChildAgain(const QSqlDatabase& db) {
    return foldAgainWhere(db, {}, {}, {});
}

bool foldAgain(const QSqlDatabase& db, const std::vector<QString>& names) {
    // A child at a time, along the index of a child's results: erasing one child's week out
    // of a class's year of rows reads that child's rows alone.
    for (const QString& name : names)
        if (!foldAgainWhere(db, " WHERE name = ?", " AND r.name = ?", {name})) return false;
    return true;
}

std::optional<std::vector<FactMemory>> foldedFor(const QSqlDatabase& db,
                                                 const std::vector<QString>& names) {
    // No names: an empty list, with no query run.
    if (names.empty()) return std::vector<FactMemory>{};
    // Three names give " AND r.name IN (?, ?, ?)".
    QString where = " AND r.name IN (?";
    for (size_t i = 1; i < names.size(); ++i)
        where += ", ?";
    where += ")";
    QVariantList values;
    for (const QString& n : names)
        values << n;
    // Keyed by fact alone, so answers under every name fold into one memory in time order.
    std::map<std::string, FactMemory> folded;
    const bool ok = eachTry(
        db, where, values,
        [&](const QString&, const Problem& p, bool reask, const std::string& when, int fastMs) {
            const std::optional<std::string> key = memoryKeyOf(p.Key);
            if (!key) return true;
            FactMemory& m = folded[*key];
            m.Key = *key;
            learning::evidence::fold(m, p, reask, limitOf(fastMs), learning::review::dayOf(when));
            return true;
        });
    if (!ok) return std::nullopt;
    std::vector<FactMemory> out;
    for (auto& [key, m] : folded)
        if (m.seen()) out.push_back(std::move(m));
    return out;
}

} // namespace store::sqlite
