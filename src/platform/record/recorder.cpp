#include "platform/record/recorder.h"

#include "platform/forms/module.h"
#include "platform/record/class_server.h"
#include "platform/record/store.h"

#include <QByteArrayList>
#include <QDateTime>
#include <QDir>
#include <QSaveFile>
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

namespace record {

namespace {

constexpr const char* TimeFormat = "yyyy-MM-dd HH:mm:ss";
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

    // The class server. The sync thread waits like the writer before it starts, then sends
    // what the file holds and the server does not, woken by each stored batch.
    std::string conninfo; // kept in memory only: it may hold a password
    std::thread syncer;
    std::condition_variable syncWake, syncSettled;
    bool syncNews = false;
    bool syncRunning = false;
    bool syncStopping = false;
    bool syncEnded = false; // the sync thread has ended (or never will start)
    ClassRole role{};
    std::string className;
    std::string classProblem;            // why the last try failed; empty after a success
    Store::Backlog backlog;              // after the last look
    long long looks = 0;                 // how often the backlog has been read
    std::unique_ptr<ClassReader> reader; // a teacher's, on the event thread
    bool readerTried = false;
    void syncLoop(); // on the sync thread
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
        if (auto make = reinterpret_cast<MakeStore>(
                forms::moduleFunction(StoreModule, MakeStoreFunction, &error)))
            sqlite.reset(make(place, *this));
        else
            setProblem("きろくの しくみが よみこめません: " + error);
    }
    return sqlite.get();
}

std::string defaultFolder() {
    return s(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

Recorder::Recorder() : impl_(std::make_shared<Impl>()) {}

Recorder::~Recorder() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->wake.notify_all();
    impl_->syncWake.notify_all();
    if (impl_->writer.joinable()) impl_->writer.join();
    if (impl_->syncer.joinable()) impl_->syncer.join();
    impl_->reader.reset();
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
    if (!impl_->conninfo.empty())
        impl_->syncer = std::thread([impl = impl_.get()] { impl->syncLoop(); });
}

void Recorder::connectClass(std::string conninfo) {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->conninfo.empty() || conninfo.empty()) return;
    impl_->conninfo = std::move(conninfo);
    if (impl_->started) impl_->syncer = std::thread([impl = impl_.get()] { impl->syncLoop(); });
}

bool Recorder::hasClassServer() const {
    std::lock_guard lock(impl_->mutex);
    return !impl_->conninfo.empty();
}

ClassRole Recorder::classRole() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->role;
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
        addAt(std::move(r), s(QDateTime::currentDateTime().toString(TimeFormat)));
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
        {
            std::unique_lock lock(mutex);
            if (backoff.count() > 0) wake.wait_for(lock, backoff, [&] { return stopping; });
            wake.wait(lock, [&] { return stopping || !queue.empty(); });
            if (queue.empty()) break;
            batch.assign(queue.begin(), queue.end());
        }
        if (!ready) ready = file && file->openWriter();
        const bool ok = ready && file->write(batch);
        {
            std::lock_guard lock(mutex);
            if (ok) {
                // Only the stored ones leave: the queue may have dropped its oldest meanwhile.
                queue.erase(queue.begin(), queue.begin() + std::min(batch.size(), queue.size()));
                stored += static_cast<long long>(batch.size());
                problem.clear();
                syncNews = true;
                syncWake.notify_all();
                backoff = std::chrono::milliseconds(0);
            } else {
                ++failures;
                ready = false;
                backoff = std::min(std::chrono::milliseconds(2000),
                                   std::max(std::chrono::milliseconds(100), backoff * 2));
            }
        }
        settled.notify_all();
        if (!ok) {
            if (file) file->closeWriter();
            std::lock_guard lock(mutex);
            if (stopping) break; // given up at the end: the program is closing
        }
    }
    if (file) file->endWriter();
    settled.notify_all();
}

// ---- The class server's sync

namespace {
// Results per batch sent to the class server: a class's whole morning fits in a few.
constexpr int SyncBatch = 100;
// The pauses between tries while the server is away: growing, but short enough that a
// result graded while it was away is on it within a minute of its return.
constexpr std::chrono::milliseconds FirstPause{1000}, LongestPause{30000};
} // namespace

std::string shortTime(const std::string& when) {
    if (when.size() < 16) return when;
    const int month = std::atoi(when.substr(5, 2).c_str());
    const int day = std::atoi(when.substr(8, 2).c_str());
    return std::to_string(month) + "/" + std::to_string(day) + " " + when.substr(11, 5);
}

