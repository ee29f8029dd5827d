// What the store's jobs say alike in SQL: a statement run with its bound values, and the WHERE
// clause of a record window's filter.
//
// Not its job: the columns of a result or a problem (platform/store/sql_rows.h), or which
// connection a statement runs on (SqliteStore).
#pragma once

#include "platform/store/recorder.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace store::sqlite {

// Prepares `sql` on the query, binds the values in order and runs it.
inline bool run(QSqlQuery& query, const QString& sql, const QVariantList& values = {}) {
    if (!query.prepare(sql)) return false;
    for (const QVariant& v : values)
        query.addBindValue(v);
    return query.exec();
}

// A WHERE clause for a filter, with its bound values.
struct Where {
    QString Sql; // " WHERE …", or empty for every row
    QVariantList Values;
};
// The filter's name and drill, and its period by a column holding the local date or time
// ("yyyy-MM-dd…", which sorts as it reads), the columns named after a prefix ("r.").
Where whereOf(const Filter& f, const QString& timeColumn = "at", const QString& prefix = {});
// The same over a period of its own.
Where whereOf(const Filter& f, Period p, const QString& timeColumn, const QString& prefix = {});

} // namespace store::sqlite
