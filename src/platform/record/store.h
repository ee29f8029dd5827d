// Store: the SQLite side of the learning record, in a module of its own (libsansu-store.so)
// that the Recorder loads when its writer first opens the file or a reader first asks, so
// that Qt SQL and its driver are not loaded at start-up. The Recorder keeps the queue, the
// writer thread and the status; the store keeps the connections and speaks SQL.
#pragma once

#include "platform/record/recorder.h"

#include <string>
#include <vector>

namespace record {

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

// Where the file is and how long a write waits for another copy of the program.
struct StorePlace {
    std::string Folder, Path;
    int BusyTimeoutMs = 3000;
};

class Store {
public:
    virtual ~Store() = default;

    // On the writer thread: opens the file (checking, moving a corrupt one aside, bringing
    // its layout up to date); writes one batch in one transaction; closes it for good.
    virtual bool openWriter() = 0;
    virtual bool write(const std::vector<Pending>& batch) = 0;
    virtual void closeWriter() = 0; // after a failure too: the next openWriter starts afresh
    virtual void endWriter() = 0;   // the writer thread ends

    // On the reading thread, each as Recorder's function of the same name.
    virtual std::vector<std::string> names() = 0;
    virtual std::vector<Drill> drills() = 0;
    virtual std::vector<Entry> latest(const Filter& f, int limit) = 0;
    virtual std::vector<Entry> all(const Filter& f) = 0;
    virtual Series series(const Filter& f, int perResultUpTo) = 0;
    virtual std::vector<Recorder::NamedSeries> seriesByName(const Filter& f, int perResultUpTo) = 0;
    virtual long long count(const Filter& f) = 0;
    virtual std::vector<Fact> facts(const Filter& f, Period p) = 0;
    virtual std::vector<Try> problems(const Filter& f) = 0;
    virtual std::vector<Try> tries(const Filter& f, Period p, const std::vector<std::string>& keys,
                                   const std::vector<std::string>& windows, int limit) = 0;
    virtual long long erase(const Filter& f) = 0;
};

// The module's one entry: a store for a file, telling `reports` of its troubles.
using MakeStore = Store* (*)(const StorePlace& place, StoreReports& reports);
inline constexpr const char* StoreModule = "store";
inline constexpr const char* MakeStoreFunction = "sansu_make_store";

} // namespace record
