// A libpq CONNINFO for Qt's PostgreSQL driver. The driver joins its connect options to the
// connection string it hands libpq, and knows neither URIs nor service names on its own:
// libpq's own parser reads the CONNINFO in any of its forms (key=value pairs, service=,
// postgresql:// URI), and the options come back as quoted key=value pairs. Nothing here
// keeps, prints or logs the CONNINFO: it may hold a password.
#pragma once

#include <QSqlError>
#include <QString>

#include <string>

namespace classroom {

struct PgOptions {
    QString Options; // for QSqlDatabase::setConnectOptions; empty when Error is set
    QString Error;   // one line, without the CONNINFO's text
};

// The options for a CONNINFO, with a bounded connect_timeout (in seconds) unless it names one,
// and the program's application_name unless it names one.
PgOptions pgConnectOptions(const std::string& conninfo, int connectTimeoutSeconds = 5);

// The driver's error in one line (libpq's first: the lines after it are hints), with the
// CONNINFO's password, and the CONNINFO itself, written as "****".
std::string pgErrorLine(const QSqlError& e, const std::string& conninfo);

} // namespace classroom
