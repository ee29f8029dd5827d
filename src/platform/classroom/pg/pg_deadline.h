// A bound on a statement, kept by the client. The server's statement_timeout ends a statement
// that runs too long, but not one whose server stopped answering while the connection stays
// up (a host that froze, a process stopped): libpq then waits for ever. A deadline watches one
// connection from a thread of its own; when a statement outlives its bound it asks the server
// to cancel it (libpq's cancel request, from a thread of its own: it may wait on the same
// silent server) and shuts the connection's socket, so that the waiting call returns at once
// with a lost connection, which the caller then closes.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

struct pg_conn;
struct pg_cancel;

namespace classroom {

class PgDeadline {
public:
    PgDeadline();
    ~PgDeadline();
    PgDeadline(const PgDeadline&) = delete;
    PgDeadline& operator=(const PgDeadline&) = delete;

    // Watches `conn` (may be null: nothing to watch) until disarm().
    void arm(pg_conn* conn, std::chrono::milliseconds bound);
    // True when the bound was reached and the connection cut.
    bool disarm();

    // Arms for the life of a scope.
    class Scope {
    public:
        Scope(PgDeadline& d, pg_conn* conn, std::chrono::milliseconds bound) : d_(d) {
            d_.arm(conn, bound);
        }
        ~Scope() { d_.disarm(); }
        bool expired() { return d_.disarm(); }

    private:
        PgDeadline& d_;
    };

private:
    void loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    pg_cancel* cancel_ = nullptr; // made on the statement's thread, used or freed here
    int socket_ = -1;
    bool armed_ = false;
    std::chrono::steady_clock::time_point until_;
    bool fired_ = false;
    bool quit_ = false;
    std::thread thread_; // last: it starts once every member above is made
};

} // namespace classroom
