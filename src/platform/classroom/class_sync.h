// ClassSync: a pupil's computer sending its learning record to the class server. Once the
// record is open, a thread of its own sends every stored result the server does not have yet,
// in batches, each with the id made for it on this computer (so a batch sent twice is stored
// once), woken by each batch the recorder stores, pausing longer after each failure. It never
// makes a sheet or the record wait. With nothing to send it reaches the server once, so that
// its state can say whether the server is there and a teacher's computer learns that it is
// one (and then sends nothing).
//
// Not its job: the words of the record window's line about it (recordview), the teacher's
// reads (ClassReader), the record's file (store::Recorder).
#pragma once

#include "platform/classroom/class_server.h"

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace store {
class Recorder;
}

namespace classroom {

// What the sync knows, for the record window's line.
struct SyncState {
    ClassRole Role = ClassRole::Unknown;
    std::string ClassName;     // empty until the server has told it
    std::string Problem;       // why the last try failed, in one line; empty after a success
    std::string Note;          // what the sync works around, for as long as it lasts (one line)
    bool Looked = false;       // the backlog has been read at least once
    long long Unsent = 0;      // results the server does not have yet, after the last look
    std::string Oldest;        // when the oldest of them was graded (local time)
    long long WorkFetched = 0; // how often the class's work has been fetched and kept
};

// Whether a CONNINFO carries a password (a password= pair, or one in a URI's user part): the
// program refuses one on its command line, where every account of the computer can read it.
bool holdsPassword(std::string_view conninfo);

class ClassSync {
public:
    // A sync of the record to the server of the CONNINFO (kept in memory only: it may hold a
    // password); an empty CONNINFO means no class server, and nothing is done.
    ClassSync(store::Recorder& record, std::string conninfo);
    ~ClassSync(); // stops, waiting a bounded time
    ClassSync(const ClassSync&) = delete;
    ClassSync& operator=(const ClassSync&) = delete;

    // Starts the thread once the record has been opened; nothing of the class server is
    // loaded or connected before the record's own file is opened.
    void start();
    // How often a pupils' computer asks for the class's work (かだい), from the start on:
    // every minute unless set before start.
    static constexpr std::chrono::milliseconds WorkEvery{60000};
    void setWorkEvery(std::chrono::milliseconds every);
    bool configured() const { return !conninfo_.empty(); }
    const std::string& conninfo() const { return conninfo_; }

    ClassRole role() const;
    SyncState state() const;
    // Has the server reached now, to learn the role (or why not), without sending anything
    // new; returns at once. role() tells when it is known.
    void askRole();
    // Waits until the server has every stored result (or the time is up).
    bool flush(std::chrono::milliseconds limit);
    // Ends the sync, waiting at most the limit for a batch under way; false when it is still
    // waiting on the server (the program then ends without it: the batch is sent next time).
    bool stop(std::chrono::milliseconds limit);

    struct Impl;

private:
    std::string conninfo_;
    std::shared_ptr<Impl> impl_;
};

} // namespace classroom
