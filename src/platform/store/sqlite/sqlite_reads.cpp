// The reads of the record, over the reader's connection: the names and drills it holds,
// results (the latest, all of them, how many, their scores as a series), the sums of each
// problem's tries and misses, the last tries of facts, a filter's problems, the timed answers,
// each child's memories of the facts, and the class's work as last kept. A name put together
// with a child reads as that child.
//
// Not its job: writing (sqlite_writer.cpp, sqlite_erase.cpp, sqlite_same_child.cpp), the
// columns of a row (platform/store/sql_rows.h), or what a window makes of what it reads
// (learning, recordview).
#include "learning/evidence.h"
#include "platform/store/sql_rows.h"
#include "platform/store/sqlite/sqlite_memory.h"
#include "platform/store/sqlite/sqlite_query.h"
#include "platform/store/sqlite/sqlite_store.h"
#include "windows/windows.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <map>

namespace store::sqlite {

namespace {

using sql::marks;
using sql::q;
using sql::s;
using sql::TimeFormat;
using sql::tryOf;

constexpr const char* TryColumns =
    "SELECT r.at, r.name, r.window, p.key, p.typed, p.answer, p.verdict, p.position, p.ms "
    "FROM problems p JOIN results r ON r.id = p.result_id";
// The same, and the result's row after them.
constexpr const char* TryColumnsAndRow =
    "SELECT r.at, r.name, r.window, p.key, p.typed, p.answer, p.verdict, p.position, p.ms, "
    "p.result_id FROM problems p JOIN results r ON r.id = p.result_id";

Entry entryOf(const QSqlQuery& r) {
    Entry e = sql::entryFrom(r, 1);
    e.Id = r.value(0).toLongLong();
    return e;
}
constexpr const char* EntryColumns =
    "SELECT id, at, window, title, exercise, level, score, full_score, seconds, name, finished "
    "FROM results";

} // namespace

std::vector<std::string> SqliteStore::names() {
    std::vector<std::string> out;
    QSqlDatabase db = reader();
    if (!db.isOpen()) return out;
    QSqlQuery query(db);
    // A name put together with a child reads as that child.
    if (!run(query, "SELECT DISTINCT coalesce(s.child, n.name) FROM (SELECT DISTINCT name FROM "
                    "results) n LEFT JOIN same_child s ON s.name = n.name ORDER BY 1"))
        return out;
    while (query.next())
        out.push_back(s(query.value(0).toString()));
    return out;
}

std::vector<Drill> SqliteStore::drills() {
    std::vector<Drill> out;
    QSqlDatabase db = reader();
    if (!db.isOpen()) return out;
    QSqlQuery query(db);
    // Each drill under the title it was last recorded with.
    if (!run(query, "SELECT w.window, (SELECT title FROM results r WHERE r.window = w.window "
                    "ORDER BY at DESC LIMIT 1) FROM (SELECT DISTINCT window FROM results) w "
                    "ORDER BY w.window"))
        return out;
    while (query.next())
        out.push_back({s(query.value(0).toString()), s(query.value(1).toString())});
    return out;
}

std::vector<Entry> SqliteStore::latest(const Filter& given, int limit) {
    const Filter f = withSameChild(given);
    std::vector<Entry> out;
    QSqlDatabase db = reader();
    if (!db.isOpen()) return out;
    const Where w = whereOf(f);
    QSqlQuery query(db);
    QVariantList values = w.Values;
    values << limit;
    if (!run(query, QString(EntryColumns) + w.Sql + " ORDER BY at DESC, id DESC LIMIT ?", values))
        return out;
    while (query.next())
        out.push_back(entryOf(query));
    return out;
}

std::vector<Entry> SqliteStore::all(const Filter& given) {
    const Filter f = withSameChild(given);
    std::vector<Entry> out;
    QSqlDatabase db = reader();
    if (!db.isOpen()) return out;
    const Where w = whereOf(f);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!run(query, QString(EntryColumns) + w.Sql + " ORDER BY at, id", w.Values)) return out;
    while (query.next())
        out.push_back(entryOf(query));
    return out;
}

