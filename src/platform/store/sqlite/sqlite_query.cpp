// The filters of the record window as SQL: which names, which drill, and since which day.
//
// Not its job: the names another name reads as (SqliteStore::withSameChild fills them in
// before), or what is selected under the clause.
#include "platform/store/sqlite/sqlite_query.h"

#include "platform/store/sql_rows.h"

#include <QDate>
#include <QStringList>

namespace store::sqlite {

using sql::marks;
using sql::q;

Where whereOf(const Filter& f, const QString& timeColumn, const QString& prefix) {
    QStringList parts;
    Where w;
    if (f.Who == Filter::Names::One && f.AlsoNamed.empty()) {
        parts << prefix + "name = ?";
        w.Values << q(f.Name);
    } else if (f.Who == Filter::Names::One) {
        parts << prefix + "name IN (" + marks(f.AlsoNamed.size() + 1) + ")";
        w.Values << q(f.Name);
        for (const std::string& n : f.AlsoNamed)
            w.Values << q(n);
    }
    if (!f.Window.empty()) {
        parts << prefix + "window = ?";
        w.Values << q(f.Window);
    }
    const QDate today = QDate::currentDate();
    QDate from;
    if (f.Within == Period::ThisWeek) from = today.addDays(1 - today.dayOfWeek()); // Monday
    if (f.Within == Period::ThisMonth) from = QDate(today.year(), today.month(), 1);
    if (f.Within == Period::Today) from = today;
    if (from.isValid()) {
        parts << prefix + timeColumn + " >= ?";
        w.Values << from.toString("yyyy-MM-dd");
    }
    w.Sql = parts.isEmpty() ? QString() : " WHERE " + parts.join(" AND ");
    return w;
}

Where whereOf(const Filter& f, Period p, const QString& timeColumn, const QString& prefix) {
    Filter within = f;
    within.Within = p;
    return whereOf(within, timeColumn, prefix);
}

} // namespace store::sqlite
