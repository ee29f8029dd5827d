#include "platform/store/recorder.h"

#include "learning/local_time.h"
#include "platform/forms/application.h"
#include "platform/forms/module.h"
#include "platform/forms/plain_text.h"
#include "platform/store/store.h"

#include <QDir>
#include <QStandardPaths>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include <pwd.h>
#include <unistd.h>

namespace store {

namespace {

// Results kept in memory while the file cannot be written; beyond this the oldest go.
constexpr size_t MaxQueued = 10000;

QString q(const std::string& s) {
    return QString::fromStdString(s);
}
std::string s(const QString& q) {
    return q.toStdString();
}

} // namespace

struct Recorder::Impl final : StoreReports {
    mutable std::mutex mutex;
    std::condition_variable wake;    // the writer: new results or the end
    std::condition_variable settled; // flush: the queue emptied or a write failed
    std::deque<Pending> queue;
    long long droppedOldest = 0; // results the full queue has let go, so far
    bool stopping = false;
    bool started = false;
    StartMode mode = StartMode::DoNotRecord;
    long long failures = 0;
    std::string problem; // what is wrong now
    std::string note;    // what happened that a parent should know (a file moved aside)
    std::string folder, path;
    int busyTimeoutMs = 3000;               // how long a write waits for another copy to let go
    std::chrono::milliseconds openAfter{0}; // how long the writer waits before opening
    std::atomic<long long> stored{0};
    std::thread writer;

    // The SQLite side, loaded by whichever comes first: the writer opening the file or a
    // reader. Null (and the problem said) when its module cannot be loaded.
    std::mutex storeMutex;
    std::unique_ptr<Store> sqlite;
    bool storeTried = false;
    Store* store();

    void setProblem(std::string p) {
        std::lock_guard lock(mutex);
        problem = std::move(p);
    }
    void tellProblem(std::string what) override { setProblem(std::move(what)); }
    void tellNote(std::string what) override {
        std::lock_guard lock(mutex);
        note = std::move(what);
    }

    void writeLoop(); // on the writer thread

    std::function<void()> onStored; // after each stored batch, on the writer thread
};

Store* Recorder::Impl::store() {
    std::lock_guard lock(storeMutex);
    if (!storeTried) {
        storeTried = true;
        std::string error;
        StorePlace place;
        {
            std::lock_guard settings(mutex);
            place = {folder, path, busyTimeoutMs};
        }
        place.Account = accountName(); // asked here, off the start-up path
        if (auto make = reinterpret_cast<MakeStore>(
                forms::moduleFunction(StoreModule, MakeStoreFunction, &error)))
            sqlite.reset(make(place, *this));
        else
            setProblem("きろくの しくみが よみこめません: " + error);
    }
    return sqlite.get();
}

std::string accountName() {
    std::vector<char> buffer(16384);
    passwd entry{}, *found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_name && *found->pw_name)
        return found->pw_name;
    if (const char* user = std::getenv("USER"); user && *user) return user;
    return "uid" + std::to_string(geteuid());
}

std::string defaultFolder() {
    return s(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

Recorder::Recorder() : impl_(std::make_shared<Impl>()) {}

void Recorder::attachTo(forms::Application& app) {
    app.attachRecord(*this, *this);
}

Recorder::~Recorder() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->wake.notify_all();
    if (impl_->writer.joinable()) impl_->writer.join();
    impl_->sqlite.reset(); // the reading connection goes with it
}

void Recorder::open(const std::string& folder, StartMode mode,
                    std::chrono::milliseconds openAfter) {
    std::lock_guard lock(impl_->mutex);
    if (impl_->started) return;
    impl_->mode = mode;
    impl_->openAfter = openAfter;
    impl_->folder = folder.empty() ? defaultFolder() : folder;
    impl_->path = s(QDir(q(impl_->folder)).filePath(FileName));
    if (mode == StartMode::DoNotRecord) {
        impl_->problem = "きろくは とめてあります（--no-record）";
        return;
    }
    impl_->started = true;
    impl_->writer = std::thread([impl = impl_.get()] { impl->writeLoop(); });
}

void Recorder::setBusyTimeout(std::chrono::milliseconds limit) {
    std::lock_guard lock(impl_->mutex);
    impl_->busyTimeoutMs = int(limit.count());
}

bool Recorder::recording() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->started;
}

