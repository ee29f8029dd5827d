#include "platform/classroom/pg/pg_deadline.h"

#include <libpq-fe.h>

#include <sys/socket.h>

#include <utility>

namespace classroom {

PgDeadline::PgDeadline() : thread_([this] { loop(); }) {}

PgDeadline::~PgDeadline() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void PgDeadline::arm(pg_conn* conn, std::chrono::milliseconds bound) {
    // Made here, on the statement's thread, while libpq is not inside a call on it.
    PGcancel* cancel = conn ? PQgetCancel(conn) : nullptr;
    std::lock_guard lock(mutex_);
    if (cancel_) PQfreeCancel(cancel_);
    cancel_ = cancel;
    socket_ = conn ? PQsocket(conn) : -1;
    armed_ = conn != nullptr;
    until_ = std::chrono::steady_clock::now() + bound;
    fired_ = false;
    wake_.notify_all();
}

bool PgDeadline::disarm() {
    std::lock_guard lock(mutex_);
    armed_ = false;
    socket_ = -1;
    if (cancel_) PQfreeCancel(cancel_);
    cancel_ = nullptr;
    return fired_;
}

void PgDeadline::loop() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
        if (!armed_) {
            wake_.wait(lock);
            continue;
        }
        if (wake_.wait_until(lock, until_) != std::cv_status::timeout || !armed_) continue;
        if (std::chrono::steady_clock::now() < until_) continue; // armed again meanwhile
        // Still waiting on the server. The cancel request may wait on that same silent
        // server: it goes from a thread of its own, which frees it.
        fired_ = true;
        armed_ = false;
        if (PGcancel* cancel = std::exchange(cancel_, nullptr))
            std::thread([cancel] {
                char error[256];
                PQcancel(cancel, error, sizeof error);
                PQfreeCancel(cancel);
            }).detach();
        if (socket_ >= 0) ::shutdown(socket_, SHUT_RDWR);
    }
    if (cancel_) PQfreeCancel(cancel_);
    cancel_ = nullptr;
}

} // namespace classroom
