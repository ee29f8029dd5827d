// What the store module's two databases read alike: a result's and a problem's columns off a
// query (each database names and selects them in its own SQL, in this order), and the small
// conversions around them. Only the two database modules (store, classroom) include it.
#pragma once

#include "learning/local_time.h"
#include "platform/store/recorder.h"
#include "windows/windows.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <string>

namespace store::sql {

// Local times as the record keeps and shows them; they sort as they read.
using learning::TimeFormat;

inline QString q(const std::string& s) {
    return QString::fromStdString(s);
}
inline std::string s(const QString& q) {
    return q.toStdString();
}

// "?, ?, ?" for n values.
inline QString marks(size_t n) {
    QStringList m;
    for (size_t i = 0; i < n; ++i)
        m << "?";
    return m.join(", ");
}

// A result from the query's columns `from` on: its local time "yyyy-MM-dd HH:mm:ss", drill,
// title, exercise, level, score, full score, seconds, typed name, finished (true or 1).
inline Entry entryFrom(const QSqlQuery& r, int from) {
    Entry e;
    e.When = s(r.value(from).toString());
    e.Of.Window = s(r.value(from + 1).toString());
    e.Of.Title = s(r.value(from + 2).toString());
    // A server not brought up to date may still hold an option's caption: read as its id.
    e.Of.Exercise =
        windows::idOf(e.Of.Window, windows::Choice::Exercise, s(r.value(from + 3).toString()));
    e.Of.Level =
        windows::idOf(e.Of.Window, windows::Choice::Level, s(r.value(from + 4).toString()));
    e.Of.Score = r.value(from + 5).toInt();
    e.Of.FullScore = r.value(from + 6).toInt();
    e.Of.Seconds = r.value(from + 7).toInt();
    e.Of.Name = s(r.value(from + 8).toString());
    e.Of.Finished = r.value(from + 9).toBool();
    return e;
}

// A problem with its result: the result's local time, typed name and drill, then the
// problem's key, typed text, answer, verdict, place on its sheet and milliseconds (null for
// none).
inline Try tryOf(const QSqlQuery& r) {
    return {.When = s(r.value(0).toString()),
            .Name = s(r.value(1).toString()),
            .Window = s(r.value(2).toString()),
            .Of = {.Key = s(r.value(3).toString()),
                   .Typed = s(r.value(4).toString()),
                   .Answer = s(r.value(5).toString()),
                   .Mark = Verdict(std::clamp(r.value(6).toInt(), 0, 2)),
                   .Ms = r.value(8).isNull() ? -1 : r.value(8).toInt()},
            .Position = r.value(7).toInt()};
}

} // namespace store::sql
