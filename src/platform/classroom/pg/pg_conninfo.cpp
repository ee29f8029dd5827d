#include "platform/classroom/pg/pg_conninfo.h"

#include <libpq-fe.h>

#include <QStringList>

namespace classroom {

namespace {
// A value as libpq reads it between single quotes.
QString quoted(const char* value) {
    QString v = QString::fromUtf8(value);
    v.replace('\\', "\\\\").replace('\'', "\\'");
    return '\'' + v + '\'';
}
} // namespace

PgOptions pgConnectOptions(const std::string& conninfo, int connectTimeoutSeconds) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &error);
    if (!options) {
        // libpq's message may quote the text it could not read: a password, perhaps.
        if (error) PQfreemem(error);
        return {{}, "クラスのサーバーの せつぞく（CONNINFO）が よめません"};
    }
    QStringList parts;
    bool timeout = false, application = false, semicolon = false;
    for (const PQconninfoOption* o = options; o->keyword; ++o) {
        if (!o->val) continue;
        const QString key = QString::fromUtf8(o->keyword);
        timeout = timeout || key == "connect_timeout";
        application = application || key == "application_name";
        // The driver turns every ';' of its options into a space, quoted or not.
        semicolon = semicolon || QByteArray(o->val).contains(';');
        parts << key + '=' + quoted(o->val);
    }
    PQconninfoFree(options);
    if (semicolon) return {{}, "クラスのサーバーの せつぞく（CONNINFO）に「;」は つかえません"};
    if (!timeout) parts << "connect_timeout=" + QString::number(connectTimeoutSeconds);
    if (!application) parts << "application_name='sansu'";
    return {parts.join(' '), {}};
}

std::string pgErrorLine(const QSqlError& e, const std::string& conninfo) {
    QString text = e.databaseText().trimmed();
    if (text.isEmpty()) text = e.text().trimmed();
    text = text.section('\n', 0, 0);
    QStringList secrets{QString::fromStdString(conninfo)};
    if (PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), nullptr)) {
        for (const PQconninfoOption* o = options; o->keyword; ++o)
            if (o->val && *o->val && QByteArray(o->keyword) == "password")
                secrets << QString::fromUtf8(o->val);
        PQconninfoFree(options);
    }
    for (const QString& secret : secrets)
        if (!secret.isEmpty()) text.replace(secret, "****");
    return text.simplified().toStdString();
}

} // namespace classroom
