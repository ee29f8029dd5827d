#include "platform/record/recorder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QString>
#include <QVariant>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace record {

namespace {

constexpr const char* TimeFormat = "yyyy-MM-dd HH:mm:ss";
// The newest layout of the file this program knows; older files are brought up to it.
constexpr int SchemaVersion = 2;
// Results kept in memory while the file cannot be written; beyond this the oldest go.
constexpr size_t MaxQueued = 10000;

QString q(const std::string& s) {
    return QString::fromStdString(s);
}
std::string s(const QString& q) {
    return q.toStdString();
}

// SQLite's own error codes, as the driver reports them.
bool isCorrupt(const QSqlError& e) {
    const QString code = e.nativeErrorCode();
    return code == "11" || code == "26"; // SQLITE_CORRUPT, SQLITE_NOTADB
}

struct Pending {
    Result R;
    std::string When;
};

// A WHERE clause for a filter, with its bound values.
struct Where {
    QString Sql;
    QVariantList Values;
};
Where whereOf(const Filter& f) {
    QStringList parts;
    Where w;
    if (f.Who == Filter::Names::One) {
        parts << "name = ?";
        w.Values << q(f.Name);
    }
    if (!f.Window.empty()) {
        parts << "window = ?";
        w.Values << q(f.Window);
    }
    w.Sql = parts.isEmpty() ? QString() : " WHERE " + parts.join(" AND ");
    return w;
}

bool run(QSqlQuery& query, const QString& sql, const QVariantList& values = {}) {
    if (!query.prepare(sql)) return false;
    for (const QVariant& v : values)
        query.addBindValue(v);
    return query.exec();
}

} // namespace

struct Recorder::Impl {
    mutable std::mutex mutex;
    std::condition_variable wake;    // the writer: new results or the end
    std::condition_variable settled; // flush: the queue emptied or a write failed
    std::deque<Pending> queue;
    bool stopping = false;
    bool started = false;
    StartMode mode = StartMode::DoNotRecord;
    long long failures = 0;
    std::string problem; // what is wrong now
    std::string note;    // what happened that a parent should know (a file moved aside)
    std::string folder, path;
    int busyTimeoutMs = 3000; // how long a write waits for another copy to let go
    std::chrono::milliseconds openAfter{0}; // how long the writer waits before opening
    std::atomic<long long> stored{0};
    std::atomic<unsigned> fileGeneration{0}; // counts files moved aside
    std::thread writer;
    QString writeConnection, readConnection;
    unsigned readGeneration = 0;

    void setProblem(std::string p) {
        std::lock_guard lock(mutex);
        problem = std::move(p);
    }

    // ---- On the writer thread

    void writeLoop();
    bool openFile(QSqlDatabase& db);
    bool migrate(QSqlDatabase& db);
    bool moveAside(QSqlDatabase& db);
    bool store(QSqlDatabase& db, const std::vector<Pending>& batch);

    // ---- On a reader's thread

    QSqlDatabase reader();
};

std::string defaultFolder() {
    return s(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

Recorder::Recorder() : impl_(std::make_shared<Impl>()) {
    const QString id = QString::number(quintptr(impl_.get()), 16);
    impl_->writeConnection = "record-write-" + id;
    impl_->readConnection = "record-read-" + id;
}

Recorder::~Recorder() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->wake.notify_all();
    if (impl_->writer.joinable()) impl_->writer.join();
    if (QSqlDatabase::contains(impl_->readConnection)) {
        QSqlDatabase::database(impl_->readConnection, false).close();
        QSqlDatabase::removeDatabase(impl_->readConnection);
    }
}

void Recorder::open(const std::string& folder, StartMode mode,
                    std::chrono::milliseconds openAfter) {
    std::lock_guard lock(impl_->mutex);
    if (impl_->started) return;
    impl_->mode = mode;
    impl_->openAfter = openAfter;
    impl_->folder = folder.empty() ? defaultFolder() : folder;
    impl_->path = s(QDir(q(impl_->folder)).filePath(FileName));
    if (mode == StartMode::DoNotRecord) {
        impl_->problem = "きろくは とめてあります（--no-record）";
        return;
    }
    impl_->started = true;
    impl_->writer = std::thread([impl = impl_.get()] { impl->writeLoop(); });
}

void Recorder::setBusyTimeout(std::chrono::milliseconds limit) {
    std::lock_guard lock(impl_->mutex);
    impl_->busyTimeoutMs = int(limit.count());
}

bool Recorder::recording() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->started;
}

void Recorder::add(Result r) noexcept {
    try {
        addAt(std::move(r), s(QDateTime::currentDateTime().toString(TimeFormat)));
    } catch (...) {
        // Recording never troubles a sheet.
    }
}

