// The pupils' side of the class server: sends results over Qt's PostgreSQL driver, on the
// sync thread that made it. A batch is one transaction; results and problems the server
// has already (by the ids made on the pupil's computer) are left as they are, so a batch
// sent again after a lost answer is stored once.
#include "platform/classroom/class_server.h"
#include "platform/classroom/pg/pg_conninfo.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace classroom {

namespace {

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// Rows per INSERT: a result is 13 values and a problem 7, well inside the protocol's 65535.
constexpr int ResultsPerStatement = 200;
constexpr int ProblemsPerStatement = 2000;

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
            *why = "クラスのサーバーに つながりません: " + pgErrorLine(db_.lastError(), conninfo_);
            db_.close();
            return false;
        }
        QSqlQuery query(db_);
        // A server that stops answering mid-statement does not hold the sync for long.
        query.exec("SET statement_timeout = '30s'");
        if (!query.exec("SELECT id, name, teacher FROM sansu.my_class()")) {
            *why = "クラスのサーバーが よめません: " + pgErrorLine(query.lastError(), conninfo_);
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

    bool send(const std::vector<Outgoing>& batch, std::string* why) override {
        if (!db_.isOpen() && !connect(why)) return false;
        if (role_ != ClassRole::Pupils) {
            *why = "クラスのサーバーに けっかを おくる けんりが ありません";
            return false;
        }
        QSqlQuery query(db_);
        bool ok = db_.transaction();
        for (size_t from = 0; ok && from < batch.size(); from += ResultsPerStatement)
            ok =
                sendResults(query, batch, from, std::min(batch.size(), from + ResultsPerStatement));
        std::vector<std::pair<const Outgoing*, size_t>> problems; // result, position
        for (const Outgoing& o : batch)
            for (size_t i = 0; i < o.Of.Problems.size(); ++i)
                problems.push_back({&o, i});
        for (size_t from = 0; ok && from < problems.size(); from += ProblemsPerStatement)
            ok = sendProblems(query, problems, from,
                              std::min(problems.size(), from + ProblemsPerStatement));
        if (ok && db_.commit()) return true;
        *why = "クラスのサーバーに おくれません: " +
               pgErrorLine(query.lastError().isValid() ? query.lastError() : db_.lastError(),
                           conninfo_);
        db_.rollback();
        disconnect(); // the next try starts from a fresh connection
        return false;
    }

    void disconnect() override {
        if (db_.isOpen()) db_.close();
    }

private:
    bool sendResults(QSqlQuery& query, const std::vector<Outgoing>& batch, size_t from, size_t to) {
        QStringList rows;
        for (size_t i = from; i < to; ++i)
            rows << "(CAST(? AS uuid), ?, ?, ?, CAST(? AS timestamptz), ?, ?, ?, ?, ?, ?, ?, ?)";
        if (!query.prepare("INSERT INTO sansu.results (id, class_id, account, name, at, drill, "
                           "title, exercise, level, score, full_score, seconds, finished) VALUES " +
                           rows.join(", ") + " ON CONFLICT DO NOTHING"))
            return false;
        for (size_t i = from; i < to; ++i) {
            const Outgoing& o = batch[i];
            // The local time, with this computer's offset from UTC at that moment.
            const QDateTime when = QDateTime::fromString(q(o.When), "yyyy-MM-dd HH:mm:ss");
            query.addBindValue(q(o.Uid));
            query.addBindValue(classId_);
            query.addBindValue(q(o.Account));
            query.addBindValue(q(o.Of.Name));
            query.addBindValue(when.toOffsetFromUtc(when.offsetFromUtc()).toString(Qt::ISODate));
            query.addBindValue(q(o.Of.Window));
            query.addBindValue(q(o.Of.Title));
            query.addBindValue(q(o.Of.Exercise));
            query.addBindValue(q(o.Of.Level));
            query.addBindValue(o.Of.Score);
            query.addBindValue(o.Of.FullScore);
            query.addBindValue(o.Of.Seconds);
            query.addBindValue(o.Of.Finished);
        }
        return query.exec();
    }

    bool sendProblems(QSqlQuery& query, const std::vector<std::pair<const Outgoing*, size_t>>& all,
                      size_t from, size_t to) {
        QStringList rows;
        for (size_t i = from; i < to; ++i)
            rows << "(CAST(? AS uuid), ?, ?, ?, ?, ?, ?)";
        if (!query.prepare("INSERT INTO sansu.problems (result_id, position, class_id, key, typed, "
                           "answer, verdict) VALUES " +
                           rows.join(", ") + " ON CONFLICT DO NOTHING"))
            return false;
        for (size_t i = from; i < to; ++i) {
            const Outgoing& o = *all[i].first;
            const learning::Problem& p = o.Of.Problems[all[i].second];
            query.addBindValue(q(o.Uid));
            query.addBindValue(int(all[i].second));
            query.addBindValue(classId_);
            query.addBindValue(q(p.Key));
            query.addBindValue(q(p.Typed));
            query.addBindValue(q(p.Answer));
            query.addBindValue(int(p.Mark));
        }
        return query.exec();
    }

    const std::string conninfo_;
    const QString name_;
    QSqlDatabase db_;
    ClassRole role_ = ClassRole::Unknown;
    int classId_ = 0;
    std::string className_;
};

} // namespace

} // namespace classroom

extern "C" __attribute__((visibility("default"))) classroom::ClassLink*
sansu_make_class_link(const std::string& conninfo) {
    return new classroom::PgClassLink(conninfo);
}
