// The teacher's side of the class server, in the classroom module: the class's results read
// over Qt's PostgreSQL driver on the thread that made the reader (the class watch's for the
// class view, the event thread for the record window). It only reads; the class board's rules
// are learning::settle's.
//
// Every statement names the class's id itself (besides the server's row-level security), so
// the server's indexes on (class_id, …) serve it. The session runs in this computer's time
// zone, so the server turns times into local ones and "this week" and "today" mean the
// teacher's week and day. Waits are bounded: connecting by the CONNINFO's connect_timeout,
// each statement by statement_timeout and, should the server stop answering altogether, by
// the client's own deadline; a server found down is not asked again for a while, so a window
// that reads a dozen things does not wait a dozen times.
//
// What each read may hold is bounded too, whatever the pupils' role has added: a page of
// accounts, names and titles cut to their length, at most a few names for an account.
#include "learning/evidence.h"
#include "platform/classroom/class_server.h"
#include "platform/classroom/pg/pg_conninfo.h"
#include "platform/classroom/pg/pg_deadline.h"
#include "platform/store/sql_rows.h"
#include "windows/windows.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QVariant>

#include <algorithm>
#include <map>
#include <optional>

namespace classroom {

namespace {

using namespace learning;
using store::sql::marks;
using store::sql::q;
using store::sql::s;
using store::sql::TimeFormat;
using store::sql::tryOf;

constexpr int StatementTimeoutMs = 10000;
// Names shown beside an account, the most used first.
constexpr int NamesPerPupil = 4;
// The client's bound: the server's own timeout first, then the client's if the server is
// silent.
constexpr std::chrono::milliseconds StatementBound{StatementTimeoutMs + 2000};
// After a failed connection, reads answer nothing at once for this long before trying again.
constexpr qint64 RetryAfterMs = 30000;
// A ping is a round trip that answers at once, or the connection is taken as lost.
constexpr std::chrono::milliseconds PingBound{4000};

// A column of timestamptz as this computer's local time, the session being in its zone.
QString localTime(const QString& column) {
    return "to_char(" + column + ", 'YYYY-MM-DD HH24:MI:SS')";
}

// A result's columns, as an Entry reads them.
constexpr const char* EntryColumns =
    "SELECT to_char(at, 'YYYY-MM-DD HH24:MI:SS'), left(drill, 64), left(title, 64), "
    "left(exercise, 64), left(level, 64), score, full_score, seconds, left(name, 64), finished "
    "FROM sansu.results";
// A problem with its result's time, typed name and drill.
constexpr const char* TryColumns =
    "SELECT to_char(r.at, 'YYYY-MM-DD HH24:MI:SS'), left(r.name, 64), left(r.drill, 64), "
    "left(p.key, 64), left(p.typed, 64), left(p.answer, 64), p.verdict, p.position, p.ms "
    "FROM sansu.problems p JOIN sansu.results r ON r.id = p.result_id";

// Only what is a try (learning/evidence.h): a box left blank on a sheet is none, nor any box
// of a sheet sent with nothing typed.
const QString Tried = " AND " + QString::fromStdString(learning::evidence::tryCondition("p."));

double msOf(const QString& localWhen) {
    return double(QDateTime::fromString(localWhen, TimeFormat).toMSecsSinceEpoch());
}

// Drills in the window table's order (the menu's); others after them, by name.
bool byWindow(const std::string& a, const std::string& b) {
    const size_t pa = windows::placeOf(a), pb = windows::placeOf(b);
    if (pa != pb) return pa < pb;
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// One teacher's class, over a connection of its own on its thread. It reads and
// listens; it writes nothing, keeps no rows between reads, and never shows its CONNINFO.
class PgClassReader final : public ClassReader {
public:
    explicit PgClassReader(std::string conninfo)
        : conninfo_(std::move(conninfo)),
          connection_("class-read-" + QString::number(quintptr(this), 16)) {}
    ~PgClassReader() override {
        close();
        if (QSqlDatabase::contains(connection_)) QSqlDatabase::removeDatabase(connection_);
    }
    PgClassReader(const PgClassReader&) = delete;
    PgClassReader& operator=(const PgClassReader&) = delete;

    bool connect(std::string* why) override;
    ClassRole role() const override { return role_; }
    Board board() override;
    void onNews(std::function<void()> news) override {
        news_ = std::move(news);
        if (news_ && ready()) listen();
    }
    std::string status() const override { return status_; }
    Ping ping() override;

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
    std::vector<Try> timed(const Filter& f, Period p) override;
    std::vector<learning::ClassWork> work() override;
    long long setWork(const learning::Assignment& a, const std::vector<std::string>& accounts,
                      std::string* why) override;
    bool takeBackWork(long long id, std::string* why) override;
    long long erase(const Filter&) override { return -1; } // the teacher reads only

private:
    QSqlDatabase db() const { return QSqlDatabase::database(connection_, false); }
    // Connected as the teacher of a class; a server found down is tried again only after a
    // while.
    bool ready();
    void listen();
    bool run(QSqlQuery& query, const QString& sql, const QVariantList& values = {},
             std::chrono::milliseconds within = StatementBound);
    void close();
    // The class, the filter's account and drill (of results aliased `r` when `alias` says
    // so) and, with a period, the time it starts at.
    QString whereOf(const Filter& f, QVariantList& values, const QString& alias = {},
                    std::optional<Period> p = std::nullopt) const;

    const std::string conninfo_;
    const QString connection_;
    int classId_ = 0;
    std::string className_;
    ClassRole role_ = ClassRole::Unknown;
    std::string status_;
    std::function<void()> news_;
    QElapsedTimer lastTry_;
    QMetaObject::Connection listening_; // to the driver's news, while subscribed
    QString channel_;                   // the class's news, told to its teacher only
    PgDeadline deadline_;
};

bool PgClassReader::connect(std::string* why) {
    lastTry_.start();
    const auto failed = [&](std::string reason) {
        status_ = std::move(reason);
        if (why) *why = status_;
        return false;
    };
    if (!QSqlDatabase::isDriverAvailable("QPSQL"))
        return failed("クラスのサーバーに つかう PostgreSQL の ドライバーが ありません"
                      "（libqt6sql6-psql）");
    const PgOptions options = pgConnectOptions(conninfo_);
    if (!options.Error.isEmpty())
        return failed("クラスのサーバーの せつぞくが よめません: " + s(options.Error));
    close();
    QSqlDatabase conn = QSqlDatabase::contains(connection_)
                            ? db()
                            : QSqlDatabase::addDatabase("QPSQL", connection_);
    conn.setConnectOptions(options.Options);
    if (!conn.open()) {
        const std::string reason = pgReason(conn.lastError());
        conn.close();
        return failed(reason);
    }
    QSqlQuery query(conn);
    PgDeadline::Scope bound(deadline_, pgHandle(conn), StatementBound);
    // The session in this computer's zone (by name, or by its offset where the server does not
    // know the name), each statement bounded in time.
    const QTimeZone zone = QTimeZone::systemTimeZone();
    bool zoned = query.prepare("SELECT set_config('TimeZone', ?, false)");
    query.addBindValue(QString::fromUtf8(zone.id()));
    zoned = zoned && query.exec();
    if (!zoned) {
        const int offset = zone.offsetFromUtc(QDateTime::currentDateTime());
        zoned = query.exec(QString("SET TIME ZONE INTERVAL '%1%2:%3' HOUR TO MINUTE")
                               .arg(offset < 0 ? '-' : '+')
                               .arg(std::abs(offset) / 3600, 2, 10, QChar('0'))
                               .arg(std::abs(offset) % 3600 / 60, 2, 10, QChar('0')));
    }
    if (!zoned || !query.exec("SET statement_timeout = " + QString::number(StatementTimeoutMs)) ||
        !query.exec("SELECT id, name, teacher, channel FROM sansu.my_class()")) {
        const std::string reason = pgReason(query.lastError(), bound.expired());
        close();
        return failed(reason);
    }
    if (!query.next()) {
        role_ = ClassRole::Neither;
        close();
        return failed("クラスのサーバーに この ユーザーの クラスが ありません");
    }
    classId_ = query.value(0).toInt();
    className_ = s(query.value(1).toString());
    role_ = query.value(2).toBool() ? ClassRole::Teacher : ClassRole::Pupils;
    channel_ = query.value(3).toString();
    if (role_ != ClassRole::Teacher)
        return failed("クラスのサーバーの この ユーザーは せいとの コンピューター ようです"
                      "（クラスを よめません）");
    status_.clear();
    if (news_) listen();
    return true;
}

void PgClassReader::close() {
    // Before the socket goes: a deadline still armed would otherwise shut a descriptor that
    // the system may already have given to another file.
    deadline_.disarm();
    QObject::disconnect(listening_);
    listening_ = {};
    if (QSqlDatabase::contains(connection_)) db().close();
}

bool PgClassReader::ready() {
    if (role_ == ClassRole::Teacher && db().isOpen()) return true;
    if (role_ == ClassRole::Pupils || role_ == ClassRole::Neither) return false;
    if (lastTry_.isValid() && lastTry_.elapsed() < RetryAfterMs) return false;
    return connect(nullptr);
}

void PgClassReader::listen() {
    if (listening_) return;
    QSqlDriver* driver = db().driver();
    // The class's channel is a name only its teacher learns: news can be neither read nor
    // forged by a pupil of this class or any other.
    const QString channel = channel_;
    if (!driver || channel.isEmpty() || !driver->subscribeToNotification(channel)) {
        status_ = "クラスのサーバーの しらせが うけられません";
        return;
    }
    // The driver tells on the thread of its connection, the event thread.
    listening_ = QObject::connect(driver, &QSqlDriver::notification, driver,
                                  [this, channel](const QString& name) {
                                      if (name == channel && news_) news_();
                                  });
}

ClassReader::Ping PgClassReader::ping() {
    if (role_ == ClassRole::Pupils || role_ == ClassRole::Neither) return Ping::Away;
    // Reconnecting also listens again: the old connection's LISTEN went with it. The driver
    // closes a connection itself when it finds its socket gone.
    if (!db().isOpen()) return connect(nullptr) ? Ping::Reconnected : Ping::Away;
    QSqlQuery query(db());
    if (run(query, "SELECT 1", {}, PingBound)) return Ping::Answered;
    // Whatever kept a bare "SELECT 1" from answering, the connection is not to be trusted.
    if (db().isOpen()) {
        query.finish();
        close();
        lastTry_.start();
    }
    return Ping::Away;
}

bool PgClassReader::run(QSqlQuery& query, const QString& sql, const QVariantList& values,
                        std::chrono::milliseconds within) {
    query.setForwardOnly(true);
    bool ok = false, late = false;
    {
        // Preparing is a round trip to the server too.
        PgDeadline::Scope bound(deadline_, pgHandle(db()), within);
        ok = query.prepare(sql);
        for (const QVariant& v : values)
            query.addBindValue(v);
        ok = ok && query.exec();
        late = bound.expired();
    }
    if (ok) {
        status_.clear();
        return true;
    }
    const QSqlError e = query.lastError();
    status_ = pgReason(e, late);
    // A lost connection (no state from the server, or a connection exception or shutdown):
    // closed, so that the next read after a while connects again.
    const QString code = e.nativeErrorCode();
    if (late || code.isEmpty() || code.startsWith("08") || code.startsWith("57P")) {
        query.finish();
        close();
        lastTry_.start();
    }
    return false;
}

QString PgClassReader::whereOf(const Filter& f, QVariantList& values, const QString& alias,
                               std::optional<Period> p) const {
    const QString r = alias.isEmpty() ? QString() : alias + ".";
    QString sql = " WHERE " + r + "class_id = " + QString::number(classId_);
    if (f.Who == Filter::Names::One) {
        sql += " AND " + r + "account = ?";
        values << q(f.Name);
    }
    if (!f.Window.empty()) {
        sql += " AND " + r + "drill = ?";
        values << q(f.Window);
    }
    const Period within = p.value_or(f.Within);
    if (within == Period::ThisWeek) sql += " AND " + r + "at >= date_trunc('week', now())";
    if (within == Period::ThisMonth) sql += " AND " + r + "at >= date_trunc('month', now())";
    if (within == Period::Today) sql += " AND " + r + "at >= date_trunc('day', now())";
    return sql;
}

// ---- Reading, as the record window does

std::vector<std::string> PgClassReader::names() {
    std::vector<std::string> out;
    if (!ready()) return out;
    QSqlQuery query(db());
    if (!run(query, "SELECT DISTINCT account FROM sansu.results WHERE class_id = " +
                        QString::number(classId_) + " ORDER BY account"))
        return out;
    while (query.next())
        out.push_back(s(query.value(0).toString()));
    return out;
}

std::vector<Drill> PgClassReader::drills() {
    std::vector<Drill> out;
    if (!ready()) return out;
    QSqlQuery query(db());
    // Each drill under the title it was last played with.
    if (!run(query,
             "SELECT DISTINCT ON (drill) left(drill, 64), left(title, 64) FROM sansu.results "
             "WHERE class_id = " +
                 QString::number(classId_) + " ORDER BY drill, at DESC"))
        return out;
    while (query.next())
        out.push_back({s(query.value(0).toString()), s(query.value(1).toString())});
    std::sort(out.begin(), out.end(),
              [](const Drill& a, const Drill& b) { return byWindow(a.Window, b.Window); });
    return out;
}

std::vector<Entry> PgClassReader::latest(const Filter& f, int limit) {
    std::vector<Entry> out;
    if (!ready()) return out;
    QVariantList values;
    const QString where = whereOf(f, values);
    values << limit;
    QSqlQuery query(db());
    if (!run(query, EntryColumns + where + " ORDER BY at DESC, id DESC LIMIT ?", values))
        return out;
    while (query.next())
        out.push_back(store::sql::entryFrom(query, 0));
    return out;
}

std::vector<Entry> PgClassReader::all(const Filter& f) {
    std::vector<Entry> out;
    if (!ready()) return out;
    QVariantList values;
    const QString where = whereOf(f, values);
    QSqlQuery query(db());
    if (!run(query, EntryColumns + where + " ORDER BY at, id", values)) return out;
    while (query.next())
        out.push_back(store::sql::entryFrom(query, 0));
    return out;
}

long long PgClassReader::count(const Filter& f) {
    if (!ready()) return 0;
    QVariantList values;
    const QString where = whereOf(f, values);
    QSqlQuery query(db());
    if (!run(query, "SELECT count(*) FROM sansu.results" + where, values) || !query.next())
        return 0;
    return query.value(0).toLongLong();
}

Series PgClassReader::series(const Filter& f, int perResultUpTo) {
    Series out;
    if (!ready()) return out;
    out.DailyMeans = count(f) > perResultUpTo;
    QVariantList values;
    const QString where = whereOf(f, values);
    const QString percent = "score * 100.0 / greatest(full_score, 1)";
    const QString day = "to_char(at, 'YYYY-MM-DD')";
    const QString sql = out.DailyMeans
                            ? "SELECT " + day + " || ' 12:00:00', avg(" + percent +
                                  "), avg(seconds) FROM sansu.results" + where + " GROUP BY " +
                                  day + " ORDER BY 1"
                            : "SELECT " + localTime("at") + ", " + percent +
                                  ", seconds FROM sansu.results" + where + " ORDER BY at, id";
    QSqlQuery query(db());
    if (!run(query, sql, values)) return out;
    while (query.next())
        out.Points.push_back({msOf(query.value(0).toString()), query.value(1).toDouble(),
                              query.value(2).toDouble()});
    return out;
}

std::vector<NamedSeries> PgClassReader::seriesByName(const Filter& f, int perResultUpTo) {
    std::vector<NamedSeries> out;
    if (!ready()) return out;
    QVariantList values;
    const QString where = whereOf(f, values);
    QSqlQuery query(db());
    if (!run(query,
             "SELECT coalesce(max(n), 0) FROM (SELECT count(*) AS n FROM sansu.results" + where +
                 " GROUP BY account) c",
             values) ||
        !query.next())
        return out;
    const bool daily = query.value(0).toLongLong() > perResultUpTo;
    const QString percent = "score * 100.0 / greatest(full_score, 1)";
    const QString day = "to_char(at, 'YYYY-MM-DD')";
    const QString sql = daily ? "SELECT account, " + day + " || ' 12:00:00', avg(" + percent +
                                    "), avg(seconds) FROM sansu.results" + where +
                                    " GROUP BY account, " + day + " ORDER BY 1, 2"
                              : "SELECT account, " + localTime("at") + ", " + percent +
                                    ", seconds FROM sansu.results" + where +
                                    " ORDER BY account, at, id";
    QSqlQuery points(db());
    if (!run(points, sql, values)) return out;
    while (points.next()) {
        const std::string account = s(points.value(0).toString());
        if (out.empty() || out.back().Name != account) out.push_back({account, {{}, daily}});
        out.back().Of.Points.push_back({msOf(points.value(1).toString()),
                                        points.value(2).toDouble(), points.value(3).toDouble()});
    }
    return out;
}

std::vector<Fact> PgClassReader::facts(const Filter& f, Period p) {
    std::vector<Fact> out;
    if (!ready()) return out;
    QVariantList values;
    // Both tables named by the class, so each is read through its own index.
    const QString where =
        whereOf(f, values, "r", p) + " AND p.class_id = " + QString::number(classId_);
    QSqlQuery query(db());
    if (!run(query,
             "SELECT left(r.drill, 64), left(p.key, 64), count(*), "
             "count(*) FILTER (WHERE p.verdict <> 0) "
             "FROM sansu.problems p JOIN sansu.results r ON r.id = p.result_id" +
                 where + Tried + " GROUP BY 1, 2",
             values))
        return out;
    while (query.next())
        out.push_back({.Window = s(query.value(0).toString()),
                       .Key = s(query.value(1).toString()),
                       .Tries = query.value(2).toInt(),
                       .Missed = query.value(3).toInt()});
    return out;
}

std::vector<Try> PgClassReader::tries(const Filter& f, Period p,
                                      const std::vector<std::string>& keys,
                                      const std::vector<std::string>& windows, int limit) {
    std::vector<Try> out;
    const std::optional<std::vector<std::string>> drills = learning::drillsOf(f, windows);
    if (keys.empty() || !drills || !ready()) return out;
    Filter byAccount = f;
    byAccount.Window.clear();
    QVariantList values;
    QString where = whereOf(byAccount, values, "r", p) +
                    " AND p.class_id = " + QString::number(classId_) + " AND p.key IN (" +
                    marks(keys.size()) + ")";
    for (const std::string& k : keys)
        values << q(k);
    const std::vector<std::string>& inWindows = *drills;
    if (!inWindows.empty()) {
        where += " AND r.drill IN (" + marks(inWindows.size()) + ")";
        for (const std::string& w : inWindows)
            values << q(w);
    }
    // As facts() counts them.
    where += Tried;
    values << limit;
    QSqlQuery query(db());
    if (!run(query, TryColumns + where + " ORDER BY r.at DESC, r.id DESC, p.position LIMIT ?",
             values))
        return out;
    while (query.next())
        out.push_back(tryOf(query));
    return out;
}

std::vector<Try> PgClassReader::timed(const Filter& f, Period p) {
    std::vector<Try> out;
    if (!ready()) return out;
    QVariantList values;
    QString where = whereOf(f, values, "r", p) + " AND p.class_id = " + QString::number(classId_) +
                    " AND r.drill = ? AND p.ms IS NOT NULL";
    values << q(std::string(windows::Review));
    QSqlQuery query(db());
    if (!run(query, TryColumns + where + " ORDER BY r.at, r.id, p.position", values)) return out;
    while (query.next())
        out.push_back(tryOf(query));
    return out;
}

std::vector<Try> PgClassReader::problems(const Filter& f) {
    std::vector<Try> out;
    if (!ready()) return out;
    QVariantList values;
    const QString where =
        whereOf(f, values, "r") + " AND p.class_id = " + QString::number(classId_);
    QSqlQuery query(db());
    if (!run(query, TryColumns + where + " ORDER BY r.at, r.id, p.position", values)) return out;
    while (query.next())
        out.push_back(tryOf(query));
    return out;
}

// ---- かだい

std::vector<learning::ClassWork> PgClassReader::work() {
    std::vector<learning::ClassWork> out;
    if (!ready()) return out;
    const QString klass = QString::number(classId_);
    QSqlQuery query(db());
    if (!run(query, "SELECT id, drill, exercise, level, times, to_char(first_day, 'YYYY-MM-DD'), "
                    "to_char(last_day, 'YYYY-MM-DD'), array_to_string(accounts, E'\\n') "
                    "FROM sansu.assignments WHERE class_id = " +
                        klass + " ORDER BY last_day DESC, id DESC LIMIT 200"))
        return out;
    std::map<long long, size_t> at;
    while (query.next()) {
        learning::ClassWork w;
        w.Of = {.Id = query.value(0).toLongLong(),
                .Window = s(query.value(1).toString()),
                // A server of before keeps captions: read as ids.
                .Exercise = windows::idOf(s(query.value(1).toString()), windows::Choice::Exercise,
                                          s(query.value(2).toString())),
                .Level = windows::idOf(s(query.value(1).toString()), windows::Choice::Level,
                                       s(query.value(3).toString())),
                .Times = query.value(4).toInt(),
                .FirstDay = s(query.value(5).toString()),
                .LastDay = s(query.value(6).toString())};
        for (const QString& a : query.value(7).toString().split('\n', Qt::SkipEmptyParts))
            w.Accounts.push_back(s(a));
        at[w.Of.Id] = out.size();
        out.push_back(std::move(w));
    }
    if (out.empty()) return out;
    // Each pupil's results of the drill within the days, through the index of a pupil's drill
    // by time; which of them count, and how, is the rule's (learning/assignments.h).
    QSqlQuery done(db());
    if (!run(done,
             "SELECT a.id, r.account, to_char(r.at, 'YYYY-MM-DD HH24:MI:SS'), r.drill, r.title, "
             "r.exercise, r.level, r.score, r.full_score, r.seconds, r.name, r.finished "
             "FROM sansu.assignments a JOIN sansu.results r ON r.class_id = a.class_id "
             "AND r.drill = a.drill AND r.at >= a.first_day AND r.at < a.last_day + 1 "
             "WHERE a.class_id = " +
                 klass + " ORDER BY a.id, r.account"))
        return out;
    long long id = 0;
    std::string account;
    std::vector<learning::Entry> results;
    const auto pupilDone = [&] {
        const auto it = at.find(id);
        if (it == at.end() || results.empty()) return;
        learning::ClassWork& w = out[it->second];
        if (const auto progress = learning::progressOf(w.Of, results))
            w.Pupils.push_back({account, *progress});
        results.clear();
    };
    while (done.next()) {
        const long long rowId = done.value(0).toLongLong();
        const std::string rowAccount = s(done.value(1).toString());
        if (rowId != id || rowAccount != account) {
            pupilDone();
            id = rowId;
            account = rowAccount;
        }
        results.push_back(store::sql::entryFrom(done, 2));
    }
    pupilDone();
    return out;
}

long long PgClassReader::setWork(const learning::Assignment& a,
                                 const std::vector<std::string>& accounts, std::string* why) {
    if (!ready()) {
        *why = status_;
        return 0;
    }
    QStringList list;
    for (const std::string& account : accounts)
        list << q(account);
    QSqlQuery query(db());
    if (!run(query,
             "INSERT INTO sansu.assignments (class_id, drill, exercise, level, times, first_day, "
             "last_day, accounts) VALUES (" +
                 QString::number(classId_) +
                 ", ?, coalesce(?, ''), coalesce(?, ''), ?, ?::date, ?::date, "
                 "coalesce(string_to_array(nullif(?, ''), E'\\n'), '{}')) RETURNING id",
             {q(a.Window), q(a.Exercise), q(a.Level), a.Times, q(a.FirstDay), q(a.LastDay),
              list.join('\n')}) ||
        !query.next()) {
        *why = "かだいを出せませんでした";
        return 0;
    }
    return query.value(0).toLongLong();
}

bool PgClassReader::takeBackWork(long long id, std::string* why) {
    if (!ready()) {
        *why = status_;
        return false;
    }
    QSqlQuery query(db());
    if (!run(query, "DELETE FROM sansu.assignments WHERE id = ?", {qlonglong(id)})) {
        *why = "かだいを消せませんでした";
        return false;
    }
    return true;
}

// ---- The class view's table

Board PgClassReader::board() {
    Board out;
    out.ClassName = className_;
    if (!ready()) return out;
    const QString klass = QString::number(classId_);
    std::map<std::string, BoardRow> rows;

    // Each pupil's drills: sheets this week and ever, from the (class, account, drill, at)
    // index alone; then each one's last three sheets, newest first, three rows of that index.
    QSqlQuery cells(db());
    if (!run(cells,
             "WITH g AS (SELECT account, drill, count(*) AS sheets, "
             " count(*) FILTER (WHERE at >= date_trunc('week', now())) AS week, max(at) AS last, "
             " max(at) >= date_trunc('day', now()) AS today FROM sansu.results WHERE class_id = " +
                 klass +
                 " GROUP BY account, drill) "
                 "SELECT g.account, g.drill, g.week, g.sheets, " +
                 localTime("g.last") +
                 ", l.score, l.full_score, g.today FROM g CROSS JOIN LATERAL (SELECT r.score, "
                 "r.full_score, r.at, r.id FROM sansu.results r WHERE r.class_id = " +
                 klass +
                 " AND r.account = g.account AND r.drill = g.drill ORDER BY r.at DESC, r.id DESC "
                 "LIMIT " +
                 QString::number(StuckSheets) +
                 ") l ORDER BY g.account, g.drill, l.at DESC, l.id DESC"))
        return out;
    std::map<std::string, std::vector<std::pair<int, int>>> lastSheets; // account + drill
    while (cells.next()) {
        const std::string account = s(cells.value(0).toString());
        const std::string drill = s(cells.value(1).toString());
        BoardRow& row = rows[account];
        row.Account = account;
        if (row.Cells.empty() || row.Cells.back().Window != drill) {
            row.Cells.push_back({.Window = drill,
                                 .ThisWeek = cells.value(2).toInt(),
                                 .Sheets = cells.value(3).toInt(),
                                 .PlayedToday = cells.value(7).toBool()});
            row.LastSeen = std::max(row.LastSeen, s(cells.value(4).toString()));
            row.PlayedToday = row.PlayedToday || row.Cells.back().PlayedToday;
        }
        lastSheets[account + '\n' + drill].push_back(
            {cells.value(5).toInt(), std::max(1, cells.value(6).toInt())});
    }
    for (auto& [account, row] : rows)
        for (BoardCell& cell : row.Cells)
            for (const auto& [score, full] : lastSheets[account + '\n' + cell.Window])
                cell.Last.push_back({score, full});

    // The names typed under each account, the most used first, a few at most.
    QSqlQuery names(db());
    if (!run(names, "SELECT account, name FROM (SELECT account, left(name, 64) AS name, "
                    "row_number() OVER (PARTITION BY account ORDER BY count(*) DESC, max(at) DESC) "
                    "AS n FROM sansu.results WHERE class_id = " +
                        klass + " GROUP BY account, left(name, 64)) t WHERE n <= " +
                        QString::number(NamesPerPupil) + " ORDER BY account, n"))
        return out;
    while (names.next()) {
        auto it = rows.find(s(names.value(0).toString()));
        if (it != rows.end()) it->second.Names.push_back(s(names.value(1).toString()));
    }

    // Sheets of the last half hour by the server's clock, for who has had no right answer.
    QSqlQuery recent(db());
    if (!run(recent, "SELECT account, score, extract(epoch FROM now() - at) + seconds, "
                     "left(drill, 64) FROM sansu.results WHERE class_id = " +
                         klass + " AND at >= now() - interval '" + QString::number(RecentMinutes) +
                         " minutes' ORDER BY account, at DESC"))
        return out;
    while (recent.next()) {
        auto it = rows.find(s(recent.value(0).toString()));
        if (it != rows.end())
            it->second.Recent.push_back({.AnyRight = recent.value(1).toInt() > 0,
                                         .BegunSecondsAgo = recent.value(2).toDouble(),
                                         .Window = s(recent.value(3).toString())});
    }

    std::map<std::string, std::string> titles;
    for (const Drill& d : drills())
        titles[d.Window] = d.Title;
    for (auto& [a, row] : rows) {
        std::sort(row.Cells.begin(), row.Cells.end(), [](const BoardCell& x, const BoardCell& y) {
            return byWindow(x.Window, y.Window);
        });
        out.Rows.push_back(std::move(row));
    }
    for (const auto& [window, title] : titles)
        out.Drills.push_back({window, title});
    std::sort(out.Drills.begin(), out.Drills.end(),
              [](const Drill& a, const Drill& b) { return byWindow(a.Window, b.Window); });
    // The class's work still current, with each pupil's progress.
    const std::string today = QDate::currentDate().toString("yyyy-MM-dd").toStdString();
    for (learning::ClassWork& w : work())
        if (w.Of.LastDay >= today) out.Work.push_back(std::move(w));
    std::reverse(out.Work.begin(), out.Work.end()); // the soonest last day first
    learning::settle(out);
    return out;
}

} // namespace

} // namespace classroom

extern "C" __attribute__((visibility("default"))) classroom::ClassReader*
sansu_make_class_reader(const std::string& conninfo) {
    return new classroom::PgClassReader(conninfo);
}
