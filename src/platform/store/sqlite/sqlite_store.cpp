// The learning record's file through Qt SQL and its SQLite driver: the store module
// (libsansu-store.so). The writer and each reader have connections of their own;
// write-ahead logging lets a reader read while the writer, or another copy of the program,
// writes.
#include "learning/problem_key.h"
#include "learning/review.h"
#include "platform/store/sql_rows.h"
#include "platform/store/store.h"
#include "windows/windows.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QUuid>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <map>

namespace store {

namespace {

using sql::marks;
using sql::q;
using sql::s;
using sql::TimeFormat;
using sql::tryOf;

// The newest layout of the file this program knows; older files are brought up to it.
constexpr int SchemaVersion = 10;

// SQLite's own error codes, as the driver reports them.
bool isCorrupt(const QSqlError& e) {
    const QString code = e.nativeErrorCode();
    return code == "11" || code == "26"; // SQLITE_CORRUPT, SQLITE_NOTADB
}

// A WHERE clause for a filter, with its bound values.
struct Where {
    QString Sql;
    QVariantList Values;
};
// The filter's name and drill, and its period by a column holding the local date or time
// ("yyyy-MM-dd…", which sorts as it reads), the columns named after a prefix ("r.").
Where whereOf(const Filter& f, const QString& timeColumn = "at", const QString& prefix = {}) {
    QStringList parts;
    Where w;
    if (f.Who == Filter::Names::One && f.AlsoNamed.empty()) {
        parts << prefix + "name = ?";
        w.Values << q(f.Name);
    } else if (f.Who == Filter::Names::One) {
        parts << prefix + "name IN (" + marks(f.AlsoNamed.size() + 1) + ")";
        w.Values << q(f.Name);
        for (const std::string& n : f.AlsoNamed)
            w.Values << q(n);
    }
    if (!f.Window.empty()) {
        parts << prefix + "window = ?";
        w.Values << q(f.Window);
    }
    const QDate today = QDate::currentDate();
    QDate from;
    if (f.Within == Period::ThisWeek) from = today.addDays(1 - today.dayOfWeek()); // Monday
    if (f.Within == Period::ThisMonth) from = QDate(today.year(), today.month(), 1);
    if (f.Within == Period::Today) from = today;
    if (from.isValid()) {
        parts << prefix + timeColumn + " >= ?";
        w.Values << from.toString("yyyy-MM-dd");
    }
    w.Sql = parts.isEmpty() ? QString() : " WHERE " + parts.join(" AND ");
    return w;
}

// The filter over a period of its own.
Where whereOf(const Filter& f, Period p, const QString& timeColumn, const QString& prefix = {}) {
    Filter within = f;
    within.Within = p;
    return whereOf(within, timeColumn, prefix);
}

constexpr const char* TryColumns =
    "SELECT r.at, r.name, r.window, p.key, p.typed, p.answer, p.verdict, p.position, p.ms "
    "FROM problems p JOIN results r ON r.id = p.result_id";
// The same, and the result's row after them.
constexpr const char* TryColumnsAndRow =
    "SELECT r.at, r.name, r.window, p.key, p.typed, p.answer, p.verdict, p.position, p.ms, "
    "p.result_id FROM problems p JOIN results r ON r.id = p.result_id";

bool run(QSqlQuery& query, const QString& sql, const QVariantList& values = {}) {
    if (!query.prepare(sql)) return false;
    for (const QVariant& v : values)
        query.addBindValue(v);
    return query.exec();
}

Entry entryOf(const QSqlQuery& r) {
    Entry e = sql::entryFrom(r, 1);
    e.Id = r.value(0).toLongLong();
    return e;
}
constexpr const char* EntryColumns =
    "SELECT id, at, window, title, exercise, level, score, full_score, seconds, name, finished "
    "FROM results";

// Folds answers into the children's memories of the one-digit facts: each memory read from the
// table when first needed, kept here through a batch and written back once.
class MemoryFold {
public:
    explicit MemoryFold(const QSqlDatabase& db) : load_(db), save_(db) {
        ok_ = load_.prepare("SELECT stability, difficulty, last_day, answers, lapses, last_rating "
                            "FROM memory WHERE name = ? AND key = ?") &&
              save_.prepare("INSERT OR REPLACE INTO memory (name, key, stability, difficulty, "
                            "last_day, answers, lapses, last_rating) VALUES (?, ?, ?, ?, ?, ?, ?, "
                            "?)");
    }
    bool ready() const { return ok_; }
    // One answer of a child's, at a local time; a problem that is no one-digit fact is passed by.
    bool answer(const QString& name, const Problem& p, const std::string& when, int fastMs) {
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
            learning::review::rate(p.Mark, p.Ms,
                                   fastMs > 0 ? fastMs : learning::review::DefaultFastMs),
            learning::review::dayOf(when));
        return true;
    }
    bool save() {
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

private:
    QSqlQuery load_, save_;
    bool ok_ = false;
    std::map<std::pair<QString, std::string>, FactMemory> memories_;
};

class SqliteStore final : public Store {
public:
    SqliteStore(const StorePlace& place, StoreReports& reports) : place_(place), reports_(reports) {
        const QString id = QString::number(quintptr(this), 16);
        writeConnection_ = "record-write-" + id;
        readConnection_ = "record-read-" + id;
        syncConnection_ = "record-sync-" + id;
    }
    ~SqliteStore() override {
        if (QSqlDatabase::contains(readConnection_)) {
            QSqlDatabase::database(readConnection_, false).close();
            QSqlDatabase::removeDatabase(readConnection_);
        }
    }