void Recorder::addAt(Result r, std::string when) noexcept {
    try {
        {
            std::lock_guard lock(impl_->mutex);
            if (!impl_->started) return;
            impl_->queue.push_back({std::move(r), std::move(when)});
            if (impl_->queue.size() > MaxQueued) {
                impl_->queue.pop_front();
                impl_->problem = "きろくが かきこめないので、ふるい けっかを すてました";
            }
        }
        impl_->wake.notify_one();
    } catch (...) {
    }
}

bool Recorder::flush(std::chrono::milliseconds limit) {
    std::unique_lock lock(impl_->mutex);
    const long long failures = impl_->failures;
    impl_->settled.wait_for(lock, limit,
                            [&] { return impl_->queue.empty() || impl_->failures != failures; });
    return impl_->queue.empty();
}

long long Recorder::committed() const {
    return impl_->stored.load();
}

std::string Recorder::status() const {
    std::lock_guard lock(impl_->mutex);
    if (impl_->mode == StartMode::DoNotRecord && impl_->problem.empty())
        return "きろくは ひらいていません";
    return impl_->problem.empty() ? impl_->note : impl_->problem;
}

std::string Recorder::filePath() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->path;
}

std::string Recorder::folder() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->folder;
}

// ---- The writer

void Recorder::Impl::writeLoop() {
    {
        QSqlDatabase db;
        {
            std::unique_lock lock(mutex);
            wake.wait_for(lock, openAfter, [&] { return stopping || !queue.empty(); });
        }
        // Opened before the first result, so the record window can tell what is wrong early.
        bool ready = openFile(db);
        std::chrono::milliseconds backoff{0};
        for (;;) {
            std::vector<Pending> batch;
            {
                std::unique_lock lock(mutex);
                if (backoff.count() > 0) wake.wait_for(lock, backoff, [&] { return stopping; });
                wake.wait(lock, [&] { return stopping || !queue.empty(); });
                if (queue.empty()) break;
                batch.assign(queue.begin(), queue.end());
            }
            if (!ready) ready = openFile(db);
            const bool ok = ready && store(db, batch);
            {
                std::lock_guard lock(mutex);
                if (ok) {
                    // Only the stored ones leave: the queue may have dropped its oldest meanwhile.
                    queue.erase(queue.begin(),
                                queue.begin() + std::min(batch.size(), queue.size()));
                    stored += static_cast<long long>(batch.size());
                    problem.clear();
                    backoff = std::chrono::milliseconds(0);
                } else {
                    ++failures;
                    ready = false;
                    backoff = std::min(std::chrono::milliseconds(2000),
                                       std::max(std::chrono::milliseconds(100), backoff * 2));
                }
            }
            settled.notify_all();
            if (!ok) {
                if (db.isOpen()) db.close();
                std::lock_guard lock(mutex);
                if (stopping) break; // given up at the end: the program is closing
            }
        }
        if (db.isOpen()) db.close();
    }
    if (QSqlDatabase::contains(writeConnection)) QSqlDatabase::removeDatabase(writeConnection);
    settled.notify_all();
}

bool Recorder::Impl::openFile(QSqlDatabase& db) {
    const QString dir = q(folder);
    if (!QDir().mkpath(dir)) {
        setProblem("きろくの フォルダーが つくれません: " + folder);
        return false;
    }
    if (!QSqlDatabase::isDriverAvailable("QSQLITE")) {
        setProblem("きろくに つかう SQLite が ありません（libqt6sql6-sqlite）");
        return false;
    }
    if (!db.isValid()) {
        db = QSqlDatabase::addDatabase("QSQLITE", writeConnection);
    }
    {
        std::lock_guard lock(mutex);
        db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=" + QString::number(busyTimeoutMs));
    }
    db.setDatabaseName(q(path));
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!db.open()) {
            setProblem("きろくの ファイルが ひらけません: " + s(db.lastError().text()));
            return false;
        }
        QSqlQuery check(db);
        const bool checked = check.exec("PRAGMA quick_check") && check.next();
        if (checked && check.value(0).toString() == "ok") break;
        if (!checked && !isCorrupt(check.lastError())) {
            setProblem("きろくの ファイルが よめません: " + s(check.lastError().text()));
            db.close();
            return false;
        }
        check.finish();
        if (attempt == 1 || !moveAside(db)) return false;
    }
    QSqlQuery wal(db);
    if (!wal.exec("PRAGMA journal_mode=WAL") || !wal.next() ||
        wal.value(0).toString().compare("wal", Qt::CaseInsensitive) != 0) {
        setProblem("きろくの ファイルに かけません: " + s(wal.lastError().text()));
        db.close();
        return false;
    }
    wal.finish();
    // Every commit reaches the disk before the next result is taken: the writer is off the
    // event thread, so the wait costs a sheet nothing, and a result once stored survives a
    // killed program or a power cut.
    QSqlQuery(db).exec("PRAGMA synchronous=FULL");
    if (!migrate(db)) {
        db.close();
        return false;
    }
    return true;
}

