// The class server: the school's PostgreSQL database, reached through Qt's PostgreSQL
// driver with a libpq CONNINFO (a service name, key=value pairs or a postgresql:// URI; the
// password from libpq's password or service file). Two sides, both in the classroom module
// (libsansu-classroom.so):
//
// - ClassLink, on the sync thread (ClassSync) of a pupil's computer: sends the results this
//   computer has and the server has not, each with the id made for it here, so that a batch
//   sent twice is stored once.
// - ClassReader, on a teacher's computer, used on the thread that made it: the event thread
//   for the record window (the same reads as this computer's record, by account), the class
//   watch's own thread (ClassWatch) for the class view's table; it tells of each pupil's
//   result as it arrives (LISTEN/NOTIFY).
//
// Neither stores, prints nor logs the CONNINFO: it may hold a password.
#pragma once

#include "learning/assignments.h"
#include "learning/class_board.h"
#include "learning/results.h"
#include "platform/store/store.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace classroom {

using store::Outgoing;

// What the role of a CONNINFO may do on the class server.
enum class ClassRole {
    Unknown, // not connected yet
    Pupils,  // adds rows for its class
    Teacher, // reads its class
    Neither  // connected, but the role belongs to no class
};

// The pupils' side, on the sync thread (a connection of its own).
class ClassLink {
public:
    virtual ~ClassLink() = default;
    // Connects (waiting a bounded time) and finds the role's class; false with a reason in
    // one line for a parent or teacher (no password in it).
    virtual bool connect(std::string* why) = 0;
    virtual ClassRole role() const = 0;
    virtual std::string className() const = 0;
    // Stores a batch in one transaction; results (and their problems) the server has already
    // are left as they are. False with the reason; the connection is then closed.
    virtual bool send(const std::vector<Outgoing>& batch, std::string* why) = 0;
    // The class's current work for this computer's account (at most a hundred); false with
    // the reason.
    virtual bool assignments(const std::string& account, std::vector<learning::Assignment>* out,
                             std::string* why) = 0;
    virtual void disconnect() = 0;
};

// The teacher's side, on the thread that made it. Its reads (as Source's) take Filter::Name as an
// account and hand each Entry the typed name; erasing is not allowed (returns -1).
class ClassReader : public learning::Source {
public:
    // Connects (waiting a bounded time) and finds the role's class.
    virtual bool connect(std::string* why) = 0;
    virtual ClassRole role() const = 0;
    // The class view's table, its rules settled (learning/class_board.h).
    virtual learning::Board board() = 0;
    // Called on the reader's thread when results of the class arrive; nothing when it is empty.
    virtual void onNews(std::function<void()> news) = 0;
    // Whether the server still answers, within a few seconds: a connection found lost is
    // closed, and a closed one (lost however) is opened again and listened on: news may have
    // been missed meanwhile.
    enum class Ping { Answered, Reconnected, Away };
    virtual Ping ping() = 0;

    // かだい: the class's assignments, the newest last day first, with each pupil's progress
    // counted from the results; setting one for the class (no accounts) or some of its pupils
    // (its id back, 0 when it failed); taking one back.
    virtual std::vector<learning::ClassWork> work() { return {}; }
    virtual long long setWork(const learning::Assignment& /*a*/,
                              const std::vector<std::string>& /*accounts*/, std::string* /*why*/) {
        return 0;
    }
    virtual bool takeBackWork(long long /*id*/, std::string* /*why*/) { return false; }
};

using MakeClassLink = ClassLink* (*)(const std::string& conninfo);
using MakeClassReader = ClassReader* (*)(const std::string& conninfo);
inline constexpr const char* MakeClassLinkFunction = "sansu_make_class_link";
inline constexpr const char* MakeClassReaderFunction = "sansu_make_class_reader";
inline constexpr const char* ClassroomModule = "classroom";

// A teacher's reader of the class, its module loaded and connected (a bounded wait, on the
// calling thread); nullptr when the module cannot be loaded.
std::unique_ptr<ClassReader> openClassReader(const std::string& conninfo);

} // namespace classroom
