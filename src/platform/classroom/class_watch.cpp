#include "platform/classroom/class_watch.h"

#include "platform/classroom/backoff.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <QTime>
#include <QTimer>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace classroom {

// What the event thread and the watch's thread share; it outlives whichever ends last.
struct ClassWatch::Shared {
    Open open;
    std::mutex mutex;
    std::function<void(Reading)> done; // cleared when the watch closes
    std::atomic<bool> asked{false};    // a read asked for and not come back
    std::atomic<int> reads{0};
    QThread* thread = nullptr;
    QObject* worker = nullptr; // lives on the thread
};

namespace {

// On the watch's thread: its reader, and when to read next.
class Worker : public QObject {
public:
    explicit Worker(std::shared_ptr<ClassWatch::Shared> shared) : shared_(std::move(shared)) {
        soon_.setSingleShot(true);
        QObject::connect(&soon_, &QTimer::timeout, this, [this] { readNow(); });
        check_.setSingleShot(true);
        QObject::connect(&check_, &QTimer::timeout, this, [this] { check(); });
    }

    void readNow() {
        soon_.stop();
        if (!reader_) {
            reader_ = shared_->open ? shared_->open() : nullptr;
            // News come on this thread, from the reader's connection.
            if (reader_) reader_->onNews([this] { news(); });
        }
        ClassWatch::Reading reading;
        if (reader_) {
            reading.Board = reader_->board();
            reading.Problem = reader_->status();
        } else {
            reading.Problem = "クラスのサーバーに つかう しくみが よみこめません";
        }
        reading.AwaySince = awaySince_;
        last_.start();
        ++shared_->reads;
        hand(std::move(reading), Answers::TheAsk);
        if (!check_.isActive()) check_.start(ClassWatch::CheckMs);
    }

    // Whether the server still answers; a server back after being away is read at once.
    void check() {
        if (!reader_) {
            readNow();
            return;
        }
        const ClassReader::Ping ping = reader_->ping();
        if (ping != ClassReader::Ping::Away) {
            const bool back = !awaySince_.empty() || ping == ClassReader::Ping::Reconnected;
            awaySince_.clear();
            pause_.succeeded();
            if (back) {
                readNow();
            } else {
                check_.start(ClassWatch::CheckMs);
            }
            return;
        }
        if (awaySince_.empty()) {
            awaySince_ = QTime::currentTime().toString("HH:mm").toStdString();
            ClassWatch::Reading away;
            away.Problem = reader_->status();
            away.AwaySince = awaySince_;
            hand(std::move(away), Answers::Nothing);
        }
        pause_.failed();
        check_.start(int(pause_.pause().count()));
    }

    void news() {
        if (soon_.isActive()) return;
        const qint64 since = last_.isValid() ? last_.elapsed() : ClassWatch::NewsPauseMs;
        soon_.start(int(std::max<qint64>(0, ClassWatch::NewsPauseMs - since)));
    }

    void end() {
        soon_.stop();
        check_.stop();
        reader_.reset(); // its connection belongs to this thread
    }

private:
    // Whether a reading handed over is the answer to a read asked for.
    enum class Answers { TheAsk, Nothing };
    void hand(ClassWatch::Reading reading, Answers answers) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [shared = shared_, reading = std::move(reading), answers]() mutable {
                std::function<void(ClassWatch::Reading)> done;
                {
                    std::lock_guard lock(shared->mutex);
                    done = shared->done;
                }
                if (answers == Answers::TheAsk) shared->asked = false;
                if (done) done(std::move(reading));
            },
            Qt::QueuedConnection);
    }

    std::shared_ptr<ClassWatch::Shared> shared_;
    std::unique_ptr<ClassReader> reader_;
    QTimer soon_{this}; // a child: it moves to the watch's thread with the worker
    QTimer check_{this};
    QElapsedTimer last_;
    std::string awaySince_; // while the server does not answer
    // Before the next try, while it does not.
    Backoff pause_{std::chrono::milliseconds(ClassWatch::FirstPauseMs),
                   std::chrono::milliseconds(ClassWatch::LongestPauseMs)};
};

} // namespace

ClassWatch::ClassWatch(Open open, std::function<void(Reading)> done)
    : shared_(std::make_shared<Shared>()) {
    shared_->open = std::move(open);
    shared_->done = std::move(done);
    shared_->thread = new QThread;
    auto* worker = new Worker(shared_);
    worker->moveToThread(shared_->thread);
    shared_->worker = worker;
    QObject::connect(
        shared_->thread, &QThread::finished, worker,
        [worker] {
            worker->end();
            delete worker;
        },
        Qt::DirectConnection);
    shared_->thread->start();
}

namespace {

// Threads of closed watches still waiting on a read. Each ends by itself within the reader's
// deadline; the program waits for them before it ends, so that no thread is left running
// while the process tears down its libraries (nor a QThread destroyed while it runs).
struct Lingering {
    std::mutex mutex;
    std::vector<QThread*> threads;

    // Frees the threads that have ended meanwhile.
    void reap() {
        std::lock_guard lock(mutex);
        std::erase_if(threads, [](QThread* t) {
            if (!t->isFinished()) return false;
            t->wait();
            delete t;
            return true;
        });
    }
    void add(QThread* t) {
        std::lock_guard lock(mutex);
        threads.push_back(t);
    }
    void waitAll() {
        std::vector<QThread*> all;
        {
            std::lock_guard lock(mutex);
            all.swap(threads);
        }
        for (QThread* t : all) {
            if (t->wait(ClassWatch::LingerMs)) delete t;
            // else: a thread stuck past every deadline is left, not destroyed while it runs
        }
    }
};

Lingering& lingering() {
    static Lingering* l = [] {
        auto* made = new Lingering;
        // Before the application's objects go, and once more at exit for a program that
        // ends without one.
        qAddPostRoutine([] { lingering().waitAll(); });
        std::atexit([] { lingering().waitAll(); });
        return made;
    }();
    return *l;
}

} // namespace

ClassWatch::~ClassWatch() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->done = nullptr;
    }
    QThread* thread = shared_->thread;
    thread->quit();
    lingering().reap();
    // A read still waiting on a silent server is not waited for here: the thread ends when
    // the reader's deadline cuts it off, and the program waits for it before it ends.
    if (thread->wait(200)) {
        delete thread;
    } else {
        lingering().add(thread);
    }
}

void ClassWatch::read() {
    shared_->asked = true;
    QMetaObject::invokeMethod(
        shared_->worker, [worker = static_cast<Worker*>(shared_->worker)] { worker->readNow(); },
        Qt::QueuedConnection);
}

bool ClassWatch::reading() const {
    return shared_->asked;
}

int ClassWatch::reads() const {
    return shared_->reads;
}

} // namespace classroom
