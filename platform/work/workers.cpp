#include "platform/work/workers.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <condition_variable>
#include <exception>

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

void Workers::start(std::function<void(Run&)> body, std::atomic<bool>& done,
                    std::function<void()> onFailure)
{
    reapFinished();
    done = false;
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::thread thread(
        [this, body = std::move(body), &done, onFailure = std::move(onFailure), finished] {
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
            *finished = true;
        });
    threads_.push_back({std::move(thread), std::move(finished)});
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
    for (auto& t : threads_)
        t.thread.join();
    threads_.clear();
    stop_ = false;
}

int Workers::activeCount() const
{
    int n = 0;
    for (const auto& t : threads_)
        n += !*t.finished;
    return n;
}

void Workers::reapFinished()
{
    for (auto it = threads_.begin(); it != threads_.end();) {
        if (*it->finished) {
            it->thread.join();
            it = threads_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace work