bool Recorder::Impl::moveAside(QSqlDatabase& db) {
    db.close();
    const QString stamp = QDateTime::currentDateTime().toString("yyyy-MM-dd_HH-mm-ss");
    const QString from = q(path);
    QString to = QDir(q(folder)).filePath("record-broken-" + stamp + ".sqlite");
    for (int n = 2; QFileInfo::exists(to); ++n)
        to = QDir(q(folder)).filePath("record-broken-" + stamp + "-" + QString::number(n) +
                                      ".sqlite");
    if (!QFile::rename(from, to)) {
        setProblem("こわれた きろくを うつせません: " + path);
        return false;
    }
    for (const char* tail : {"-wal", "-shm"})
        if (QFileInfo::exists(from + tail)) QFile::rename(from + tail, to + tail);
    ++fileGeneration;
    std::lock_guard lock(mutex);
    note = "こわれた きろくを " + s(QFileInfo(to).fileName()) +
           " に のこして、あたらしく はじめました";
    return true;
}

bool Recorder::Impl::migrate(QSqlDatabase& db) {
    // Each step runs in its own write transaction and reads the version again inside it, so
    // two copies of the program starting together do not both run it.
    struct Step {
        int To;
        std::vector<const char*> Sql;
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
    };
    QSqlQuery query(db);
    const auto version = [&]() -> int {
        return query.exec("PRAGMA user_version") && query.next() ? query.value(0).toInt() : -1;
    };
    const int found = version();
    if (found < 0) {
        setProblem("きろくの ファイルが よめません: " + s(query.lastError().text()));
        return false;
    }
    if (found > SchemaVersion) {
        setProblem("きろくは あたらしい プログラムで つくられています");
        return false;
    }
    for (const Step& step : steps) {
        if (version() >= step.To) continue;
        if (!query.exec("BEGIN IMMEDIATE")) {
            setProblem("きろくを じゅんび できません: " + s(query.lastError().text()));
            return false;
        }
        bool ok = true;
        if (version() < step.To) {
            for (const char* sql : step.Sql)
                ok = ok && query.exec(sql);
            ok = ok && query.exec("PRAGMA user_version = " + QString::number(step.To));
        }
        if (!ok || !query.exec("COMMIT")) {
            setProblem("きろくを じゅんび できません: " + s(query.lastError().text()));
            query.exec("ROLLBACK");
            return false;
        }
    }
    return true;
}

bool Recorder::Impl::store(QSqlDatabase& db, const std::vector<Pending>& batch) {
    QSqlQuery query(db);
    if (!query.exec("BEGIN IMMEDIATE")) {
        setProblem("きろくを かきこめません: " + s(query.lastError().text()));
        return false;
    }
    bool ok = query.prepare("INSERT INTO results (at, window, title, exercise, level, score, "
                            "full_score, seconds, name) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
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
        query.addBindValue(q(p.R.Name).trimmed());
        ok = query.exec();
    }
    QSqlQuery end(db);
    if (ok && end.exec("COMMIT")) return true;
    setProblem("きろくを かきこめません: " + s((ok ? end.lastError() : query.lastError()).text()));
    end.exec("ROLLBACK");
    return false;
}

// ---- Reading

QSqlDatabase Recorder::Impl::reader() {
    const unsigned generation = fileGeneration.load();
    QSqlDatabase db = QSqlDatabase::contains(readConnection)
                          ? QSqlDatabase::database(readConnection, false)
                          : QSqlDatabase::addDatabase("QSQLITE", readConnection);
    if (db.isOpen() && generation == readGeneration) return db;
    db.close();
    readGeneration = generation;
    {
        std::lock_guard lock(mutex);
        if (!started || !QFileInfo::exists(q(path))) return db;
    }
    {
        std::lock_guard lock(mutex);
        db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=" + QString::number(busyTimeoutMs));
    }
    db.setDatabaseName(q(path));
    // A year of a class's results is a few megabytes: read through memory mapping, it opens
    // the record window in a fraction of the time page-by-page reads take.
    if (db.open()) QSqlQuery(db).exec("PRAGMA mmap_size = 268435456");
    return db;
}

