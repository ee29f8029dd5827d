// SqliteStore: the learning record's file through Qt SQL and its SQLite driver, the store
// module's Store (libsansu-store.so). Its jobs live in files of their own, by the member
// functions below: the file and its connections (sqlite_store.cpp), writing results
// (sqlite_writer.cpp), the reads (sqlite_reads.cpp), names put together (sqlite_same_child.cpp),
// the erase (sqlite_erase.cpp) and the class server's queue (sqlite_sync.cpp). The file's
// layouts are sqlite_schema's, the children's memories sqlite_memory's.
//
// The writer and each reader have connections of their own; write-ahead logging lets a reader
// read while the writer, or another copy of the program, writes.
//
// Not its job: the queue of results, the writer thread and the status line (store::Recorder),
// or talking to the class server (classroom).
#pragma once

#include "platform/store/store.h"

#include <QSqlDatabase>
#include <QString>

#include <atomic>

namespace store::sqlite {

class SqliteStore final : public Store {
public:
    SqliteStore(const StorePlace& place, StoreReports& reports);
    ~SqliteStore() override;

    // The writer's connection (sqlite_store.cpp) and what it writes (sqlite_writer.cpp).
    bool openWriter() override;
    bool write(const std::vector<Pending>& batch) override;
    void closeWriter() override;
    void endWriter() override;

    // Reading, over the reader's connection (sqlite_reads.cpp).
    std::vector<std::string> names() override;
    std::vector<Drill> drills() override;
    std::vector<Entry> latest(const Filter& f, int limit) override;
    std::vector<Entry> all(const Filter& f) override;
    Series series(const Filter& f, int perResultUpTo) override;
    std::vector<NamedSeries> seriesByName(const Filter& f, int perResultUpTo) override;
    long long count(const Filter& f) override;
    std::vector<Fact> facts(const Filter& f, Period p) override;
    std::vector<Try> tries(const Filter& f, Period p, const std::vector<std::string>& keys,
                           const std::vector<std::string>& windows, int limit) override;
    std::vector<Try> problems(const Filter& f) override;
    std::vector<FactMemory> memories(const std::string& name) override;
    std::vector<Try> timed(const Filter& f, Period p) override;
    std::vector<learning::Assignment> assignments() override;

    // A child's names (sqlite_same_child.cpp).
    bool putTogether(const std::string& name, const std::string& child) override;
    bool putApart(const std::string& child) override;
    std::vector<std::string> togetherWith(const std::string& child) override;

    // けす (sqlite_erase.cpp).
    long long erase(const Filter& f) override;

    // The class server's queue, over the sync thread's connection (sqlite_sync.cpp; the
    // connection's end in sqlite_store.cpp).
    std::vector<Outgoing> unsent(int limit, const Uids& skip) override;
    bool markSent(const std::vector<std::string>& uids) override;
    Backlog backlog(const Uids& skip) override;
    bool keepAssignments(const std::vector<learning::Assignment>& work) override;
    void endSync() override;

private:
    // The filter with the other names of its child filled in.
    Filter withSameChild(const Filter& f);
    bool moveAside();
    QSqlDatabase reader();
    QSqlDatabase syncer();
    // A connection of the thread's own (the reader's, or the sync thread's), opened again
    // after the file was moved aside.
    QSqlDatabase connection(const QString& name, unsigned& generation);

    const StorePlace place_;
    StoreReports& reports_;
    QString writeConnection_, readConnection_, syncConnection_;
    QSqlDatabase writer_;                     // on the writer thread
    std::atomic<unsigned> fileGeneration_{0}; // counts files moved aside
    unsigned readGeneration_ = 0, syncGeneration_ = 0;
};

} // namespace store::sqlite