void Recorder::add(Result r) noexcept {
    try {
        addAt(std::move(r), forms::localTimeNow().text());
    } catch (...) {
        // Recording never troubles a sheet.
    }
}

void Recorder::addAt(Result r, std::string when) noexcept {
    try {
        {
            std::lock_guard lock(impl_->mutex);
            if (!impl_->started) return;
            impl_->queue.push_back({std::move(r), std::move(when)});
            if (impl_->queue.size() > MaxQueued) {
                impl_->queue.pop_front();
                ++impl_->droppedOldest;
                impl_->problem = "きろくが かきこめないので、ふるい けっかを すてました";
            }
        }
        impl_->wake.notify_one();
    } catch (...) {
    }
}

bool Recorder::flush(std::chrono::milliseconds limit) {
    std::unique_lock lock(impl_->mutex);
    const long long failures = impl_->failures;
    impl_->settled.wait_for(lock, limit,
                            [&] { return impl_->queue.empty() || impl_->failures != failures; });
    return impl_->queue.empty();
}

long long Recorder::committed() const {
    return impl_->stored.load();
}

std::string Recorder::status() const {
    std::lock_guard lock(impl_->mutex);
    if (impl_->mode == StartMode::DoNotRecord && impl_->problem.empty())
        return "きろくは ひらいていません";
    return impl_->problem.empty() ? impl_->note : impl_->problem;
}

std::string Recorder::filePath() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->path;
}

std::string Recorder::folder() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->folder;
}

Store* Recorder::store() {
    return impl_->store();
}

std::chrono::milliseconds Recorder::openDelay() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->openAfter;
}

void Recorder::onStored(std::function<void()> stored) {
    std::lock_guard lock(impl_->mutex);
    impl_->onStored = std::move(stored);
}

// ---- The writer

void Recorder::Impl::writeLoop() {
    {
        std::unique_lock lock(mutex);
        wake.wait_for(lock, openAfter, [&] { return stopping || !queue.empty(); });
        // A program closed before its first result and before the wait ran out has nothing
        // to write: the file, and the module that writes it, are left alone.
        if (stopping && queue.empty()) {
            settled.notify_all();
            return;
        }
    }
    // Opened before the first result, so the record window can tell what is wrong early.
    Store* file = store();
    bool ready = file && file->openWriter();
    std::chrono::milliseconds backoff{0};
    for (;;) {
        std::vector<Pending> batch;
        long long droppedBefore = 0;
        std::function<void()> told;
        {
            std::unique_lock lock(mutex);
            if (backoff.count() > 0) wake.wait_for(lock, backoff, [&] { return stopping; });
            wake.wait(lock, [&] { return stopping || !queue.empty(); });
            if (queue.empty()) break;
            batch.assign(queue.begin(), queue.end());
            droppedBefore = droppedOldest;
        }
        if (!ready) ready = file && file->openWriter();
        const bool ok = ready && file->write(batch);
        {
            std::lock_guard lock(mutex);
            if (ok) {
                // Only the stored ones leave. The queue may have let its oldest go meanwhile,
                // and those were from the front of this batch: what is left of the batch is
                // still at the front, the results added since behind it.
                const auto gone = static_cast<size_t>(droppedOldest - droppedBefore);
                const size_t left = batch.size() - std::min(gone, batch.size());
                queue.erase(queue.begin(), queue.begin() + std::min(left, queue.size()));
                stored += static_cast<long long>(batch.size());
                problem.clear();
                told = onStored;
                backoff = std::chrono::milliseconds(0);
            } else {
                ++failures;
                ready = false;
                backoff = std::min(std::chrono::milliseconds(2000),
                                   std::max(std::chrono::milliseconds(100), backoff * 2));
            }
        }
        settled.notify_all();
        if (told) told();
        if (!ok) {
            if (file) file->closeWriter();
            std::lock_guard lock(mutex);
            if (stopping) break; // given up at the end: the program is closing
        }
    }
    if (file) file->endWriter();
    settled.notify_all();
}

