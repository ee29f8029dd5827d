#include "platform/classroom/pg/pg_conninfo.h"

#include <libintl.h>
#include <libpq-fe.h>

#include <QSqlDriver>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace classroom {

namespace {

// A value as libpq reads it between single quotes.
QString quoted(const char* value) {
    QString v = QString::fromUtf8(value);
    v.replace('\\', "\\\\").replace('\'', "\\'");
    return '\'' + v + '\'';
}

// libpq's own messages in English, whatever the computer's language: they go to the log for
// whoever looks after the server, and they are how a reason is told where the server sends no
// SQLSTATE (a certificate, a host that is not there). libpq binds its catalogue the first
// time it has something to say; it is bound again, to nowhere, right after.
void libpqInEnglish() {
    static std::once_flag once;
    std::call_once(once, [] {
        char* error = nullptr;
        if (PQconninfoOption* o = PQconninfoParse("=", &error)) PQconninfoFree(o);
        if (error) PQfreemem(error);
        const std::string domain = "libpq5-" + std::to_string(PQlibVersion() / 10000);
        bindtextdomain(domain.c_str(), "/nonexistent");
    });
}

bool has(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

} // namespace

PgOptions pgConnectOptions(const std::string& conninfo, int connectTimeoutSeconds) {
    libpqInEnglish();
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &error);
    if (!options) {
        // libpq's message may quote the text it could not read: a password, perhaps.
        if (error) PQfreemem(error);
        return {{}, "クラスのサーバーの せつぞく（CONNINFO）が よめません"};
    }
    QStringList parts;
    QStringList named;
    bool semicolon = false;
    for (const PQconninfoOption* o = options; o->keyword; ++o) {
        if (!o->val) continue;
        const QString key = QString::fromUtf8(o->keyword);
        named << key;
        // The driver turns every ';' of its options into a space, quoted or not.
        semicolon = semicolon || QByteArray(o->val).contains(';');
        parts << key + '=' + quoted(o->val);
    }
    PQconninfoFree(options);
    if (semicolon) return {{}, "クラスのサーバーの せつぞく（CONNINFO）に「;」は つかえません"};
    // A server whose host went away mid-statement is noticed within seconds rather than
    // after the system's two hours of silence.
    const std::pair<const char*, QString> defaults[] = {
        {"connect_timeout", QString::number(connectTimeoutSeconds)},
        {"keepalives", "1"},
        {"keepalives_idle", "10"},
        {"keepalives_interval", "5"},
        {"keepalives_count", "3"},
        {"tcp_user_timeout", "15000"},
        {"application_name", "'sansu'"},
    };
    for (const auto& [key, value] : defaults)
        if (!named.contains(key)) parts << QString(key) + '=' + value;
    return {parts.join(' '), {}};
}

PgTrouble pgTroubleOf(const std::string& sqlstate, const std::string& message) {
    std::string m = message;
    std::transform(m.begin(), m.end(), m.begin(), [](unsigned char c) { return std::tolower(c); });
    if (sqlstate == "28P01" || has(m, "password authentication failed") ||
        has(m, "パスワード認証に失敗"))
        return PgTrouble::WrongPassword;
    if (sqlstate == "53300" || has(m, "too many connections") || has(m, "connection limit"))
        return PgTrouble::TooManyConnections;
    // program_limit_exceeded says three things: the class's bound on results a minute (ours),
    // the server's full notification queue, and a statement too complex for it.
    if (sqlstate == "54000" || has(m, "too many notifications"))
        return has(m, "notification")       ? PgTrouble::NotificationsFull
               : has(m, "results a minute") ? PgTrouble::TooManyResults
                                            : PgTrouble::TooComplex;
    if (sqlstate == "57014") return PgTrouble::NoAnswer; // a statement cancelled
    // A result from later than the server's tomorrow: this computer's clock runs ahead.
    if (sqlstate == "23514" && has(m, "results_at")) return PgTrouble::ClockAhead;
    if (sqlstate.starts_with("23") || sqlstate.starts_with("22")) return PgTrouble::Refused;
    if (sqlstate == "42501" || sqlstate.starts_with("28") || has(m, "pg_hba.conf") ||
        has(m, "permission denied"))
        return PgTrouble::NotAllowed;
    if (has(m, "no password supplied")) return PgTrouble::NoPassword;
    if (has(m, "does not match host name") || has(m, "server certificate for"))
        return PgTrouble::CertificateName;
    if (has(m, "certificate verify failed") || has(m, "root certificate file") ||
        has(m, "self-signed certificate") || has(m, "unable to get local issuer") ||
        has(m, "certificate"))
        return PgTrouble::CertificateUnknown;
    if (has(m, "does not support ssl") || has(m, "ssl is not") || has(m, "gssapi"))
        return PgTrouble::NoEncryption;
    if (has(m, "timeout expired") || has(m, "no answer")) return PgTrouble::NoAnswer;
    if (sqlstate.starts_with("08") || sqlstate.starts_with("57P") || has(m, "could not connect") ||
        has(m, "connection refused") || has(m, "could not translate host name") ||
        has(m, "no such file or directory") || has(m, "network is unreachable") ||
        has(m, "no route to host") || has(m, "server closed the connection") ||
        has(m, "connection to server") || has(m, "terminating connection"))
        return PgTrouble::NoServer;
    return PgTrouble::Other;
}