namespace {
Entry entryOf(const QSqlQuery& r) {
    Entry e;
    e.Id = r.value(0).toLongLong();
    e.When = s(r.value(1).toString());
    e.Of.Window = s(r.value(2).toString());
    e.Of.Title = s(r.value(3).toString());
    e.Of.Exercise = s(r.value(4).toString());
    e.Of.Level = s(r.value(5).toString());
    e.Of.Score = r.value(6).toInt();
    e.Of.FullScore = r.value(7).toInt();
    e.Of.Seconds = r.value(8).toInt();
    e.Of.Name = s(r.value(9).toString());
    return e;
}
constexpr const char* EntryColumns =
    "SELECT id, at, window, title, exercise, level, score, full_score, seconds, name "
    "FROM results";
} // namespace

std::vector<std::string> Recorder::names() {
    std::vector<std::string> out;
    QSqlDatabase db = impl_->reader();
    if (!db.isOpen()) return out;
    QSqlQuery query(db);
    if (!run(query, "SELECT DISTINCT name FROM results ORDER BY name")) return out;
    while (query.next())
        out.push_back(s(query.value(0).toString()));
    return out;
}

std::vector<Drill> Recorder::drills() {
    std::vector<Drill> out;
    QSqlDatabase db = impl_->reader();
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

std::vector<Entry> Recorder::latest(const Filter& f, int limit) {
    std::vector<Entry> out;
    QSqlDatabase db = impl_->reader();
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

std::vector<Entry> Recorder::all(const Filter& f) {
    std::vector<Entry> out;
    QSqlDatabase db = impl_->reader();
    if (!db.isOpen()) return out;
    const Where w = whereOf(f);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!run(query, QString(EntryColumns) + w.Sql + " ORDER BY at, id", w.Values)) return out;
    while (query.next())
        out.push_back(entryOf(query));
    return out;
}

long long Recorder::count(const Filter& f) {
    QSqlDatabase db = impl_->reader();
    if (!db.isOpen()) return 0;
    const Where w = whereOf(f);
    QSqlQuery query(db);
    if (!run(query, "SELECT count(*) FROM results" + w.Sql, w.Values) || !query.next()) return 0;
    return query.value(0).toLongLong();
}

Series Recorder::series(const Filter& f, int perResultUpTo) {
    Series out;
    QSqlDatabase db = impl_->reader();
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

std::vector<Recorder::NamedSeries> Recorder::seriesByName(const Filter& f, int perResultUpTo) {
    std::vector<NamedSeries> out;
    QSqlDatabase db = impl_->reader();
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
    return out;
}

long long Recorder::erase(const Filter& f) {
    QSqlDatabase db = impl_->reader();
    if (!db.isOpen()) return -1;
    const Where w = whereOf(f);
    QSqlQuery query(db);
    if (!run(query, "DELETE FROM results" + w.Sql, w.Values)) {
        impl_->setProblem("きろくを けせません: " + s(query.lastError().text()));
        return -1;
    }
    return query.numRowsAffected();
}

std::string Recorder::writeCsv(const Filter& f, const std::string& folder) {
    const std::vector<Entry> rows = all(f);
    if (!QDir().mkpath(q(folder))) {
        impl_->setProblem("CSVの フォルダーが つくれません: " + folder);
        return {};
    }
    const QString name =
        "きろく_" + QDateTime::currentDateTime().toString("yyyy-MM-dd_HH-mm-ss") + ".csv";
    const QString path = QDir(q(folder)).filePath(name);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        impl_->setProblem("CSVが かけません: " + s(path));
        return {};
    }
    // A byte-order mark first, so spreadsheet programs read the Japanese as UTF-8.
    QByteArray out("\xEF\xBB\xBF");
    const auto field = [](const std::string& text) {
        QByteArray b = QByteArray::fromStdString(text);
        if (b.contains(',') || b.contains('"') || b.contains('\n') || b.contains('\r'))
            b = '"' + b.replace("\"", "\"\"") + '"';
        return b;
    };
    out += QByteArray::fromStdString(CsvHeader) + "\r\n";
    for (const Entry& e : rows) {
        const std::vector<std::string> cells{e.When,
                                             e.Of.Window,
                                             e.Of.Title,
                                             e.Of.Exercise,
                                             e.Of.Level,
                                             std::to_string(e.Of.Score),
                                             std::to_string(e.Of.FullScore),
                                             std::to_string(e.Of.Seconds),
                                             e.Of.Name};
        QByteArrayList line;
        for (const std::string& c : cells)
            line << field(c);
        out += line.join(',') + "\r\n";
    }
    file.write(out);
    if (!file.commit()) {
        impl_->setProblem("CSVが かけません: " + s(path));
        return {};
    }
    return s(path);
}

} // namespace record