long long SqliteStore::count(const Filter& given) {
    const Filter f = withSameChild(given);
    QSqlDatabase db = reader();
    if (!db.isOpen()) return 0;
    const Where w = whereOf(f);
    QSqlQuery query(db);
    if (!run(query, "SELECT count(*) FROM results" + w.Sql, w.Values) || !query.next()) return 0;
    return query.value(0).toLongLong();
}

Series SqliteStore::series(const Filter& given, int perResultUpTo) {
    const Filter f = withSameChild(given);
    Series out;
    QSqlDatabase db = reader();
    if (!db.isOpen()) return out;
    const Where w = whereOf(f);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    out.DailyMeans = count(f) > perResultUpTo;
    const QString percent = "score * 100.0 / max(full_score, 1)";
    const QString sql =
        out.DailyMeans
            ? "SELECT substr(at, 1, 10) || ' 12:00:00', avg(" + percent +
                  "), avg(seconds) FROM results" + w.Sql + " GROUP BY substr(at, 1, 10) ORDER BY 1"
            : "SELECT at, " + percent + ", seconds FROM results" + w.Sql + " ORDER BY at, id";
    if (!run(query, sql, w.Values)) return out;
    while (query.next()) {
        const QDateTime when = QDateTime::fromString(query.value(0).toString(), TimeFormat);
        out.Points.push_back({double(when.toMSecsSinceEpoch()), query.value(1).toDouble(),
                              query.value(2).toDouble()});
    }
    return out;
}

std::vector<NamedSeries> SqliteStore::seriesByName(const Filter& given, int perResultUpTo) {
    const Filter f = withSameChild(given);
    std::vector<NamedSeries> out;
    QSqlDatabase db = reader();
    if (!db.isOpen()) return out;
    const Where w = whereOf(f);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!run(query,
             "SELECT max(n) FROM (SELECT count(*) AS n FROM results" + w.Sql + " GROUP BY name)",
             w.Values) ||
        !query.next())
        return out;
    const bool daily = query.value(0).toLongLong() > perResultUpTo;
    const QString percent = "score * 100.0 / max(full_score, 1)";
    const QString sql = daily ? "SELECT name, substr(at, 1, 10) || ' 12:00:00', avg(" + percent +
                                    "), avg(seconds) FROM results" + w.Sql +
                                    " GROUP BY name, substr(at, 1, 10) ORDER BY 1, 2"
                              : "SELECT name, at, " + percent + ", seconds FROM results" + w.Sql +
                                    " ORDER BY name, at, id";
    if (!run(query, sql, w.Values)) return out;
    while (query.next()) {
        const std::string name = s(query.value(0).toString());
        if (out.empty() || out.back().Name != name) out.push_back({name, {{}, daily}});
        const QDateTime when = QDateTime::fromString(query.value(1).toString(), TimeFormat);
        out.back().Of.Points.push_back({double(when.toMSecsSinceEpoch()), query.value(2).toDouble(),
                                        query.value(3).toDouble()});
    }
    // Names put together read as their child: one line for the child.
    QSqlQuery together(db);
    if (!run(together, "SELECT name, child FROM same_child")) return out;
    std::map<std::string, std::string> childOf;
    while (together.next())
        childOf[s(together.value(0).toString())] = s(together.value(1).toString());
    if (childOf.empty()) return out;
    std::vector<NamedSeries> merged;
    for (NamedSeries& n : out) {
        const auto it = childOf.find(n.Name);
        const std::string child = it == childOf.end() ? n.Name : it->second;
        auto same = std::find_if(merged.begin(), merged.end(),
                                 [&](const NamedSeries& m) { return m.Name == child; });
        if (same == merged.end()) {
            merged.push_back({child, std::move(n.Of)});
            continue;
        }
        same->Of.Points.insert(same->Of.Points.end(), n.Of.Points.begin(), n.Of.Points.end());
        std::stable_sort(
            same->Of.Points.begin(), same->Of.Points.end(),
            [](const learning::Point& x, const learning::Point& y) { return x.When < y.When; });
    }
    std::sort(merged.begin(), merged.end(),
              [](const NamedSeries& x, const NamedSeries& y) { return x.Name < y.Name; });
    return merged;
}

