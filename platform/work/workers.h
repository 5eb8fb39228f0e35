#pragma once
// Worker runs that meet the window thread only through blocking calls run on
// it, and signal the end of each run with a done flag. A run goes to a thread
// left idle by an earlier run, or to a new one: a display starting a map run
// several times a second does not make a thread each time.
//
// A run copies what it needs at its start (its request), computes on its own
// thread, and hands results back with Run::synchronize(), which runs a
// function on the window thread while the worker waits; an exception thrown
// there comes back to the worker. Whatever ends a run (its end, an exception,
// the program closing), its done flag is set last, and an exception never
// leaves the worker.
//
// At program close the owner calls stopAll() (or destroys the Workers) before
// freeing anything the runs publish into: every run is asked to stop, a
// pending call to the window thread is dropped (the worker sees Stopped), and
// every thread is joined.

#include <QObject>
#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace work {

// Thrown by Run::synchronize() when the program is closing.
class Stopped : public std::runtime_error
{
public:
    Stopped() : std::runtime_error("worker stopped") {}
};

class Run
{
public:
    bool stopRequested() const { return stop_.load(); }
    // Runs f on the window thread and returns when it has run; rethrows what f
    // threw. Throws Stopped instead when the program closes meanwhile.
    void synchronize(const std::function<void()>& f);

private:
    friend class Workers;
    Run(class Workers& owner, const std::atomic<bool>& stop) : owner_(owner), stop_(stop) {}
    class Workers& owner_;
    const std::atomic<bool>& stop_;
};

class Workers : public QObject
{
public:
    // Lives on the window thread: synchronised calls run on the thread of this object.
    explicit Workers(QObject* parent = nullptr);
    ~Workers() override;

    // Clears `done` and starts `body` on a worker thread. When the body throws
    // (other than Stopped), `onFailure` runs through a synchronised call.
    // `done` must outlive the run (stopAll() guarantees that for its owner).
    void start(std::function<void(Run&)> body, std::atomic<bool>& done,
               std::function<void()> onFailure = {});

    // A run that takes a request value, computes a result on the worker, and
    // hands it to `publish` on the window thread.
    template <class Request, class Result>
    void start(Request request, std::function<Result(const Request&, Run&)> compute,
               std::function<void(Result&)> publish, std::atomic<bool>& done,
               std::function<void()> onFailure = {})
    {
        start(
            [request = std::move(request), compute = std::move(compute),
             publish = std::move(publish)](Run& run) {
                Result result = compute(request, run);
                run.synchronize([&] { publish(result); });
            },
            done, std::move(onFailure));
    }

    // Asks every run to stop, drops their pending window-thread calls and
    // joins them. Call on the window thread, never from inside a synchronised
    // function; later starts run normally again.
    void stopAll();
    // Runs not yet finished.
    int activeCount() const;

private:
    friend class Run;
    struct Call;
    struct Thread;

    void synchronize(const std::function<void()>& f);
    void serve(Thread& thread);

    std::atomic<bool> stop_{false};
    std::list<std::unique_ptr<Thread>> threads_;
    // Calls posted to the window thread and not yet answered; stop_ is set
    // under the same lock, so no call is posted after stopAll() has looked.
    std::mutex callsMutex_;
    std::vector<std::shared_ptr<Call>> calls_;
};

} // namespace work
