// What the record's tests share: the drill fixture with the learning record opened on a
// temporary folder, and a plain look into a record file beside the program's own.
#pragma once

#include "drills/clock/clock.h"
#include "drills/drill_fixture.h"
#include "drills/hundred/times_grid.h"
#include "drills/multiplication/figure_drill.h"
#include "platform/store/recorder.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <string>
#include <vector>

namespace recordtest {

// A connection of the test's own to a record file, closed when it goes.
class RawFile {
public:
    explicit RawFile(const QString& path) : name_("raw-" + QString::number(quintptr(this), 16)) {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name_);
        db.setDatabaseName(path);
        db.open();
    }
    ~RawFile() {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;
    // The first column of the first row of a query, as text.
    QString one(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        return q.exec(sql) && q.next() ? q.value(0).toString() : QString("(failed)");
    }
    bool exec(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        return q.exec(sql);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }
    // Every row of a query, a line each, its columns joined by "|"; real numbers with every
    // digit they have, so that two lines are equal only when the stored values are.
    std::vector<std::string> lines(const QString& sql) {
        std::vector<std::string> out;
        QSqlQuery q(db());
        if (!q.exec(sql)) return {"(failed)"};
        while (q.next()) {
            QStringList columns;
            for (int i = 0; i < q.record().count(); ++i)
                columns << (q.value(i).typeId() == QMetaType::Double
                                ? QString::number(q.value(i).toDouble(), 'g', 17)
                                : q.value(i).toString());
            out.push_back(columns.join("|").toStdString());
        }
        return out;
    }

private:
    QString name_;
};

class RecordFixture : public drilltest::DrillFixture {
protected:
    RecordFixture() { app.registerForm<drills::Form2>("Form2"); }
    void openRecord() { app.recorder().open(folder()); }
    std::string folder() const { return dir.path().toStdString(); }
    QString file() const { return dir.filePath(store::FileName); }
    store::Recorder& store() { return app.recorder(); }

    QTemporaryDir dir;
};

} // namespace recordtest
