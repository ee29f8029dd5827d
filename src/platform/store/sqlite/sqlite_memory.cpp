#include "platform/store/sqlite/sqlite_memory.h"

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

MemoryFold::MemoryFold(const QSqlDatabase& db) : load_(db), save_(db) {
    ok_ = load_.prepare("SELECT stability, difficulty, last_day, answers, lapses, last_rating "
                        "FROM memory WHERE name = ? AND key = ?") &&
          save_.prepare("INSERT OR REPLACE INTO memory (name, key, stability, difficulty, "
                        "last_day, answers, lapses, last_rating) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
}

bool MemoryFold::answer(const QString& name, const Problem& p, const std::string& when,
                        int fastMs) {
    const std::optional<learning::Arithmetic> fact = learning::factOf(p.Key);
    if (!fact) return true;
    const std::string key = learning::factKey(*fact);
    if (!learning::review::setOf(key)) return true;
    auto [it, fresh] = memories_.try_emplace({name, key});
    FactMemory& m = it->second;
    if (fresh) {
        m.Key = key;
        load_.addBindValue(name);
        load_.addBindValue(q(key));
        if (!load_.exec()) return false;
        if (load_.next()) {
            m.Memory = {load_.value(0).toDouble(), load_.value(1).toDouble()};
            m.LastDay = load_.value(2).toDouble();
            m.Answers = load_.value(3).toInt();
            m.Lapses = load_.value(4).toInt();
            m.Last = learning::fsrs::Rating(std::clamp(load_.value(5).toInt(), 1, 4));
        }
        load_.finish();
    }
    learning::review::remember(
        m,
        learning::review::rate(p.Mark, p.Ms, fastMs > 0 ? fastMs : learning::review::DefaultFastMs),
        learning::review::dayOf(when));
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
        if (!save_.exec()) return false;
    }
    memories_.clear();
    return true;
}

namespace {

// The memories of the children a WHERE clause picks dropped, and folded again from their
// answers in the order they were given; the clause is said for the memory table and for the
// results ("r."), with the same values. A sheet graded with nothing typed is no answer.
bool foldAgainWhere(const QSqlDatabase& db, const QString& memoryWhere, const QString& resultsWhere,
                    const QVariantList& values) {
    QSqlQuery clear(db);
    if (!run(clear, "DELETE FROM memory" + memoryWhere, values)) return false;
    QSqlQuery rows(db);
    rows.setForwardOnly(true);
    if (!run(rows,
             "SELECT r.name, r.at, p.key, p.verdict, p.ms, r.fast_ms FROM problems p "
             "JOIN results r ON r.id = p.result_id WHERE r.blank = 0" +
                 resultsWhere + " ORDER BY r.at, r.id, p.position",
             values))
        return false;
    MemoryFold memory(db);
    if (!memory.ready()) return false;
    while (rows.next()) {
        const Problem p{.Key = s(rows.value(2).toString()),
                        .Mark = Verdict(std::clamp(rows.value(3).toInt(), 0, 2)),
                        .Ms = rows.value(4).isNull() ? -1 : rows.value(4).toInt()};
        if (!memory.answer(rows.value(0).toString(), p, s(rows.value(1).toString()),
                           rows.value(5).toInt()))
            return false;
    }
    return memory.save();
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

} // namespace store::sqlite
