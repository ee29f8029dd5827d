// The pupils' side of the class server: sends results over Qt's PostgreSQL driver, on the
// sync thread that made it. A batch is one transaction; results and problems the server
// has already (by the ids made on the pupil's computer) are left as they are, so a batch
// sent again after a lost answer is stored once.
//
// The values go to the server as a statement's parameters (libpq's, under the driver), never
// inside its text: the text of a running statement is what any session of the same role sees
// in pg_stat_activity, and every pupil's computer of a class logs in as the same role.
#include "platform/classroom/class_server.h"
#include "platform/classroom/pg/pg_conninfo.h"
#include "platform/classroom/pg/pg_deadline.h"
#include "windows/windows.h"

#include <libpq-fe.h>

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <memory>
#include <optional>
#include <string>

namespace classroom {

namespace {

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// Rows per INSERT: a result is 13 values and a problem 8, well inside the protocol's 65535.
constexpr int ResultsPerStatement = 200;
constexpr int ProblemsPerStatement = 2000;
// The longest text the server takes in a column, in characters: a name typed before names
// had a limit goes clipped rather than holding back every result after it.
constexpr size_t LongestText = 64;
// The client's own bound on a statement (the server's statement_timeout is 30 s).
constexpr std::chrono::milliseconds StatementBound{35000};

std::string clipped(const std::string& text, size_t characters = LongestText) {
    size_t at = 0, count = 0;
    while (at < text.size() && count < characters) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        at += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        ++count;
    }
    return text.substr(0, std::min(at, text.size()));
}

// A statement's values, as libpq takes them: text, or SQL NULL.
class Params {
public:
    void add(std::string value) { values_.push_back(std::move(value)); }
    void add(long long value) { values_.push_back(std::to_string(value)); }
    void addNull() { values_.push_back(std::nullopt); }
    int size() const { return int(values_.size()); }
    std::vector<const char*> pointers() const {
        std::vector<const char*> out;
        for (const std::optional<std::string>& v : values_)
            out.push_back(v ? v->c_str() : nullptr);
        return out;
    }

private:
    std::vector<std::optional<std::string>> values_;
};

// "($1, $2, …), (…)" for `rows` rows of `columns` values, with each value's cast.
std::string rowsOf(size_t rows, const std::vector<const char*>& casts) {
    std::string out;
    int n = 0;
    for (size_t r = 0; r < rows; ++r) {
        out += r ? ", (" : "(";
        for (size_t c = 0; c < casts.size(); ++c)
            out += (c ? ", $" : "$") + std::to_string(++n) + casts[c];
        out += ")";
    }
    return out;
}

struct ResultFree {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

class PgClassLink final : public ClassLink {
public:
    explicit PgClassLink(std::string conninfo)
        : conninfo_(std::move(conninfo)),
          name_("class-link-" + QString::number(quintptr(this), 16)) {}
    ~PgClassLink() override {
        disconnect();
        db_ = QSqlDatabase();
        if (QSqlDatabase::contains(name_)) QSqlDatabase::removeDatabase(name_);
    }

    bool connect(std::string* why) override {
        if (db_.isOpen()) return true;
        if (!QSqlDatabase::isDriverAvailable("QPSQL")) {
            *why = "クラスのサーバーに つかう ドライバーが ありません（libqt6sql6-psql）";
            return false;
        }
        const PgOptions options = pgConnectOptions(conninfo_);
        if (!options.Error.isEmpty()) {
            *why = options.Error.toStdString();
            return false;
        }
        if (!db_.isValid()) db_ = QSqlDatabase::addDatabase("QPSQL", name_);
        db_.setConnectOptions(options.Options);
        if (!db_.open()) {
            *why = pgReason(db_.lastError());
            db_.close();
            return false;
        }
        QSqlQuery query(db_);
        // A server that stops answering mid-statement does not hold the sync for long.
        PgDeadline::Scope bound(deadline_, pgHandle(db_), StatementBound);
        query.exec("SET statement_timeout = '30s'");
        if (!query.exec("SELECT id, name, teacher FROM sansu.my_class()")) {
            *why = pgReason(query.lastError(), bound.expired());
            disconnect();
            return false;
        }
        if (!query.next()) {
            role_ = ClassRole::Neither;
            *why = "クラスのサーバーに この コンピューターの クラスが ありません";
            disconnect();
            return false;
        }
        classId_ = query.value(0).toInt();
        className_ = query.value(1).toString().toStdString();
        role_ = query.value(2).toBool() ? ClassRole::Teacher : ClassRole::Pupils;
        return true;
    }

    ClassRole role() const override { return role_; }
    std::string className() const override { return className_; }

