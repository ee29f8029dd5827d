// A libpq CONNINFO for Qt's PostgreSQL driver, and what went wrong with a connection in words
// a teacher or parent can act on. The driver joins its connect options to the connection
// string it hands libpq, and knows neither URIs nor service names on its own: libpq's own
// parser reads the CONNINFO in any of its forms (key=value pairs, service=, postgresql://
// URI), and the options come back as quoted key=value pairs.
//
// Nothing here keeps, prints or logs the CONNINFO, and no line shown on a screen carries
// libpq's or the server's text: a misplaced service entry puts the password into the host
// name, and libpq's message quotes the host. The technical detail goes to the log only, with
// every quoted value and anything after "password" cut away.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include <string>

struct pg_conn;

namespace classroom {

struct PgOptions {
    QString Options; // for QSqlDatabase::setConnectOptions; empty when Error is set
    QString Error;   // one line, without the CONNINFO's text
};

// The options for a CONNINFO: a bounded connect_timeout (in seconds), TCP keepalives and a
// TCP user timeout (so a server that vanished is noticed), and the program's application_name,
// each unless the CONNINFO names it.
PgOptions pgConnectOptions(const std::string& conninfo, int connectTimeoutSeconds = 5);

// What went wrong, told from the SQLSTATE where the server sent one and from libpq's own
// (English) words where it did not.
enum class PgTrouble {
    NoServer,           // not found, not running, out of reach
    WrongPassword,      // the server refused the password (or the user)
    NoPassword,         // none in the service or password file
    CertificateUnknown, // the server's certificate is not signed by a trusted root
    CertificateName,    // the certificate is for another host name
    NoEncryption,       // the server does not offer what sslmode asks for
    NotAllowed,         // the server lets this user in nowhere, or not do this
    TooManyConnections, // the class's connection limit, or the server's
    TooManyResults,     // the class sent more results this minute than it may
    NotificationsFull,  // the server's queue of notifications is full: nothing can be added
    TooComplex,         // a statement too large for the server to take at once
    Refused,            // a value the server does not take
    ClockAhead,         // a result graded later than the server's clock allows
    NoAnswer,           // the server did not answer within the bound
    Other
};
PgTrouble pgTroubleOf(const std::string& sqlstate, const std::string& message);
// The reason in one short Japanese line, beginning "クラスのサーバー".
std::string pgTroubleText(PgTrouble trouble);
// libpq's or the server's message for the log: one line, each "quoted" value replaced by "…",
// and nothing kept after the word "password".
std::string pgScrubbed(const std::string& message);

// The reason for a failed open or statement of Qt's driver: told, logged (scrubbed), and
// returned as the Japanese line. `timedOut` when the client-side bound cut it off.
std::string pgReason(const QSqlError& e, bool timedOut = false);
std::string pgReason(const std::string& sqlstate, const std::string& message, bool timedOut);

// libpq's connection under Qt's driver, for what the driver does not offer (values sent as
// parameters, the cancel request); nullptr when it is not open.
pg_conn* pgHandle(const QSqlDatabase& db);

} // namespace classroom
