#include "platform/classroom/class_sync.h"

#include "platform/classroom/backoff.h"
#include "platform/forms/module.h"
#include "platform/store/recorder.h"
#include "platform/store/store.h"

#include <cctype>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

namespace classroom {

namespace {
// Results per batch sent to the class server: a class's whole morning fits in a few.
constexpr int SyncBatch = 100;
// The pauses between tries while the server is away: growing, but short enough that a
// result graded while it was away is on it within a minute of its return.
constexpr std::chrono::milliseconds FirstPause{1000}, LongestPause{30000};
constexpr const char* UnreadableFile =
    "クラスのサーバーに おくれません（きろくの ファイルが よめません）";
} // namespace

bool holdsPassword(std::string_view conninfo) {
    std::string lower(conninfo);
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find("password") != std::string::npos) return true;
    // postgresql://user:secret@host…
    for (const std::string_view scheme : {"postgresql://", "postgres://"}) {
        if (!lower.starts_with(scheme)) continue;
        const std::string rest = lower.substr(scheme.size());
        const size_t at = rest.find('@');
        const size_t end = rest.find_first_of("/?");
        return at != std::string::npos && (end == std::string::npos || at < end) &&
               rest.substr(0, at).find(':') != std::string::npos;
    }
    return false;
}

// The sync's shared state, and its thread's rounds: each waits its turn, reads the backlog,
// asks for the class's work when it is due, and unless there is nothing to send reaches the
// server, sends a batch, marks it sent and tells the state what came of it.
//
// Not its job: the pauses' rule (Backoff), the server's statements (ClassLink), the file's
// (store::Store).
struct ClassSync::Impl {
    store::Recorder& record;
    std::string conninfo; // kept in memory only: it may hold a password

    mutable std::mutex mutex;
    std::condition_variable wake, settled;
    std::thread thread;
    bool news = false;      // a batch was stored, or a flush or the role asks for a look
    bool roleAsked = false; // the menu waits for the role: cut a pause short
    bool stopping = false;
    bool ended = false; // the thread has ended (or never will start)
    SyncState state;
    long long looks = 0; // how often the backlog has been read
    std::chrono::milliseconds workEvery = WorkEvery;

    Impl(store::Recorder& r, std::string c) : record(r), conninfo(std::move(c)) {}
    void loop(); // on the sync thread

private:
    // What the sync thread carries from one round to the next; only that thread touches it.
    struct Run {
        store::Store* File = nullptr;
        std::unique_ptr<ClassLink> Link; // its connection belongs to the sync thread
        Backoff Pauses{FirstPause, LongestPause};
        // The class's work is asked for at once, then every so often, whatever else happens.
        std::chrono::steady_clock::time_point NextWork;
        bool Idle = false;    // nothing to send: wait for the next stored result
        bool Reached = false; // the server has answered once
        // Sent this run though their marks could not be written (a read-only folder, a full
        // disk): not sent again while the program runs. After a restart they go once more, and
        // the server keeps each once, by its id.
        store::Store::Uids SentHere;
    };
    // One round's try at the server.
    struct Attempt {
        bool Ok = false;
        std::string Why; // when it failed
        ClassRole Found = ClassRole::Unknown;
        bool Marked = true; // what the server now has is marked so in the file
    };

    bool awaitOpening();
    void openLink(Run& run);
    bool awaitTurn(Run& run);
    store::Store::Backlog readBacklog(Run& run);
    void fetchWorkWhenDue(Run& run, const store::Store::Backlog& left);
    bool nothingToSend(Run& run, const store::Store::Backlog& left);
    Attempt reach(Run& run);
    void publishTeacher(Run& run, ClassRole role);
    std::vector<std::string> sendBatch(Run& run, const store::Store::Backlog& left,
                                       Attempt& attempt);
    bool markSent(Run& run, const std::vector<std::string>& uids);
    void publish(Run& run, const store::Store::Backlog& left, const Attempt& attempt);
    void end(Run& run);
};

ClassSync::ClassSync(store::Recorder& record, std::string conninfo)
    : conninfo_(conninfo), impl_(std::make_shared<Impl>(record, std::move(conninfo))) {
    if (conninfo_.empty()) return;
    // Woken by each batch the recorder stores; the sync's state outlives neither side.
    record.onStored([weak = std::weak_ptr<Impl>(impl_)] {
        if (const auto impl = weak.lock()) {
            std::lock_guard lock(impl->mutex);
            impl->news = true;
            impl->wake.notify_all();
        }
    });
}

ClassSync::~ClassSync() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->wake.notify_all();
    if (impl_->thread.joinable()) impl_->thread.join();
}