    // The connection is kept between statements (behind PgBouncer a computer keeps it all day),
    // so it may have been lost since its last use: the server restarted, or a network cut
    // it. A statement that finds its kept connection gone is tried once more on a new one.
    bool send(const std::vector<Outgoing>& batch, std::string* why) override {
        return onceMoreIfLost([&] { return sendOnce(batch, why); });
    }
    bool assignments(const std::string& account, std::vector<learning::Assignment>* out,
                     std::string* why) override {
        return onceMoreIfLost([&] { return assignmentsOnce(account, out, why); });
    }

    void disconnect() override {
        // Before the socket goes: a deadline still armed would otherwise shut a descriptor
        // that the system may already have given to another file.
        deadline_.disarm();
        if (db_.isOpen()) db_.close();
    }

private:
    template <class Statement> bool onceMoreIfLost(Statement statement) {
        const bool kept = db_.isOpen();
        lost_ = false;
        if (statement()) return true;
        return kept && lost_ && statement();
    }

    bool sendOnce(const std::vector<Outgoing>& batch, std::string* why) {
        PGconn* conn =
            pupilsConnection("クラスのサーバーに けっかを おくる けんりが ありません", why);
        if (!conn) return false;
        PgDeadline::Scope bound(deadline_, conn, StatementBound);
        bool ok = command(conn, "BEGIN", {});
        for (size_t from = 0; ok && from < batch.size(); from += ResultsPerStatement)
            ok = sendResults(conn, batch, from, std::min(batch.size(), from + ResultsPerStatement));
        std::vector<std::pair<const Outgoing*, size_t>> problems; // result, position
        for (const Outgoing& o : batch)
            for (size_t i = 0; i < o.Of.Problems.size(); ++i)
                problems.push_back({&o, i});
        for (size_t from = 0; ok && from < problems.size(); from += ProblemsPerStatement)
            ok = sendProblems(conn, problems, from,
                              std::min(problems.size(), from + ProblemsPerStatement));
        ok = ok && command(conn, "COMMIT", {});
        if (ok) return true;
        *why = pgReason(failedState_, failedMessage_, bound.expired());
        lost_ = lost_ && !bound.expired(); // a server that stopped answering is not asked again
        disconnect(); // the next try starts from a fresh connection; the server rolls back
        return false;
    }

    // Asked with the version of the work this link last got: a server that finds it the same
    // says only that, so a board's asks every minute cost it one index read each. A server of
    // before (no sansu.my_work) is asked for the whole list every time.
    bool assignmentsOnce(const std::string& account, std::vector<learning::Assignment>* out,
                         std::string* why) {
        PGconn* conn =
            pupilsConnection("クラスのサーバーに かだいを きく けんりが ありません", why);
        if (!conn) return false;
        PgDeadline::Scope bound(deadline_, conn, StatementBound);
        if (account != knownFor_) known_.reset();
        Params values;
        values.add(clipped(account));
        Result r;
        if (!oldServer_) {
            if (known_)
                values.add(known_->Version);
            else
                values.addNull();
            r = exec(conn,
                     "SELECT id, drill, exercise, level, times, to_char(first_day, 'YYYY-MM-DD'), "
                     "to_char(last_day, 'YYYY-MM-DD'), version, same "
                     "FROM sansu.my_work($1, $2::bigint)",
                     values);
            oldServer_ = !r && failedState_ == "42883"; // undefined_function
            if (oldServer_) {
                values = Params();
                values.add(clipped(account));
            }
        }
        if (oldServer_)
            r = exec(conn,
                     "SELECT id, drill, exercise, level, times, to_char(first_day, 'YYYY-MM-DD'), "
                     "to_char(last_day, 'YYYY-MM-DD') FROM sansu.my_assignments($1)",
                     values);
        if (!r) {
            *why = pgReason(failedState_, failedMessage_, bound.expired());
            lost_ = lost_ && !bound.expired();
            disconnect();
            return false;
        }
        const auto text = [&](int row, int column) {
            return std::string(PQgetvalue(r.get(), row, column));
        };
        const int rows = PQntuples(r.get());
        if (!oldServer_ && rows > 0 && known_ && text(0, 8) == "t") {
            *out = known_->Work;
            return true;
        }
        out->clear();
        for (int row = 0; row < rows; ++row)
            if (!PQgetisnull(r.get(), row, 0))
                out->push_back(
                    {.Id = std::stoll(text(row, 0)),
                     .Window = text(row, 1),
                     // A server of before keeps captions: read as ids.
                     .Exercise =
                         windows::idOf(text(row, 1), windows::Choice::Exercise, text(row, 2)),
                     .Level = windows::idOf(text(row, 1), windows::Choice::Level, text(row, 3)),
                     .Times = std::stoi(text(row, 4)),
                     .FirstDay = text(row, 5),
                     .LastDay = text(row, 6)});
        known_.reset();
        if (!oldServer_ && rows > 0) {
            known_ = Known{std::stoll(text(0, 7)), *out};
            knownFor_ = account;
        }
        return true;
    }

