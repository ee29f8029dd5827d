// Recorder: the learning record, one SQLite file in the user's data folder holding a row for
// every graded sheet. Windows hand it a Result once per grading and never wait on it: add()
// only queues the row, and a writer thread of its own stores it. Whatever goes wrong with the
// file (a folder that cannot be written, a full disk, a corrupt file, a second copy of the
// program holding the lock) never reaches a sheet; it is kept as a one-line status that the
// record window shows. A corrupt file is moved aside with the date in its name, never
// deleted, and a new one is started.
//
// Reading (for the record window) runs on the caller's thread over a connection of its own;
// write-ahead logging lets it read while the writer, or another copy of the program, writes.
//
// Not its job: the class server (classroom::ClassSync sends what it stores), CSV files and
// the words of the record window (recordview).
#pragma once

#include "learning/results.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace forms {
class Application;
}

namespace store {

class Store;

// The record's words, as the store speaks them.
using learning::Drill;
using learning::Entry;
using learning::Fact;
using learning::FactMemory;
using learning::Filter;
using learning::NamedSeries;
using learning::Period;
using learning::Problem;
using learning::Result;
using learning::Series;
using learning::Try;
using learning::Verdict;

enum class StartMode { Record, DoNotRecord };

class Recorder final : public learning::Source, public learning::ResultSink {
public:
    Recorder();
    ~Recorder() override; // stores what is still queued, waiting a bounded time
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Gives the application's windows this record (forms::Application::attachRecord).
    void attachTo(forms::Application& app);

    // Starts recording into record.sqlite in the folder (created when missing); an empty
    // folder means the user's data folder. Returns at once: the file is opened by the
    // writer. Without a call to open (and with DoNotRecord) nothing is recorded. The writer
    // may wait a while before it opens the file (unless a result comes first), so that the
    // program's start-up does not share the processor with loading the database.
    void open(const std::string& folder, StartMode mode = StartMode::Record,
              std::chrono::milliseconds openAfter = std::chrono::milliseconds(0));
    bool recording() const;
    // How long a write waits for another copy of the program to let go of the file before it
    // counts as failed and is tried again later (3 seconds unless set before open).
    void setBusyTimeout(std::chrono::milliseconds limit);

    // Queues one result stamped with the current local time. Never blocks on the file and
    // never throws.
    void add(Result r) noexcept override;
    // Queues one result with a given time ("yyyy-MM-dd HH:mm:ss"): for importing and tests.
    void addAt(Result r, std::string when) noexcept;
    // Waits until every queued result is stored or given up for now; true when the queue is
    // empty.
    bool flush(std::chrono::milliseconds limit = std::chrono::seconds(2));
    // Results stored since open.
    long long committed() const;

    // What is wrong with the record, in one line for a child's parent; empty when all is well.
    std::string status() const override;
    std::string filePath() const; // empty until open
    std::string folder() const;

    // For the class sync: the store (its module loaded on first use; nullptr when it cannot
    // be), how long the writer waits before it opens the file, and a call on the writer
    // thread after each stored batch (set before open).
    Store* store();
    std::chrono::milliseconds openDelay() const;
    void onStored(std::function<void()> stored);

    // Reading, on the calling thread.
    std::vector<std::string> names() override;
    std::vector<Drill> drills() override;
    std::vector<Entry> latest(const Filter& f, int limit) override;
    std::vector<Entry> all(const Filter& f) override;
    Series series(const Filter& f, int perResultUpTo = 400) override;
    std::vector<NamedSeries> seriesByName(const Filter& f, int perResultUpTo = 400) override;
    long long count(const Filter& f) override;
    std::vector<Fact> facts(const Filter& f, Period p) override;
    std::vector<Try> tries(const Filter& f, Period p, const std::vector<std::string>& keys,
                           const std::vector<std::string>& windows, int limit) override;
    long long erase(const Filter& f) override;
    bool putTogether(const std::string& name, const std::string& child) override;
    bool putApart(const std::string& child) override;
    std::vector<std::string> togetherWith(const std::string& child) override;
    std::vector<Try> problems(const Filter& f) override;
    std::vector<FactMemory> memories(const std::string& name) override;
    std::vector<Try> timed(const Filter& f, Period p) override;
    std::vector<learning::Assignment> assignments() override;

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

// The computer account the program runs under (stored with each result), from the system's
// user database.
std::string accountName();
// The user's data folder for the record.
std::string defaultFolder();
// The file's name inside its folder.
inline constexpr const char* FileName = "record.sqlite";

} // namespace store
