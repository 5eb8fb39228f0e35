#include "platform/work/workers.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <condition_variable>
#include <exception>
#include <thread>

namespace work {

namespace {
Q_LOGGING_CATEGORY(lcWork, "a320.work", QtInfoMsg)
}

struct Workers::Call
{
    enum class State { Pending, Running, Done, Dropped };
    std::mutex mutex;
    std::condition_variable changed;
    State state = State::Pending;
    std::function<void()> f;
    std::exception_ptr error;
};

void Run::synchronize(const std::function<void()>& f)
{
    owner_.synchronize(f);
}

Workers::Workers(QObject* parent) : QObject(parent) {}

Workers::~Workers()
{
    stopAll();
}

void Workers::synchronize(const std::function<void()>& f)
{
    auto call = std::make_shared<Call>();
    call->f = f;
    {
        std::lock_guard lock(callsMutex_);
        if (stop_) throw Stopped();
        calls_.push_back(call);
    }
    QMetaObject::invokeMethod(
        this,
        [call] {
            {
                std::lock_guard lock(call->mutex);
                if (call->state != Call::State::Pending) return;
                call->state = Call::State::Running;
            }
            try {
                call->f();
            } catch (...) {
                call->error = std::current_exception();
            }
            std::lock_guard lock(call->mutex);
            call->state = Call::State::Done;
            call->changed.notify_all();
        },
        Qt::QueuedConnection);

    Call::State outcome;
    {
        std::unique_lock lock(call->mutex);
        call->changed.wait(lock, [&] {
            return call->state == Call::State::Done || call->state == Call::State::Dropped;
        });
        outcome = call->state;
    }
    {
        std::lock_guard lock(callsMutex_);
        std::erase(calls_, call);
    }
    if (outcome == Call::State::Dropped) throw Stopped();
    if (call->error) std::rethrow_exception(call->error);
}

// One worker thread: it waits for a job, runs it, and waits again until it is
// told to quit.
struct Workers::Thread
{
    std::mutex mutex;
    std::condition_variable wake;
    std::function<void()> job;
    bool quit = false;
    // Set by the window thread when it hands a job over, cleared by the
    // job as its run ends: an idle thread takes the next job.
    std::atomic<bool> busy{false};
    std::thread thread;
};

void Workers::serve(Thread& t)
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(t.mutex);
            t.wake.wait(lock, [&] { return t.quit || t.job; });
            if (!t.job) return;
            job = std::move(t.job);
            t.job = nullptr;
        }
        job();
    }
}

void Workers::start(std::function<void(Run&)> body, std::atomic<bool>& done,
                    std::function<void()> onFailure)
{
    done = false;
    Thread* idle = nullptr;
    for (const auto& t : threads_)
        if (!t->busy) {
            idle = t.get();
            break;
        }
    if (!idle) {
        idle = threads_.emplace_back(std::make_unique<Thread>()).get();
        idle->thread = std::thread([this, idle] { serve(*idle); });
    }
    idle->busy = true;
    auto job = [this, body = std::move(body), &done, onFailure = std::move(onFailure), idle] {
        Run run(*this, stop_);
        bool failed = false;
        try {
            body(run);
        } catch (const Stopped&) {
        } catch (const std::exception& e) {
            qCDebug(lcWork, "worker run failed: %s", e.what());
            failed = true;
        } catch (...) {
            qCDebug(lcWork, "worker run failed");
            failed = true;
        }
        if (failed && onFailure) {
            try {
                run.synchronize(onFailure);
            } catch (...) {
            }
        }
        done = true;
        // The run is over: the thread may take the next one, which waits
        // until this one has let go of what it holds.
        idle->busy = false;
    };
    std::lock_guard lock(idle->mutex);
    idle->job = std::move(job);
    idle->wake.notify_one();
}

void Workers::stopAll()
{
    {
        std::lock_guard lock(callsMutex_);
        stop_ = true;
        for (const auto& call : calls_) {
            std::lock_guard callLock(call->mutex);
            if (call->state == Call::State::Pending) {
                call->state = Call::State::Dropped;
                call->changed.notify_all();
            }
        }
    }
    // A thread finishes the job it holds (its calls to this thread are
    // dropped) before it sees quit.
    for (auto& t : threads_) {
        std::lock_guard lock(t->mutex);
        t->quit = true;
        t->wake.notify_one();
    }
    for (auto& t : threads_)
        t->thread.join();
    threads_.clear();
    stop_ = false;
}

int Workers::activeCount() const
{
    int n = 0;
    for (const auto& t : threads_)
        n += t->busy;
    return n;
}

} // namespace work