    bool openWriter() override;
    bool write(const std::vector<Pending>& batch) override;
    void closeWriter() override {
        if (writer_.isOpen()) writer_.close();
    }
    void endWriter() override {
        closeWriter();
        writer_ = QSqlDatabase();
        if (QSqlDatabase::contains(writeConnection_))
            QSqlDatabase::removeDatabase(writeConnection_);
    }

    std::vector<std::string> names() override;
    std::vector<Drill> drills() override;
    std::vector<Entry> latest(const Filter& f, int limit) override;
    std::vector<Entry> all(const Filter& f) override;
    Series series(const Filter& f, int perResultUpTo) override;
    std::vector<NamedSeries> seriesByName(const Filter& f, int perResultUpTo) override;
    long long count(const Filter& f) override;
    std::vector<Fact> facts(const Filter& f, Period p) override;
    std::vector<Try> tries(const Filter& f, Period p, const std::vector<std::string>& keys,
                           const std::vector<std::string>& windows, int limit) override;
    std::vector<Try> problems(const Filter& f) override;
    std::vector<FactMemory> memories(const std::string& name) override;
    std::vector<Try> timed(const Filter& f, Period p) override;
    std::vector<learning::Assignment> assignments() override;
    bool keepAssignments(const std::vector<learning::Assignment>& work) override;
    long long erase(const Filter& f) override;
    bool putTogether(const std::string& name, const std::string& child) override;
    bool putApart(const std::string& child) override;
    std::vector<std::string> togetherWith(const std::string& child) override;

    std::vector<Outgoing> unsent(int limit, const Uids& skip) override;
    bool markSent(const std::vector<std::string>& uids) override;
    Backlog backlog(const Uids& skip) override;
    void endSync() override;

private:
    bool migrate();
    // Options stored by their captions become their ids.
    bool captionsToIds(const QSqlDatabase& db);
    // The memories made again from every answer the file holds, oldest first, over a
    // connection inside its write transaction.
    bool rebuildMemory(const QSqlDatabase& db);
    // The filter with the other names of its child filled in.
    Filter withSameChild(const Filter& f);
    bool moveAside();
    QSqlDatabase reader();
    // A connection of the thread's own (the reader's, or the sync thread's), opened again
    // after the file was moved aside.
    QSqlDatabase connection(const QString& name, unsigned& generation);