    // The connection of a pupils' computer, made when there is none; nothing, with why, for
    // another role (saying what it may not do) or a server gone.
    PGconn* pupilsConnection(const char* notAllowed, std::string* why) {
        if (!db_.isOpen() && !connect(why)) return nullptr;
        if (role_ != ClassRole::Pupils) {
            *why = notAllowed;
            return nullptr;
        }
        PGconn* conn = pgHandle(db_);
        if (!conn) {
            *why = pgTroubleText(PgTrouble::NoServer);
            disconnect();
        }
        return conn;
    }

    // One statement with its values as parameters, never in its text (which another computer
    // logged in as the same role could watch); its rows, or nothing with its SQLSTATE and
    // message kept.
    Result exec(PGconn* conn, const std::string& sql, const Params& values) {
        const std::vector<const char*> pointers = values.pointers();
        Result r(PQexecParams(conn, sql.c_str(), values.size(), nullptr, pointers.data(), nullptr,
                              nullptr, 0));
        const ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return r;
        const char* state = r ? PQresultErrorField(r.get(), PG_DIAG_SQLSTATE) : nullptr;
        failedState_ = state ? state : "";
        failedMessage_ = r ? PQresultErrorMessage(r.get()) : PQerrorMessage(conn);
        if (failedMessage_.empty()) failedMessage_ = PQerrorMessage(conn);
        lost_ = lost_ || PQstatus(conn) == CONNECTION_BAD;
        return nullptr;
    }
    bool command(PGconn* conn, const std::string& sql, const Params& values) {
        return exec(conn, sql, values) != nullptr;
    }

    bool sendResults(PGconn* conn, const std::vector<Outgoing>& batch, size_t from, size_t to) {
        Params values;
        for (size_t i = from; i < to; ++i) {
            const Outgoing& o = batch[i];
            // The local time, with this computer's offset from UTC at that moment.
            const QDateTime when = QDateTime::fromString(q(o.When), "yyyy-MM-dd HH:mm:ss");
            values.add(o.Uid);
            values.add(classId_);
            values.add(clipped(o.Account));
            values.add(clipped(o.Of.Name));
            values.add(
                when.toOffsetFromUtc(when.offsetFromUtc()).toString(Qt::ISODate).toStdString());
            values.add(o.Of.Window);
            values.add(clipped(o.Of.Title));
            values.add(clipped(o.Of.Exercise));
            values.add(clipped(o.Of.Level));
            values.add(std::max(0, o.Of.Score));
            values.add(o.Of.FullScore);
            values.add(std::clamp(o.Of.Seconds, 0, 86400));
            values.add(std::string(o.Of.Finished ? "true" : "false"));
        }
        return command(
            conn,
            "INSERT INTO sansu.results (id, class_id, account, name, at, drill, title, "
            "exercise, level, score, full_score, seconds, finished) VALUES " +
                rowsOf(to - from, {"::uuid", "::integer", "", "", "::timestamptz", "", "", "", "",
                                   "::integer", "::integer", "::integer", "::boolean"}) +
                " ON CONFLICT DO NOTHING",
            values);
    }

    bool sendProblems(PGconn* conn, const std::vector<std::pair<const Outgoing*, size_t>>& all,
                      size_t from, size_t to) {
        Params values;
        for (size_t i = from; i < to; ++i) {
            const Outgoing& o = *all[i].first;
            const learning::Problem& p = o.Of.Problems[all[i].second];
            values.add(o.Uid);
            values.add(static_cast<long long>(all[i].second));
            values.add(classId_);
            values.add(clipped(p.Key));
            values.add(clipped(p.Typed));
            values.add(clipped(p.Answer));
            values.add(static_cast<long long>(p.Mark));
            if (p.Ms >= 0)
                values.add(static_cast<long long>(p.Ms));
            else
                values.addNull();
        }
        return command(conn,
                       "INSERT INTO sansu.problems (result_id, position, class_id, key, typed, "
                       "answer, verdict, ms) VALUES " +
                           rowsOf(to - from, {"::uuid", "::integer", "::integer", "", "", "",
                                              "::smallint", "::integer"}) +
                           " ON CONFLICT DO NOTHING",
                       values);
    }

    const std::string conninfo_;
    const QString name_;
    QSqlDatabase db_;
    ClassRole role_ = ClassRole::Unknown;
    int classId_ = 0;
    std::string className_;
    std::string failedState_, failedMessage_;
    bool lost_ = false; // the last statement found the connection gone
    // The work as last got, with its version, for one account; whether the server is one
    // of before, without versions.
    struct Known {
        long long Version = 0;
        std::vector<learning::Assignment> Work;
    };
    std::optional<Known> known_;
    std::string knownFor_;
    bool oldServer_ = false;
    PgDeadline deadline_;
};

} // namespace

} // namespace classroom

extern "C" __attribute__((visibility("default"))) classroom::ClassLink*
sansu_make_class_link(const std::string& conninfo) {
    return new classroom::PgClassLink(conninfo);
}
