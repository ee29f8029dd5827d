// The class server: the school's PostgreSQL database, reached through Qt's PostgreSQL
// driver with a libpq CONNINFO (a service name, key=value pairs or a postgresql:// URI; the
// password from libpq's password or service file). Two sides, both in the store module:
//
// - ClassLink, on the recorder's sync thread of a pupil's computer: sends the results this
//   computer has and the server has not, each with the id made for it here, so that a batch
//   sent twice is stored once.
// - ClassReader, on the event thread of a teacher's computer: reads the class for the
//   record window (the same reads as this computer's record, by account) and the class
//   view's table, and tells the view when a pupil's result arrives (LISTEN/NOTIFY).
//
// Neither stores, prints nor logs the CONNINFO: it may hold a password.
#pragma once

#include "platform/record/recorder.h"

#include <functional>
#include <string>
#include <vector>

namespace record {

// What the role of a CONNINFO may do on the class server.
enum class ClassRole {
    Unknown, // not connected yet
    Pupils,  // adds rows for its class
    Teacher, // reads its class
    Neither  // connected, but the role belongs to no class
};

// One result on its way to the class server.
struct Outgoing {
    std::string Uid;     // made on this computer when the result was stored
    std::string Account; // the computer account it was played under
    std::string When;    // local time, "yyyy-MM-dd HH:mm:ss"
    Result Of;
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
    virtual void disconnect() = 0;
};

// One pupil's work on one drill, in the class view's table.
struct BoardCell {
    std::string Window;
    int ThisWeek = 0;    // sheets graded since Monday
    int Sheets = 0;      // sheets ever
    int LatestScore = 0; // the newest sheet's score and full score
    int LatestFull = 100;
    int Trend = 0;      // the newest sheet's percent against the mean of the two before: +1, 0, -1
    bool Stuck = false; // the last three sheets each under 60 %
};

// One pupil (a computer account) of the class.
struct BoardRow {
    std::string Account;
    std::vector<std::string> Names; // the names typed under it, the most used first
    std::string LastSeen;           // the newest result's local time
    std::vector<BoardCell> Cells;   // only the drills played
    // Stuck: a drill's last three sheets each under 60 %, or no right answer for five minutes
    // of play (sheets graded over at least five minutes up to now, none with a right answer).
    bool NoRightAnswer = false;
    bool stuck() const {
        if (NoRightAnswer) return true;
        for (const BoardCell& c : Cells)
            if (c.Stuck) return true;
        return false;
    }
};

struct Board {
    std::string ClassName;
    std::vector<Drill> Drills;  // every drill the class played, by window
    std::vector<BoardRow> Rows; // by account
};

// The teacher's side, on the event thread. Its reads (as Source's) take Filter::Name as an
// account and hand each Entry the typed name; erasing is not allowed (returns -1).
class ClassReader : public Source {
public:
    // Connects (waiting a bounded time) and finds the role's class.
    virtual bool connect(std::string* why) = 0;
    virtual ClassRole role() const = 0;
    virtual Board board() = 0;
    // Called on the event thread when results of the class arrive; nothing when it is empty.
    virtual void onNews(std::function<void()> news) = 0;
    // What is wrong, in one line; empty when all is well.
    virtual std::string status() const = 0;
};

using MakeClassLink = ClassLink* (*)(const std::string& conninfo);
using MakeClassReader = ClassReader* (*)(const std::string& conninfo);
inline constexpr const char* MakeClassLinkFunction = "sansu_make_class_link";
inline constexpr const char* MakeClassReaderFunction = "sansu_make_class_reader";

// The computer account the program runs under.
std::string accountName();

} // namespace record