std::string pgTroubleText(PgTrouble trouble) {
    switch (trouble) {
    case PgTrouble::NoServer:
        return "クラスのサーバーに つながりません（みつからないか、とまっています）";
    case PgTrouble::WrongPassword:
        return "クラスのサーバーに はいれません（パスワードが ちがいます）";
    case PgTrouble::NoPassword:
        return "クラスのサーバーに はいれません（パスワードが かいてありません）";
    case PgTrouble::CertificateUnknown:
        return "クラスのサーバーの しょうめいしょが しんようできません";
    case PgTrouble::CertificateName:
        return "クラスのサーバーの しょうめいしょが べつの なまえの ものです";
    case PgTrouble::NoEncryption:
        return "クラスのサーバーと あんごうで つながれません";
    case PgTrouble::NotAllowed:
        return "クラスのサーバーに はいる けんりが ありません";
    case PgTrouble::TooManyConnections:
        return "クラスのサーバーに つながっている コンピューターが おおすぎます";
    case PgTrouble::TooManyResults:
        return "クラスのサーバーが いまは うけとりません（1ぷんかんの かずを こえました）";
    case PgTrouble::NotificationsFull:
        return "クラスのサーバーが いまは うけとりません（サーバーの しらせが いっぱいです。"
               "がっこうの かかりの ひとに しらせてください）";
    case PgTrouble::TooComplex:
        return "クラスのサーバーが うけとりません（いちどに おくる ものが おおきすぎます）";
    case PgTrouble::Refused:
        return "クラスのサーバーが けっかを うけとりません";
    case PgTrouble::ClockAhead:
        return "クラスのサーバーが けっかを うけとりません（この パソコンの とけいが "
               "ずれています）";
    case PgTrouble::NoAnswer:
        return "クラスのサーバーが こたえません";
    case PgTrouble::Other:
        break;
    }
    return "クラスのサーバーに つながりません";
}

std::string pgScrubbed(const std::string& message) {
    std::string line = message;
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    std::replace(line.begin(), line.end(), '\t', ' ');
    std::string lower = line;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (const size_t at = lower.find("password"); at != std::string::npos)
        line = line.substr(0, at) + "password…";
    std::string out;
    bool inside = false;
    for (const char c : line) {
        if (c == '"') {
            out += inside ? "…\"" : "\"";
            inside = !inside;
        } else if (!inside) {
            out += c;
        }
    }
    if (inside) out += "…\"";
    return out;
}

std::string pgReason(const std::string& sqlstate, const std::string& message, bool timedOut) {
    const PgTrouble trouble = timedOut ? PgTrouble::NoAnswer : pgTroubleOf(sqlstate, message);
    const std::string detail = pgScrubbed(message);
    qWarning("class server: %s%s%s", sqlstate.c_str(), sqlstate.empty() ? "" : ": ",
             detail.c_str());
    return pgTroubleText(trouble);
}

std::string pgReason(const QSqlError& e, bool timedOut) {
    QString text = e.databaseText().trimmed();
    if (text.isEmpty()) text = e.text().trimmed();
    return pgReason(e.nativeErrorCode().toStdString(), text.toStdString(), timedOut);
}

pg_conn* pgHandle(const QSqlDatabase& db) {
    // The driver hands libpq's PGconn (a typedef of struct pg_conn), named either way.
    if (!db.isOpen() || !db.driver()) return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<pg_conn* const*>(handle.data());
}

} // namespace classroom