std::vector<Fact> SqliteStore::facts(const Filter& given, Period p) {
    const Filter f = withSameChild(given);
    std::vector<Fact> out;
    QSqlDatabase db = reader();
    if (!db.isOpen()) return out;
    const Where w = whereOf(f, p, "day");
    const QString sums = p == Period::Everything ? "problem_totals" : "problem_days";
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!run(query,
             "SELECT window, key, sum(tries), sum(missed) FROM " + sums + w.Sql +
                 " GROUP BY window, key",
             w.Values))
        return out;
    while (query.next())
        out.push_back({.Window = s(query.value(0).toString()),
                       .Key = s(query.value(1).toString()),
                       .Tries = query.value(2).toInt(),
                       .Missed = query.value(3).toInt()});
    return out;
}

std::vector<Try> SqliteStore::tries(const Filter& given, Period p,
                                    const std::vector<std::string>& keys,
                                    const std::vector<std::string>& windows, int limit) {
    const Filter f = withSameChild(given);
    std::vector<Try> out;
    QSqlDatabase db = reader();
    if (!db.isOpen() || keys.empty()) return out;
    const std::optional<std::vector<std::string>> drills = learning::drillsOf(f, windows);
    if (!drills) return out;
    // The period belongs to the results; a child's name and a key lead, through the index of
    // a child's keys, or for everyone through the keys' own. One read per key, each walking
    // its index backwards from the newest and stopping at the limit: a key tried a hundred
    // thousand times gives its last few without sorting them all. The reads are then merged,
    // newest stored first.
    Filter byPeriod = f;
    byPeriod.Window.clear();
    byPeriod.Who = Filter::Names::Everyone;
    Where w = whereOf(byPeriod, p, "at", "r.");
    w.Sql += w.Sql.isEmpty() ? " WHERE " : " AND ";
    // Each of the child's names read on its own along the index, like each key.
    std::vector<std::string> names;
    int nameAt = -1;
    if (f.Who == Filter::Names::One) {
        names.push_back(f.Name);
        names.insert(names.end(), f.AlsoNamed.begin(), f.AlsoNamed.end());
        w.Sql += "p.name = ? AND ";
        nameAt = int(w.Values.size());
        w.Values << QVariant();
    } else {
        names.emplace_back();
    }
    w.Sql += q(learning::evidence::tryCondition("p.")) + " AND p.key = ?";
    const int keyAt = int(w.Values.size());
    w.Values << QVariant();
    const std::vector<std::string>& inWindows = *drills;
    if (!inWindows.empty()) {
        w.Sql += " AND r.window IN (" + marks(inWindows.size()) + ")";
        for (const std::string& k : inWindows)
            w.Values << q(k);
    }
    w.Values << limit;
    std::vector<std::pair<long long, Try>> found; // by the result's row, newest first
    QSqlQuery query(db);
    query.setForwardOnly(true);
    for (const std::string& name : names)
        for (const std::string& key : keys) {
            if (nameAt >= 0) w.Values[nameAt] = q(name);
            w.Values[keyAt] = q(key);
            if (!run(query,
                     TryColumnsAndRow + w.Sql + " ORDER BY p.result_id DESC, p.position LIMIT ?",
                     w.Values))
                return out;
            while (query.next())
                found.emplace_back(query.value(9).toLongLong(), tryOf(query));
        }
    std::stable_sort(found.begin(), found.end(), [](const auto& x, const auto& y) {
        return x.first != y.first ? x.first > y.first : x.second.Position < y.second.Position;
    });
    for (auto& [row, t] : found) {
        if (int(out.size()) >= limit) break;
        out.push_back(std::move(t));
    }
    return out;
}