    const StorePlace place_;
    StoreReports& reports_;
    QString writeConnection_, readConnection_, syncConnection_;
    QSqlDatabase writer_;                     // on the writer thread
    std::atomic<unsigned> fileGeneration_{0}; // counts files moved aside
    unsigned readGeneration_ = 0, syncGeneration_ = 0;
};

// ---- The writer

bool SqliteStore::openWriter() {
    const QString dir = q(place_.Folder);
    if (!QDir().mkpath(dir)) {
        reports_.tellProblem("きろくの フォルダーが つくれません: " + place_.Folder);
        return false;
    }
    if (!QSqlDatabase::isDriverAvailable("QSQLITE")) {
        reports_.tellProblem("きろくに つかう SQLite が ありません（libqt6sql6-sqlite）");
        return false;
    }
    if (!writer_.isValid()) writer_ = QSqlDatabase::addDatabase("QSQLITE", writeConnection_);
    writer_.setConnectOptions("QSQLITE_BUSY_TIMEOUT=" + QString::number(place_.BusyTimeoutMs));
    writer_.setDatabaseName(q(place_.Path));
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!writer_.open()) {
            reports_.tellProblem("きろくの ファイルが ひらけません: " +
                                 s(writer_.lastError().text()));
            return false;
        }
        QSqlQuery check(writer_);
        const bool checked = check.exec("PRAGMA quick_check") && check.next();
        if (checked && check.value(0).toString() == "ok") break;
        if (!checked && !isCorrupt(check.lastError())) {
            reports_.tellProblem("きろくの ファイルが よめません: " + s(check.lastError().text()));
            writer_.close();
            return false;
        }
        check.finish();
        if (attempt == 1 || !moveAside()) return false;
    }
    QSqlQuery wal(writer_);
    if (!wal.exec("PRAGMA journal_mode=WAL") || !wal.next() ||
        wal.value(0).toString().compare("wal", Qt::CaseInsensitive) != 0) {
        reports_.tellProblem("きろくの ファイルに かけません: " + s(wal.lastError().text()));
        writer_.close();
        return false;
    }
    wal.finish();
    // Every commit reaches the disk before the next result is taken: the writer is off the
    // event thread, so the wait costs a sheet nothing, and a result once stored survives a
    // killed program or a power cut.
    QSqlQuery(writer_).exec("PRAGMA synchronous=FULL");
    if (!migrate()) {
        writer_.close();
        return false;
    }
    return true;
}

bool SqliteStore::moveAside() {
    writer_.close();
    const QString stamp = QDateTime::currentDateTime().toString("yyyy-MM-dd_HH-mm-ss");
    const QString from = q(place_.Path);
    const QDir folder(q(place_.Folder));
    QString to = folder.filePath("record-broken-" + stamp + ".sqlite");
    for (int n = 2; QFileInfo::exists(to); ++n)
        to = folder.filePath("record-broken-" + stamp + "-" + QString::number(n) + ".sqlite");
    if (!QFile::rename(from, to)) {
        reports_.tellProblem("こわれた きろくを うつせません: " + place_.Path);
        return false;
    }
    for (const char* tail : {"-wal", "-shm"})
        if (QFileInfo::exists(from + tail)) QFile::rename(from + tail, to + tail);
    ++fileGeneration_;
    reports_.tellNote("こわれた きろくを " + s(QFileInfo(to).fileName()) +
                      " に のこして、あたらしく はじめました");
    return true;
}

bool SqliteStore::migrate() {
    // Each step runs in its own write transaction and reads the version again inside it, so
    // two copies of the program starting together do not both run it.
    struct Step {
        int To;
        std::vector<const char*> Sql;
        std::function<bool()> Then = {}; // work of its own after the statements
    };
    const std::vector<Step> steps{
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
        // It is made here from the answers the file already holds.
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
          " PRIMARY KEY (name, key)) WITHOUT ROWID"},
         [this] { return rebuildMemory(writer_); }},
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
        {10, {}, [this] { return captionsToIds(writer_); }},
    };
    QSqlQuery query(writer_);
    const auto version = [&]() -> int {
        return query.exec("PRAGMA user_version") && query.next() ? query.value(0).toInt() : -1;
    };
    const int found = version();
    if (found < 0) {
        reports_.tellProblem("きろくの ファイルが よめません: " + s(query.lastError().text()));
        return false;
    }
    if (found > SchemaVersion) {
        reports_.tellProblem("きろくは あたらしい プログラムで つくられています");
        return false;
    }
    for (const Step& step : steps) {
        if (version() >= step.To) continue;
        if (!query.exec("BEGIN IMMEDIATE")) {
            reports_.tellProblem("きろくを じゅんび できません: " + s(query.lastError().text()));
            return false;
        }
        bool ok = true;
        if (version() < step.To) {
            for (const char* sql : step.Sql)
                ok = ok && query.exec(sql);
            if (ok && step.Then) ok = step.Then();
            ok = ok && query.exec("PRAGMA user_version = " + QString::number(step.To));
        }
        if (!ok || !query.exec("COMMIT")) {
            reports_.tellProblem("きろくを じゅんび できません: " + s(query.lastError().text()));
            query.exec("ROLLBACK");
            return false;
        }
    }
    return true;
}