std::string accountName() {
    // The account's name from the system's user database, as the process runs under it.
    std::vector<char> buffer(16384);
    passwd entry{}, *found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_name && *found->pw_name)
        return found->pw_name;
    if (const char* user = std::getenv("USER"); user && *user) return user;
    return "uid" + std::to_string(geteuid());
}

void Recorder::Impl::syncLoop() {
    {
        // Nothing of the class server before the program has started and its file is open.
        std::unique_lock lock(mutex);
        syncWake.wait_for(lock, openAfter, [&] { return stopping || syncStopping || syncNews; });
        if (stopping || syncStopping) {
            syncEnded = true;
            syncSettled.notify_all();
            return;
        }
        syncRunning = true;
    }
    Store* file = store();
    std::string error;
    auto make = reinterpret_cast<MakeClassLink>(
        forms::moduleFunction(StoreModule, MakeClassLinkFunction, &error));
    std::unique_ptr<ClassLink> link;
    {
        std::lock_guard lock(mutex);
        if (make) link.reset(make(conninfo));
        if (!file || !link) classProblem = "クラスのサーバーに つかう しくみが よみこめません";
    }
    std::chrono::milliseconds pause{0};
    bool idle = false;    // nothing to send: wait for the next stored result
    bool reached = false; // the server has answered once
    while (file && link) {
        {
            std::unique_lock lock(mutex);
            syncSettled.notify_all();
            const auto ending = [&] { return stopping || syncStopping; };
            if (idle)
                syncWake.wait(lock, [&] { return ending() || syncNews; });
            else if (pause.count() > 0)
                syncWake.wait_for(lock, pause, ending);
            if (ending()) break;
            syncNews = false;
        }
        const Store::Backlog left = file->backlog();
        {
            std::lock_guard lock(mutex);
            backlog = left;
            ++looks;
        }
        // With nothing to send, the server is still reached once: so the line can say it is
        // there (or why not), and a teacher's computer learns it is one.
        // A connection is held only while there is something to send: a board's server
        // serves ten thousand computers, which must not each keep one open all day.
        if (left.Count == 0 && reached) {
            link->disconnect();
            idle = true;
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
            role = found;
            className = link->className();
            classProblem.clear();
            break;
        }
        std::vector<Outgoing> batch;
        if (ok) {
            batch = file->unsent(SyncBatch);
            ok = link->send(batch, &why);
        }
        std::vector<std::string> uids;
        for (const Outgoing& o : batch)
            uids.push_back(o.Uid);
        // Marked only once the server has them; a mark that fails sends them again, harmlessly.
        if (ok) file->markSent(uids);
        std::lock_guard lock(mutex);
        if (found != ClassRole::Unknown) role = found;
        if (ok) {
            className = link->className();
            classProblem.clear();
            pause = std::chrono::milliseconds(0);
        } else {
            classProblem = why;
            pause = std::min(LongestPause, std::max(FirstPause, pause * 2));
        }
    }
    link.reset(); // its connection belongs to this thread
    if (file) file->endSync();
    std::lock_guard lock(mutex);
    syncRunning = false;
    syncEnded = true;
    syncSettled.notify_all();
}

std::string Recorder::classStatus() const {
    std::lock_guard lock(impl_->mutex);
    if (impl_->conninfo.empty()) return {};
    const std::string where =
        impl_->className.empty() ? std::string() : "（" + impl_->className + "）";
    if (impl_->role == ClassRole::Teacher)
        return "クラスのサーバー" + where + "に せんせいとして つながっています";
    if (impl_->looks == 0)
        return impl_->classProblem.empty() ? "クラスのサーバーには まだ つないでいません"
                                           : impl_->classProblem;
    if (impl_->backlog.Count == 0)
        return impl_->classProblem.empty() ? "クラスのサーバー" + where + "に ぜんぶ とどいています"
                                           : impl_->classProblem;
    std::string line = "クラスのサーバーに " + std::to_string(impl_->backlog.Count) +
                       "この けっかが まだ とどいていません（" + shortTime(impl_->backlog.Oldest) +
                       " から）";
    if (!impl_->classProblem.empty()) line += "。" + impl_->classProblem;
    return line;
}

bool Recorder::syncFlush(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    flush(limit);
    std::unique_lock lock(impl_->mutex);
    if (!impl_->syncer.joinable()) return false;
    // Settled: the sync has looked since this call and found nothing left.
    const long long seen = impl_->looks;
    impl_->syncNews = true;
    impl_->syncWake.notify_all();
    return impl_->syncSettled.wait_until(lock, until, [&] {
        return impl_->syncEnded || (impl_->looks > seen && impl_->backlog.Count == 0);
    }) && !impl_->syncEnded;
}