void ClassSync::start() {
    std::lock_guard lock(impl_->mutex);
    if (conninfo_.empty() || impl_->thread.joinable() || !impl_->record.recording()) return;
    impl_->thread = std::thread([impl = impl_.get()] { impl->loop(); });
}

void ClassSync::setWorkEvery(std::chrono::milliseconds every) {
    std::lock_guard lock(impl_->mutex);
    impl_->workEvery = every;
}

ClassRole ClassSync::role() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->state.Role;
}

SyncState ClassSync::state() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->state;
}

void ClassSync::askRole() {
    std::lock_guard lock(impl_->mutex);
    impl_->roleAsked = impl_->news = true;
    impl_->wake.notify_all();
}

bool ClassSync::flush(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    impl_->record.flush(limit);
    std::unique_lock lock(impl_->mutex);
    if (!impl_->thread.joinable()) return false;
    // Settled: the sync has looked since this call and found nothing left.
    const long long seen = impl_->looks;
    impl_->news = true;
    impl_->wake.notify_all();
    return impl_->settled.wait_until(lock, until, [&] {
        return impl_->ended || (impl_->looks > seen && impl_->state.Unsent == 0);
    }) && !impl_->ended;
}

bool ClassSync::stop(std::chrono::milliseconds limit) {
    std::unique_lock lock(impl_->mutex);
    if (!impl_->thread.joinable()) return true;
    impl_->stopping = true;
    impl_->wake.notify_all();
    if (!impl_->settled.wait_for(lock, limit, [&] { return impl_->ended; })) return false;
    lock.unlock();
    impl_->thread.join();
    return true;
}

void ClassSync::Impl::loop() {
    Run run;
    if (awaitOpening()) {
        openLink(run);
        while (run.File && run.Link && awaitTurn(run)) {
            const store::Store::Backlog left = readBacklog(run);
            fetchWorkWhenDue(run, left);
            if (nothingToSend(run, left)) continue;
            Attempt attempt = reach(run);
            if (attempt.Ok && attempt.Found != ClassRole::Pupils) {
                publishTeacher(run, attempt.Found);
                break;
            }
            attempt.Marked = markSent(run, sendBatch(run, left, attempt));
            publish(run, left, attempt);
        }
    }
    end(run);
}

// Nothing of the class server before the program has started and its file is open; false
// when the sync is stopped first.
bool ClassSync::Impl::awaitOpening() {
    std::unique_lock lock(mutex);
    wake.wait_for(lock, record.openDelay(), [&] { return stopping || news; });
    return !stopping;
}

void ClassSync::Impl::openLink(Run& run) {
    run.File = record.store();
    std::string error;
    auto make = reinterpret_cast<MakeClassLink>(
        forms::moduleFunction(ClassroomModule, MakeClassLinkFunction, &error));
    {
        std::lock_guard lock(mutex);
        if (make) run.Link.reset(make(conninfo));
        if (!run.File || !run.Link)
            state.Problem = "クラスのサーバーに つかう しくみが よみこめません";
    }
    run.NextWork = std::chrono::steady_clock::now();
}

// Until there is something to do: with nothing to send, the next stored result (or the next
// ask for the work); after a failure, the pause (cut short when the menu waits for the role);
// otherwise not at all. False when the sync is to stop.
bool ClassSync::Impl::awaitTurn(Run& run) {
    std::unique_lock lock(mutex);
    // A flush waiting for the sync to settle looks again at what the last round left.
    settled.notify_all();
    if (run.Idle)
        wake.wait_until(lock, run.NextWork, [&] { return stopping || news; });
    else if (run.Pauses.pausing())
        wake.wait_until(
            lock, std::min(run.NextWork, std::chrono::steady_clock::now() + run.Pauses.pause()),
            [&] { return stopping || roleAsked; });
    if (stopping) return false;
    news = roleAsked = false;
    return true;
}

store::Store::Backlog ClassSync::Impl::readBacklog(Run& run) {
    const store::Store::Backlog left = run.File->backlog(run.SentHere);
    std::lock_guard lock(mutex);
    ++looks;
    // The line never says all has arrived unless the file said so.
    if (left.Known) {
        state.Looked = true;
        state.Unsent = left.Count;
        state.Oldest = left.Oldest;
    }
    return left;
}

