#include "platform/classroom/class_sync.h"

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
    {
        // Nothing of the class server before the program has started and its file is open.
        std::unique_lock lock(mutex);
        wake.wait_for(lock, record.openDelay(), [&] { return stopping || news; });
        if (stopping) {
            ended = true;
            settled.notify_all();
            return;
        }
    }
    store::Store* file = record.store();
    std::string error;
    auto make = reinterpret_cast<MakeClassLink>(
        forms::moduleFunction(ClassroomModule, MakeClassLinkFunction, &error));
    std::unique_ptr<ClassLink> link;
    {
        std::lock_guard lock(mutex);
        if (make) link.reset(make(conninfo));
        if (!file || !link) state.Problem = "クラスのサーバーに つかう しくみが よみこめません";
    }
    std::chrono::milliseconds pause{0};
    // The class's work is asked for at once, then every so often, whatever else happens.
    auto nextWork = std::chrono::steady_clock::now();
    bool idle = false;    // nothing to send: wait for the next stored result
    bool reached = false; // the server has answered once
    // Sent this run though their marks could not be written (a read-only folder, a full
    // disk): not sent again while the program runs. After a restart they go once more, and
    // the server keeps each once, by its id.
    store::Store::Uids sentHere;
    while (file && link) {
        {
            std::unique_lock lock(mutex);
            settled.notify_all();
            if (idle)
                wake.wait_until(lock, nextWork, [&] { return stopping || news; });
            else if (pause.count() > 0)
                wake.wait_until(lock, std::min(nextWork, std::chrono::steady_clock::now() + pause),
                                [&] { return stopping || roleAsked; });
            if (stopping) break;
            news = roleAsked = false;
        }
        const store::Store::Backlog left = file->backlog(sentHere);
        {
            std::lock_guard lock(mutex);
            ++looks;
            // The line never says all has arrived unless the file said so.
            if (left.Known) {
                state.Looked = true;
                state.Unsent = left.Count;
                state.Oldest = left.Oldest;
            }
        }
        // The class's work, kept in the record so that the menu shows it without the server.
        // Asked for on the connection the results use.
        if (left.Known && std::chrono::steady_clock::now() >= nextWork) {
            std::chrono::milliseconds every;
            {
                std::lock_guard lock(mutex);
                every = workEvery;
            }
            nextWork = std::chrono::steady_clock::now() + every;
            std::string why;
            std::vector<learning::Assignment> work;
            if (link->connect(&why) && link->role() == ClassRole::Pupils &&
                link->assignments(store::accountName(), &work, &why) &&
                file->keepAssignments(work)) {
                std::lock_guard lock(mutex);
                ++state.WorkFetched;
            }
        }
        // With nothing to send (or a file that cannot be read), the server is still reached
        // once: so the line can say it is there (or why not), and a teacher's computer learns
        // it is one. The connection is kept for the next result and the next minute's ask:
        // opening one each time costs the server far more than the ask itself, and a board's
        // ten thousand computers keep theirs to PgBouncer, which pools them on a few of the
        // server's (scripts/class-server init --pooler).
        if ((left.Count == 0 || !left.Known) && reached) {
            if (left.Known) {
                idle = true;
            } else {
                std::lock_guard lock(mutex);
                state.Problem = UnreadableFile;
                pause = std::min(LongestPause, std::max(FirstPause, pause * 2));
            }
            continue;
        }
        idle = false;
        std::string why;
        bool ok = link->connect(&why);
        reached = reached || ok;
        const ClassRole found = link->role();
        if (ok && found != ClassRole::Pupils) {
            // A teacher's computer reads its class; it adds nothing of its own.
            std::lock_guard lock(mutex);
            state.Role = found;
            state.ClassName = link->className();
            state.Problem.clear();
            break;
        }
        std::vector<Outgoing> batch;
        if (ok && left.Known) {
            batch = file->unsent(SyncBatch, sentHere);
            ok = link->send(batch, &why);
        }
        std::vector<std::string> uids;
        for (const Outgoing& o : batch)
            uids.push_back(o.Uid);
        // Marked only once the server has them; a file busy for a moment is given a second
        // chance before the marks are kept in memory instead.
        bool marked = !ok || uids.empty() || file->markSent(uids);
        if (!marked) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            marked = file->markSent(uids);
        }
        if (!marked) sentHere.insert(uids.begin(), uids.end());
        std::lock_guard lock(mutex);
        if (found != ClassRole::Unknown) state.Role = found;
        if (ok) {
            state.ClassName = link->className();
            state.Problem = left.Known ? std::string() : UnreadableFile;
            if (!marked)
                state.Note = "きろくの ファイルに かきこめません。おくった けっかは この あいだ "
                             "おぼえていて、もう いちど おくりません";
            // A file that will not take the marks is a trouble like any other: the next
            // batch comes after a pause.
            pause = marked && left.Known ? std::chrono::milliseconds(0)
                                         : std::min(LongestPause, std::max(FirstPause, pause * 2));
        } else {
            state.Problem = why;
            pause = std::min(LongestPause, std::max(FirstPause, pause * 2));
        }
    }
    link.reset(); // its connection belongs to this thread
    if (file) file->endSync();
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