bool SqliteStore::captionsToIds(const QSqlDatabase& db) {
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

bool SqliteStore::rebuildMemory(const QSqlDatabase& db) {
    QSqlQuery clear(db);
    if (!clear.exec("DELETE FROM memory")) return false;
    QSqlQuery rows(db);
    rows.setForwardOnly(true);
    if (!rows.exec("SELECT r.name, r.at, p.key, p.verdict, p.ms, r.fast_ms FROM problems p "
                   "JOIN results r ON r.id = p.result_id WHERE r.blank = 0 "
                   "ORDER BY r.at, r.id, p.position"))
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
                           std::all_of(p.R.Problems.begin(), p.R.Problems.end(),
                                       [](const Problem& pr) { return pr.Mark == Verdict::Empty; });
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
            if (blank) continue;
            ok = ok && memory.answer(name, pr, p.When, p.R.FastMs);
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

// ---- Reading

QSqlDatabase SqliteStore::reader() {
    return connection(readConnection_, readGeneration_);
}

QSqlDatabase SqliteStore::connection(const QString& name, unsigned& seen) {
    const unsigned generation = fileGeneration_.load();
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase("QSQLITE", name);
    if (db.isOpen() && generation == seen) return db;
    db.close();
    seen = generation;
    if (!QFileInfo::exists(q(place_.Path))) return db;
    db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=" + QString::number(place_.BusyTimeoutMs));
    db.setDatabaseName(q(place_.Path));
    // A year of a class's results is a few megabytes: read through memory mapping, it opens
    // the record window in a fraction of the time page-by-page reads take.
    if (db.open()) QSqlQuery(db).exec("PRAGMA mmap_size = 268435456");
    return db;
}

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
    w.Sql += "r.blank = 0 AND p.key = ?";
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

std::vector<FactMemory> SqliteStore::memories(const std::string& name) {
    std::vector<FactMemory> out;
    QSqlDatabase db = reader();
    if (!db.isOpen()) return out;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!run(query,
             "SELECT key, stability, difficulty, last_day, answers, lapses, last_rating FROM "
             "memory WHERE name = ?",
             {q(name).trimmed()}))
        return out;
    while (query.next())
        out.push_back({.Key = s(query.value(0).toString()),
                       .Memory = {query.value(1).toDouble(), query.value(2).toDouble()},
                       .LastDay = query.value(3).toDouble(),
                       .Answers = query.value(4).toInt(),
                       .Lapses = query.value(5).toInt(),
                       .Last = learning::fsrs::Rating(std::clamp(query.value(6).toInt(), 1, 4))});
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
    ok = ok && rebuildMemory(db);
    if (ok && query.exec("COMMIT")) return erased;
    reports_.tellProblem("きろくを けせません: " + s(query.lastError().text()));
    query.exec("ROLLBACK");
    return -1;
}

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

// ---- The class server's sync

std::vector<Outgoing> SqliteStore::unsent(int limit, const Uids& skip) {
    std::vector<Outgoing> out;
    QSqlDatabase db = connection(syncConnection_, syncGeneration_);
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
    QSqlDatabase db = connection(syncConnection_, syncGeneration_);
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

bool SqliteStore::markSent(const std::vector<std::string>& uids) {
    QSqlDatabase db = connection(syncConnection_, syncGeneration_);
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
    QSqlDatabase db = connection(syncConnection_, syncGeneration_);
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

void SqliteStore::endSync() {
    if (QSqlDatabase::contains(syncConnection_)) {
        QSqlDatabase::database(syncConnection_, false).close();
        QSqlDatabase::removeDatabase(syncConnection_);
    }
}

} // namespace

} // namespace store

extern "C" __attribute__((visibility("default"))) store::Store*
sansu_make_store(const store::StorePlace& place, store::StoreReports& reports) {
    return new store::SqliteStore(place, reports);
}