// The class's work, kept in the record so that the menu shows it without the server. Asked
// for on the connection the results use.
void ClassSync::Impl::fetchWorkWhenDue(Run& run, const store::Store::Backlog& left) {
    if (!left.Known || std::chrono::steady_clock::now() < run.NextWork) return;
    std::chrono::milliseconds every;
    {
        std::lock_guard lock(mutex);
        every = workEvery;
    }
    run.NextWork = std::chrono::steady_clock::now() + every;
    std::string why;
    std::vector<learning::Assignment> work;
    if (run.Link->connect(&why) && run.Link->role() == ClassRole::Pupils &&
        run.Link->assignments(store::accountName(), &work, &why) &&
        run.File->keepAssignments(work)) {
        std::lock_guard lock(mutex);
        ++state.WorkFetched;
    }
}

// With nothing to send (or a file that cannot be read), the server is still reached once: so
// the line can say it is there (or why not), and a teacher's computer learns it is one. After
// that such a round ends here: idle, or for an unreadable file a failure like any other. The
// connection is kept for the next result and the next minute's ask: opening one each time
// costs the server far more than the ask itself, and a board's ten thousand computers keep
// theirs to PgBouncer, which pools them on a few of the server's (scripts/class-server init
// --pooler).
bool ClassSync::Impl::nothingToSend(Run& run, const store::Store::Backlog& left) {
    if (!((left.Count == 0 || !left.Known) && run.Reached)) {
        run.Idle = false;
        return false;
    }
    if (left.Known) {
        run.Idle = true;
        return true;
    }
    std::lock_guard lock(mutex);
    state.Problem = UnreadableFile;
    run.Pauses.failed();
    return true;
}

ClassSync::Impl::Attempt ClassSync::Impl::reach(Run& run) {
    Attempt attempt;
    attempt.Ok = run.Link->connect(&attempt.Why);
    run.Reached = run.Reached || attempt.Ok;
    attempt.Found = run.Link->role();
    return attempt;
}

// A teacher's computer reads its class; it adds nothing of its own, and the sync ends.
void ClassSync::Impl::publishTeacher(Run& run, ClassRole role) {
    std::lock_guard lock(mutex);
    state.Role = role;
    state.ClassName = run.Link->className();
    state.Problem.clear();
}

// The next batch, when the server was reached and the file read; the ids of what the server
// now has (none when the send failed).
std::vector<std::string> ClassSync::Impl::sendBatch(Run& run, const store::Store::Backlog& left,
                                                    Attempt& attempt) {
    std::vector<Outgoing> batch;
    if (attempt.Ok && left.Known) {
        batch = run.File->unsent(SyncBatch, run.SentHere);
        attempt.Ok = run.Link->send(batch, &attempt.Why);
    }
    std::vector<std::string> uids;
    if (!attempt.Ok) return uids;
    for (const Outgoing& o : batch)
        uids.push_back(o.Uid);
    return uids;
}

// Marked only once the server has them; a file busy for a moment is given a second chance
// before the marks are kept in memory instead. False when they are kept in memory.
bool ClassSync::Impl::markSent(Run& run, const std::vector<std::string>& uids) {
    if (uids.empty() || run.File->markSent(uids)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (run.File->markSent(uids)) return true;
    run.SentHere.insert(uids.begin(), uids.end());
    return false;
}

// What came of the round, for the line; and the pause before the next.
void ClassSync::Impl::publish(Run& run, const store::Store::Backlog& left, const Attempt& attempt) {
    std::lock_guard lock(mutex);
    if (attempt.Found != ClassRole::Unknown) state.Role = attempt.Found;
    if (!attempt.Ok) {
        state.Problem = attempt.Why;
        run.Pauses.failed();
        return;
    }
    state.ClassName = run.Link->className();
    state.Problem = left.Known ? std::string() : UnreadableFile;
    if (!attempt.Marked)
        state.Note = "きろくの ファイルに かきこめません。おくった けっかは この あいだ "
                     "おぼえていて、もう いちど おくりません";
    // A file that will not take the marks is a trouble like any other: the next batch comes
    // after a pause.
    if (attempt.Marked && left.Known)
        run.Pauses.succeeded();
    else
        run.Pauses.failed();
}

void ClassSync::Impl::end(Run& run) {
    run.Link.reset(); // its connection belongs to this thread
    if (run.File) run.File->endSync();
    std::lock_guard lock(mutex);
    ended = true;
    settled.notify_all();
}

std::unique_ptr<ClassReader> openClassReader(const std::string& conninfo) {
    std::string error;
    auto make = reinterpret_cast<MakeClassReader>(
        forms::moduleFunction(ClassroomModule, MakeClassReaderFunction, &error));
    std::unique_ptr<ClassReader> made(make ? make(conninfo) : nullptr);
    std::string why;
    if (made) made->connect(&why);
    return made;
}

} // namespace classroom
