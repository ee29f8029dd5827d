// The record file and its connections: the writer's, opened with the file checked (a corrupt
// one moved aside with the date in its name and a new one started), in write-ahead logging
// and brought up to the newest layout; the reader's and the sync thread's, each opened on its
// thread's first use and again after the file was moved aside; and the module's entry.
//
// Not its job: the layouts' steps (sqlite_schema), or what is written and read over the
// connections (the other sqlite_*.cpp files).
#include "platform/store/sqlite/sqlite_store.h"

#include "platform/store/sql_rows.h"
#include "platform/store/sqlite/sqlite_schema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace store::sqlite {

namespace {

using sql::q;
using sql::s;

// SQLite's own error codes, as the driver reports them.
bool isCorrupt(const QSqlError& e) {
    const QString code = e.nativeErrorCode();
    return code == "11" || code == "26"; // SQLITE_CORRUPT, SQLITE_NOTADB
}

} // namespace

SqliteStore::SqliteStore(const StorePlace& place, StoreReports& reports)
    : place_(place), reports_(reports) {
    // Named by a count of the stores made, not by the store's address: a store made where an
    // earlier one stood would otherwise take over a connection the earlier one left behind
    // (the sync thread's, when its end was never called) and read the earlier file.
    static std::atomic<unsigned> made{0};
    const QString id = QString::number(++made);
    writeConnection_ = "record-write-" + id;
    readConnection_ = "record-read-" + id;
    syncConnection_ = "record-sync-" + id;
}

SqliteStore::~SqliteStore() {
    if (QSqlDatabase::contains(readConnection_)) {
        QSqlDatabase::database(readConnection_, false).close();
        QSqlDatabase::removeDatabase(readConnection_);
    }
}

// ---- The writer's connection

bool SqliteStore::openWriter() {
    const QString dir = q(place_.Folder);
    if (!QDir().mkpath(dir)) {
        reports_.tellProblem("きろくの フォルダーが つくれません: " + place_.Folder);
        return false;
    }
    if (!QSqlDatabase::isDriverAvailable("QSQLITE")) {
        reports_.tellProblem("きろくに つかう SQLite が ありません（libqt6sql6-sqlite）");
        return false;
    }
    if (!writer_.isValid()) writer_ = QSqlDatabase::addDatabase("QSQLITE", writeConnection_);
    writer_.setConnectOptions("QSQLITE_BUSY_TIMEOUT=" + QString::number(place_.BusyTimeoutMs));
    writer_.setDatabaseName(q(place_.Path));
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!writer_.open()) {
            reports_.tellProblem("きろくの ファイルが ひらけません: " +
                                 s(writer_.lastError().text()));
            return false;
        }
        QSqlQuery check(writer_);
        const bool checked = check.exec("PRAGMA quick_check") && check.next();
        if (checked && check.value(0).toString() == "ok") break;
        if (!checked && !isCorrupt(check.lastError())) {
            reports_.tellProblem("きろくの ファイルが よめません: " + s(check.lastError().text()));
            writer_.close();
            return false;
        }
        check.finish();
        if (attempt == 1 || !moveAside()) return false;
    }
    QSqlQuery wal(writer_);
    if (!wal.exec("PRAGMA journal_mode=WAL") || !wal.next() ||
        wal.value(0).toString().compare("wal", Qt::CaseInsensitive) != 0) {
        reports_.tellProblem("きろくの ファイルに かけません: " + s(wal.lastError().text()));
        writer_.close();
        return false;
    }
    wal.finish();
    // Every commit reaches the disk before the next result is taken: the writer is off the
    // event thread, so the wait costs a sheet nothing, and a result once stored survives a
    // killed program or a power cut.
    QSqlQuery(writer_).exec("PRAGMA synchronous=FULL");
    if (!bringUpToDate(writer_, reports_)) {
        writer_.close();
        return false;
    }
    return true;
}

void SqliteStore::closeWriter() {
    if (writer_.isOpen()) writer_.close();
}

void SqliteStore::endWriter() {
    closeWriter();
    writer_ = QSqlDatabase();
    if (QSqlDatabase::contains(writeConnection_)) QSqlDatabase::removeDatabase(writeConnection_);
}

bool SqliteStore::moveAside() {
    writer_.close();
    const QString stamp = QDateTime::currentDateTime().toString("yyyy-MM-dd_HH-mm-ss");
    const QString from = q(place_.Path);
    const QDir folder(q(place_.Folder));
    QString to = folder.filePath("record-broken-" + stamp + ".sqlite");
    for (int n = 2; QFileInfo::exists(to); ++n)
        to = folder.filePath("record-broken-" + stamp + "-" + QString::number(n) + ".sqlite");
    if (!QFile::rename(from, to)) {
        reports_.tellProblem("こわれた きろくを うつせません: " + place_.Path);
        return false;
    }
    for (const char* tail : {"-wal", "-shm"})
        if (QFileInfo::exists(from + tail)) QFile::rename(from + tail, to + tail);
    ++fileGeneration_;
    reports_.tellNote("こわれた きろくを " + s(QFileInfo(to).fileName()) +
                      " に のこして、あたらしく はじめました");
    return true;
}

// ---- The reader's and the sync thread's connections

QSqlDatabase SqliteStore::reader() {
    return connection(readConnection_, readGeneration_);
}

QSqlDatabase SqliteStore::syncer() {
    return connection(syncConnection_, syncGeneration_);
}

QSqlDatabase SqliteStore::connection(const QString& name, unsigned& seen) {
    const unsigned generation = fileGeneration_.load();
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase("QSQLITE", name);
    if (db.isOpen() && generation == seen) return db;
    db.close();
    seen = generation;
    if (!QFileInfo::exists(q(place_.Path))) return db;
    db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=" + QString::number(place_.BusyTimeoutMs));
    db.setDatabaseName(q(place_.Path));
    // A year of a class's results is a few megabytes: read through memory mapping, it opens
    // the record window in a fraction of the time page-by-page reads take.
    if (db.open()) QSqlQuery(db).exec("PRAGMA mmap_size = 268435456");
    return db;
}

void SqliteStore::endSync() {
    if (QSqlDatabase::contains(syncConnection_)) {
        QSqlDatabase::database(syncConnection_, false).close();
        QSqlDatabase::removeDatabase(syncConnection_);
    }
}

} // namespace store::sqlite

// The module's one entry (store::MakeStore), found by its name.
extern "C" __attribute__((visibility("default"))) store::Store*
sansu_make_store(const store::StorePlace& place, store::StoreReports& reports) {
    return new store::sqlite::SqliteStore(place, reports);
}
