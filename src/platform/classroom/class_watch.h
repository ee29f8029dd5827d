// ClassWatch: the class view's reads of the class server, on a thread of their own, so that a
// teacher's window answers whatever the server does. The thread owns its reader (its own
// connection, made there) and listens for the class's news; news arriving together cost one
// read, at most one a second. Each finished read is handed to the event thread.
//
// The connection is checked every few seconds with a bounded ping, so a server that restarted
// or went away is noticed within seconds even while no news come: the watch then tells that
// the server is away and since when, tries again after growing pauses, and once back listens
// again and reads at once.
//
// A read that does not come back is cut off by the reader's own deadline; a watch closed
// meanwhile does not wait for it: its thread ends by itself when the read returns, and the
// program waits for such threads before it ends.
#pragma once

#include "learning/class_board.h"
#include "platform/classroom/class_server.h"

#include <functional>
#include <memory>
#include <string>

namespace classroom {

class ClassWatch {
public:
    struct Reading {
        learning::Board Board;
        std::string Problem; // why the read failed (a short Japanese line); empty when it did not
        // While the server does not answer: since when ("14:05", this computer's time), and
        // Board is empty; empty when it answers.
        std::string AwaySince;
    };
    // `open` makes the reader, on the watch's thread; `done` gets each read on the event
    // thread, outside any other call, while the watch lives.
    using Open = std::function<std::unique_ptr<ClassReader>()>;
    ClassWatch(Open open, std::function<void(Reading)> done);
    ~ClassWatch();
    ClassWatch(const ClassWatch&) = delete;
    ClassWatch& operator=(const ClassWatch&) = delete;

    // Reads the class now (or right after the read under way).
    void read();
    // A read has been asked for and has not come back yet.
    bool reading() const;
    // Reads made so far.
    int reads() const;

    // At most one read a second for news.
    static constexpr int NewsPauseMs = 1000;
    // The connection is checked this often while it answers; while it does not, after pauses
    // growing from the first to the longest.
    static constexpr int CheckMs = 3000;
    static constexpr int FirstPauseMs = 1000;
    static constexpr int LongestPauseMs = 8000;
    // How long a program that ends waits for a closed watch's read still under way: longer
    // than any of the reader's deadlines (connecting, then a statement).
    static constexpr int LingerMs = 30000;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

} // namespace classroom