// ---- Reading: nothing to read, and no module to load, until the record is opened.

namespace {
template <class T, class Call> T read(Recorder::Impl& impl, T otherwise, Call call) {
    {
        std::lock_guard lock(impl.mutex);
        if (!impl.started) return otherwise;
    }
    Store* file = impl.store();
    return file ? call(*file) : otherwise;
}
} // namespace

std::vector<std::string> Recorder::names() {
    return read<std::vector<std::string>>(*impl_, {}, [](Store& s) { return s.names(); });
}
std::vector<Drill> Recorder::drills() {
    return read<std::vector<Drill>>(*impl_, {}, [](Store& s) { return s.drills(); });
}
std::vector<Entry> Recorder::latest(const Filter& f, int limit) {
    return read<std::vector<Entry>>(*impl_, {}, [&](Store& s) { return s.latest(f, limit); });
}
std::vector<Entry> Recorder::all(const Filter& f) {
    return read<std::vector<Entry>>(*impl_, {}, [&](Store& s) { return s.all(f); });
}
Series Recorder::series(const Filter& f, int perResultUpTo) {
    return read<Series>(*impl_, {}, [&](Store& s) { return s.series(f, perResultUpTo); });
}
std::vector<NamedSeries> Recorder::seriesByName(const Filter& f, int perResultUpTo) {
    return read<std::vector<NamedSeries>>(
        *impl_, {}, [&](Store& s) { return s.seriesByName(f, perResultUpTo); });
}
long long Recorder::count(const Filter& f) {
    return read<long long>(*impl_, 0, [&](Store& s) { return s.count(f); });
}
std::vector<Fact> Recorder::facts(const Filter& f, Period p) {
    return read<std::vector<Fact>>(*impl_, {}, [&](Store& s) { return s.facts(f, p); });
}
std::vector<Try> Recorder::tries(const Filter& f, Period p, const std::vector<std::string>& keys,
                                 const std::vector<std::string>& windows, int limit) {
    return read<std::vector<Try>>(*impl_, {},
                                  [&](Store& s) { return s.tries(f, p, keys, windows, limit); });
}
std::vector<Try> Recorder::problems(const Filter& f) {
    return read<std::vector<Try>>(*impl_, {}, [&](Store& s) { return s.problems(f); });
}
std::vector<FactMemory> Recorder::memories(const std::string& name) {
    return read<std::vector<FactMemory>>(*impl_, {}, [&](Store& s) { return s.memories(name); });
}
std::vector<Try> Recorder::timed(const Filter& f, Period p) {
    return read<std::vector<Try>>(*impl_, {}, [&](Store& s) { return s.timed(f, p); });
}
std::vector<learning::Assignment> Recorder::assignments() {
    return read<std::vector<learning::Assignment>>(*impl_, {},
                                                   [&](Store& s) { return s.assignments(); });
}
long long Recorder::erase(const Filter& f) {
    return read<long long>(*impl_, -1, [&](Store& s) { return s.erase(f); });
}
bool Recorder::putTogether(const std::string& name, const std::string& child) {
    return read<bool>(*impl_, false, [&](Store& s) { return s.putTogether(name, child); });
}
bool Recorder::putApart(const std::string& child) {
    return read<bool>(*impl_, false, [&](Store& s) { return s.putApart(child); });
}
std::vector<std::string> Recorder::togetherWith(const std::string& child) {
    return read<std::vector<std::string>>(*impl_, {},
                                          [&](Store& s) { return s.togetherWith(child); });
}

} // namespace store