std::vector<FactMemory> SqliteStore::memories(const std::string& typed) {
    std::vector<FactMemory> out;
    QSqlDatabase db = reader();
    if (!db.isOpen()) return out;
    // A child typed under more than one name reads as one: her memories are folded from the
    // answers under all her names (the table keeps each name's own).
    std::string name = q(typed).trimmed().toStdString();
    {
        QSqlQuery child(db);
        if (run(child, "SELECT child FROM same_child WHERE name = ?", {q(name)}) && child.next())
            name = s(child.value(0).toString());
    }
    if (const std::vector<std::string> also = togetherWith(name); !also.empty()) {
        std::vector<QString> names{q(name)};
        for (const std::string& n : also)
            names.push_back(q(n));
        return foldedFor(db, names).value_or(out);
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!run(query,
             "SELECT key, stability, difficulty, last_day, answers, lapses, last_rating, "
             "fast_days, last_fast_day, slow, first_day FROM memory WHERE name = ?",
             {q(name)}))
        return out;
    while (query.next())
        out.push_back({.Key = s(query.value(0).toString()),
                       .Memory = {query.value(1).toDouble(), query.value(2).toDouble()},
                       .LastDay = query.value(3).toDouble(),
                       .Answers = query.value(4).toInt(),
                       .Lapses = query.value(5).toInt(),
                       .Last = learning::fsrs::Rating(std::clamp(query.value(6).toInt(), 1, 4)),
                       .FirstDay = query.value(10).toDouble(),
                       .FastDays = query.value(7).toInt(),
                       .LastFastDay = query.value(8).toDouble(),
                       .Slow = query.value(9).toInt() != 0});
    return out;
}

std::vector<Try> SqliteStore::timed(const Filter& given, Period p) {
    Filter f = withSameChild(given);
    f.Within = p;
    std::vector<Try> out;
    QSqlDatabase db = reader();
    if (!db.isOpen()) return out;
    // Only ふくしゅう times its answers: its results by the window's index, their problems by
    // the results' keys.
    Where w = whereOf(f, "at", "r.");
    w.Sql += (w.Sql.isEmpty() ? " WHERE" : " AND") + QString(" r.window = ? AND p.ms IS NOT NULL");
    w.Values << q(std::string(windows::Review));
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!run(query, TryColumns + w.Sql + " ORDER BY r.at, r.id, p.position", w.Values)) return out;
    while (query.next())
        out.push_back(tryOf(query));
    return out;
}

std::vector<Try> SqliteStore::problems(const Filter& given) {
    const Filter f = withSameChild(given);
    std::vector<Try> out;
    QSqlDatabase db = reader();
    if (!db.isOpen()) return out;
    // Named by the results' columns: the problems have a name of their own too.
    const Where w = whereOf(f, "at", "r.");
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!run(query, TryColumns + w.Sql + " ORDER BY r.at, r.id, p.position", w.Values)) return out;
    while (query.next())
        out.push_back(tryOf(query));
    return out;
}

std::vector<learning::Assignment> SqliteStore::assignments() {
    std::vector<learning::Assignment> out;
    QSqlDatabase db = reader();
    if (!db.isOpen()) return out;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!run(query, "SELECT id, window, exercise, level, times, first_day, last_day FROM "
                    "assignments ORDER BY last_day, id"))
        return out;
    while (query.next())
        out.push_back({.Id = query.value(0).toLongLong(),
                       .Window = s(query.value(1).toString()),
                       .Exercise = s(query.value(2).toString()),
                       .Level = s(query.value(3).toString()),
                       .Times = query.value(4).toInt(),
                       .FirstDay = s(query.value(5).toString()),
                       .LastDay = s(query.value(6).toString())});
    return out;
}

} // namespace store::sqlite