bool Recorder::stopSync(std::chrono::milliseconds limit) {
    std::unique_lock lock(impl_->mutex);
    if (!impl_->syncer.joinable()) return true;
    impl_->syncStopping = true;
    impl_->syncWake.notify_all();
    if (!impl_->syncSettled.wait_for(lock, limit, [&] { return impl_->syncEnded; })) return false;
    lock.unlock();
    impl_->syncer.join();
    return true;
}

ClassReader* Recorder::classReader() {
    std::string conninfo;
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->conninfo.empty()) return nullptr;
        if (impl_->readerTried) return impl_->reader.get();
        impl_->readerTried = true;
        conninfo = impl_->conninfo;
    }
    std::string error;
    auto make = reinterpret_cast<MakeClassReader>(
        forms::moduleFunction(StoreModule, MakeClassReaderFunction, &error));
    std::unique_ptr<ClassReader> made(make ? make(conninfo) : nullptr);
    std::string why;
    if (made) made->connect(&why);
    std::lock_guard lock(impl_->mutex);
    impl_->reader = std::move(made);
    if (impl_->reader && impl_->reader->role() != ClassRole::Unknown)
        impl_->role = impl_->reader->role();
    return impl_->reader.get();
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
std::vector<Recorder::NamedSeries> Recorder::seriesByName(const Filter& f, int perResultUpTo) {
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
long long Recorder::erase(const Filter& f) {
    return read<long long>(*impl_, -1, [&](Store& s) { return s.erase(f); });
}

bool writeCsvFile(const std::string& path, const char* header, const CsvRows& rows) {
    QSaveFile file(q(path));
    if (!file.open(QIODevice::WriteOnly)) return false;
    QByteArray out("\xEF\xBB\xBF");
    const auto field = [](const std::string& text) {
        QByteArray b = QByteArray::fromStdString(text);
        if (b.contains(',') || b.contains('"') || b.contains('\n') || b.contains('\r'))
            b = '"' + b.replace("\"", "\"\"") + '"';
        return b;
    };
    out += QByteArray(header) + "\r\n";
    for (const auto& cells : rows) {
        QByteArrayList line;
        for (const std::string& c : cells)
            line << field(c);
        out += line.join(',') + "\r\n";
    }
    file.write(out);
    return file.commit();
}

std::string stampedCsvPath(const std::string& folder, const std::string& stem) {
    const QString stamp = QDateTime::currentDateTime().toString("yyyy-MM-dd_HH-mm-ss");
    return s(QDir(q(folder)).filePath(q(stem) + "_" + stamp + ".csv"));
}

namespace {
const char* verdictText(Verdict v) {
    return v == Verdict::Right ? "せいかい" : v == Verdict::Empty ? "くうらん" : "まちがい";
}
} // namespace

std::string writeCsv(Source& source, const Filter& f, const std::string& folder,
                     const std::string& stem) {
    if (!QDir().mkpath(q(folder))) return {};
    CsvRows results;
    for (const Entry& e : source.all(f))
        results.push_back({e.When, e.Of.Window, e.Of.Title, e.Of.Exercise, e.Of.Level,
                           std::to_string(e.Of.Score), std::to_string(e.Of.FullScore),
                           std::to_string(e.Of.Seconds), e.Of.Name});
    CsvRows problems;
    for (const Try& t : source.problems(f)) // numbered from 1 on their sheet
        problems.push_back({t.When, t.Window, t.Name, std::to_string(t.Position + 1), t.Of.Key,
                            t.Of.Typed, t.Of.Answer, verdictText(t.Of.Mark)});
    // Both files carry the same moment in their names.
    const std::string path = stampedCsvPath(folder, stem);
    std::string problemPath = path;
    problemPath.insert(problemPath.size() - std::string("_yyyy-MM-dd_HH-mm-ss.csv").size(),
                       "_もんだい");
    if (!writeCsvFile(path, CsvHeader, results) ||
        !writeCsvFile(problemPath, ProblemCsvHeader, problems))
        return {};
    return path;
}

std::string Recorder::writeCsv(const Filter& f, const std::string& folder) {
    const std::string path = record::writeCsv(*this, f, folder, "きろく");
    if (path.empty()) impl_->setProblem("CSVが かけません: " + folder);
    return path;
}

} // namespace record
