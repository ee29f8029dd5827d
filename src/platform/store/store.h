// Store: the SQLite side of the learning record, in a module of its own (libsansu-store.so)
// that the Recorder loads when its writer first opens the file or a reader first asks, so
// that Qt SQL and its driver are not loaded at start-up. The Recorder keeps the queue, the
// writer thread and the status; the store keeps the connections and speaks SQL.
#pragma once

#include "platform/store/recorder.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace store {

// One result waiting to be written, with its local time.
struct Pending {
    Result R;
    std::string When;
};

// Where the store tells the recorder what went wrong or what a parent should know.
class StoreReports {
public:
    virtual void tellProblem(std::string what) = 0; // what is wrong now
    virtual void tellNote(std::string what) = 0;    // what happened (a file moved aside)

protected:
    ~StoreReports() = default;
};

// Where the file is, how long a write waits for another copy of the program, and the
// computer account results are played under.
struct StorePlace {
    std::string Folder, Path;
    int BusyTimeoutMs = 3000;
    std::string Account;
};

// One stored result on its way to the class server.
struct Outgoing {
    std::string Uid;     // made on this computer when the result was stored
    std::string Account; // the computer account it was played under
    std::string When;    // local time, "yyyy-MM-dd HH:mm:ss"
    Result Of;
};

class Store : public learning::Source {
public:
    // On the writer thread: opens the file (checking, moving a corrupt one aside, bringing
    // its layout up to date); writes one batch in one transaction; closes it for good.
    virtual bool openWriter() = 0;
    virtual bool write(const std::vector<Pending>& batch) = 0;
    virtual void closeWriter() = 0; // after a failure too: the next openWriter starts afresh
    virtual void endWriter() = 0;   // the writer thread ends

    // Reading (Source's functions) runs on the reading thread, over a connection of its own.
    // What is wrong is told through StoreReports, and the recorder says it.
    std::string status() const override { return {}; }

    // On the sync thread, over a connection of its own: stored results the class server does
    // not have yet, newest first (a sheet graded now goes before a long backlog), with their
    // problems, leaving out those in `skip` (sent this run, though their marks could not be
    // written); marking them sent; how many are left and when the oldest of them was graded.
    using Uids = std::unordered_set<std::string>;
    virtual std::vector<Outgoing> unsent(int limit, const Uids& skip) = 0;
    virtual bool markSent(const std::vector<std::string>& uids) = 0;
    struct Backlog {
        bool Known = false; // false when the file could not be read
        long long Count = 0;
        std::string Oldest; // local time; empty when nothing is left
    };
    virtual Backlog backlog(const Uids& skip) = 0;
    // On the sync thread: the class's work as the server gave it now, in place of what was
    // kept before.
    virtual bool keepAssignments(const std::vector<learning::Assignment>& work) = 0;
    virtual void endSync() = 0; // the sync thread ends
};

// The module's one entry: a store for a file, telling `reports` of its troubles.
using MakeStore = Store* (*)(const StorePlace& place, StoreReports& reports);
inline constexpr const char* StoreModule = "store";
inline constexpr const char* MakeStoreFunction = "sansu_make_store";

} // namespace store
