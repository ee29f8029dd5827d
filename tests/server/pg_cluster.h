// A throw-away PostgreSQL cluster for a test (tests/server/pg_cluster.sh), set up for the
// class server with scripts/class-server, and stopped and removed when the test ends.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <string>

namespace servertest {

class PgCluster {
public:
    static QString script() { return QStringLiteral(SOURCE_DIR "/tests/server/pg_cluster.sh"); }
    static bool available() { return QProcess::execute(script(), {"available"}) == 0; }

    // `settings`: the server's own, as "-c name=value …". With `tls` the server also listens
    // on localhost:port with a certificate for "localhost" signed by a root of its own
    // (rootCertificate()).
    explicit PgCluster(QString settings = {}, bool tls = false)
        : port_(20000 + int(QRandomGenerator::global()->bounded(20000))),
          settings_(std::move(settings)) {
        QStringList init{"init", dir_.path()};
        if (tls) init << "tls";
        ok_ = dir_.isValid() && run(script(), init) && start();
    }
    ~PgCluster() {
        stop();
        // The cluster's files belong to the postgres user: removed as the test's user can.
    }
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    bool ok() const { return ok_; }
    const std::string& owner() const { return owner_; }
    QString folder() const { return dir_.path(); }
    std::string rootCertificate() const { return dir_.path().toStdString() + "/root.crt"; }
    // The server's postmaster, for a test that stops it (SIGSTOP) and lets it go on.
    long long postmaster() const {
        QFile pid(dir_.path() + "/data/postmaster.pid");
        return pid.open(QIODevice::ReadOnly) ? pid.readLine().trimmed().toLongLong() : 0;
    }
    int port() const { return port_; }

    bool start() {
        std::string out;
        if (!run(script(), {"start", dir_.path(), QString::number(port_), settings_}, &out))
            return false;
        owner_ = out;
        return true;
    }
    void stop() { run(script(), {"stop", dir_.path()}); }
    // PgBouncer in front of the server, with the pgbouncer.ini that scripts/class-server init
    // --pooler wrote in `folder`; stopped with the server.
    bool pooler(const QString& folder) { return run(script(), {"pooler", dir_.path(), folder}); }
    // As `pg_ctl restart -m fast` does: clients cut off, the server up again on the same port.
    bool restart() {
        run(script(), {"stop", dir_.path(), "fast"});
        return start();
    }

    // scripts/class-server's last line: the CONNINFO the computers use; the computers of the
    // tests reach the server by its socket, or by the options given.
    std::string init(const std::string& className, QStringList options = {}) {
        if (options.isEmpty()) options = {"--host", dir_.path()};
        return classServer(QStringList{"init"} + options + QStringList{q(owner_), q(className)});
    }
    std::string addTeacher(const std::string& className, const std::string& teacher,
                           QStringList options = {}) {
        if (options.isEmpty()) options = {"--host", dir_.path()};
        return classServer(QStringList{"add-teacher"} + options +
                           QStringList{q(owner_), q(className), q(teacher)});
    }
    // A query as the owner; its rows, one a line, columns split by '|'.
    std::string sql(const std::string& query, const std::string& conninfo = {}) {
        std::string out;
        run("psql",
            {q(conninfo.empty() ? owner_ : conninfo), "-X", "-q", "-At", "-v", "ON_ERROR_STOP=1",
             "-c", q(query)},
            &out);
        return out;
    }

private:
    static QString q(const std::string& s) { return QString::fromStdString(s); }
    std::string classServer(const QStringList& args) {
        std::string out;
        if (!run(QStringLiteral(SOURCE_DIR "/scripts/class-server"), args, &out)) return {};
        const size_t last = out.rfind('\n');
        return last == std::string::npos ? out : out.substr(last + 1);
    }

public:
    // A program's run: true when it ended well; its standard output in `out`.
    static bool run(const QString& program, const QStringList& args, std::string* out = nullptr) {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(600000)) return false;
        if (out) *out = QString::fromUtf8(p.readAllStandardOutput()).trimmed().toStdString();
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

private:
    QTemporaryDir dir_;
    int port_;
    QString settings_;
    bool ok_ = false;
    std::string owner_;
};

} // namespace servertest
