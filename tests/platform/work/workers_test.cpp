/*
 * Checks background runs that hand their results back to the window thread, which here is the
 * thread the test itself runs on. A run computes on another thread, while its publish and failure
 * steps come back to this one as runUntil lets Qt events through. Both threads share the locals
 * captured by reference, and the tests read the results once the done flag is set. The last tests
 * stop runs that are still waiting or looping.
 */
#include "platform/work/workers.h"
#include "tests/support/qt_application.h"
#include "tests/support/qt_wait.h"

#include <QCoreApplication>
#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using work::Workers;

namespace {

class WorkersTest : public testsupport::QtApplicationTest<QCoreApplication>
{
protected:
    // Runs the window thread's events until the flag is set (bounded, so a
    // fault fails the test instead of hanging it).
    static bool runUntil(const std::atomic<bool>& flag)
    {
        // The atomic is loaded again at each poll. A false result means the limit was reached with
        // the flag still clear.
        return testsupport::waitFor([&] { return bool(flag); }, 10000);
    }
};

} // namespace

TEST_F(WorkersTest, ResultIsPublishedOnTheWindowThreadThenDoneIsSet)
{
    Workers workers;
    // Starts true so that the check after the start proves the flag was cleared. That check does
    // not race with the worker: done follows the publish, which needs this thread's events, and
    // none have been processed yet.
    std::atomic<bool> done{true};
    std::vector<int> published;
    std::thread::id computedOn, publishedOn;
    // Starts true, so a publish step that never runs fails the last check.
    bool doneWhilePublishing = true;

    workers.start<int, std::vector<int>>(
        3,
        [&](const int& n, work::Run&) {
            computedOn = std::this_thread::get_id();
            return std::vector<int>(n, 7);
        },
        [&](std::vector<int>& result) {
            publishedOn = std::this_thread::get_id();
            doneWhilePublishing = done;
            published = std::move(result);
        },
        done);
    EXPECT_FALSE(done); // cleared at the start
    ASSERT_TRUE(runUntil(done));
    EXPECT_EQ(published, (std::vector<int>{7, 7, 7}));
    EXPECT_EQ(publishedOn, std::this_thread::get_id());
    EXPECT_NE(computedOn, std::this_thread::get_id());
    EXPECT_FALSE(doneWhilePublishing);
}

TEST_F(WorkersTest, SynchronisedStepsRunInOrderAndSeeWindowState)
{
    Workers workers;
    std::atomic<bool> done{false};
    std::vector<int> live{1, 2, 3};
    std::string log;
    workers.start(
        [&](work::Run& run) {
            std::vector<int> copy;
            // The step must be finished when synchronize returns. Otherwise copy could still be
            // empty below, and the sum would be 0 instead of 1 + 2 + 3 = 6.
            run.synchronize([&] {
                copy = live;
                log += "snapshot ";
            });
            int sum = 0;
            for (int v : copy)
                sum += v;
            run.synchronize([&] {
                live.push_back(sum);
                log += "publish";
            });
        },
        done);
    ASSERT_TRUE(runUntil(done));
    EXPECT_EQ(log, "snapshot publish");
    EXPECT_EQ(live, (std::vector<int>{1, 2, 3, 6}));
}

TEST_F(WorkersTest, AFailingRunSetsDoneRunsItsFailureStepAndTheProgramGoesOn)
{
    Workers workers;
    // A run can fail in its compute step on the worker or in its publish step on the window
    // thread. Both must lead to the same end.
    struct Case
    {
        const char* where;
        bool throwInCompute;
    } cases[] = {{"compute", true}, {"publish", false}};
    for (const auto& c : cases) {
        std::atomic<bool> done{false};
        bool published = false;
        int failures = 0;
        std::thread::id failureOn;
        workers.start<int, int>(
            1,
            [&](const int& v, work::Run&) {
                if (c.throwInCompute) throw std::runtime_error("cannot read");
                return v;
            },
            [&](int&) {
                throw std::runtime_error("bad value"); // travels back to the worker
            },
            done,
            [&] {
                // A count and not a flag, so a failure step that ran twice would show. It is read
                // as soon as done is set, so the step must be over by then.
                ++failures;
                failureOn = std::this_thread::get_id();
            });
        ASSERT_TRUE(runUntil(done)) << c.where;
        EXPECT_FALSE(published) << c.where;
        EXPECT_EQ(failures, 1) << c.where;
        EXPECT_EQ(failureOn, std::this_thread::get_id()) << c.where;
    }
    // A run that throws something that is not an exception class.
    std::atomic<bool> done{false};
    // An exception that leaves a thread's function ends the process through std::terminate, so an
    // int has to be caught like any exception class.
    workers.start([](work::Run&) { throw 42; }, done);
    EXPECT_TRUE(runUntil(done));
}

TEST_F(WorkersTest, StopAllDropsAPendingPublishAndJoins)
{
    std::vector<int> target{0};
    std::atomic<bool> done{false};
    std::atomic<bool> computed{false};
    bool failureRan = false;
    {
        // The inner scope destroys the workers before events are processed again, while the
        // captured locals outlive them.
        Workers workers;
        workers.start<int, int>(
            5,
            [&](const int& v, work::Run&) {
                computed = true;
                return v;
            },
            [&](int& v) { target.push_back(v); }, done, [&] { failureRan = true; });
        // The window thread is busy elsewhere: the worker waits in its publish.
        while (!computed)
            std::this_thread::yield();
        // The worker may still be returning its value or already be waiting to publish. Either way
        // target is untouched, as this thread has processed no events since the start.
        workers.stopAll();
        EXPECT_TRUE(done);
        EXPECT_EQ(workers.activeCount(), 0);
    }
    // The dropped publish never runs, not even once events flow again.
    QCoreApplication::processEvents();
    EXPECT_EQ(target, std::vector<int>{0});
    // A stop is not a failure, so the failure step stays out although the result was dropped.
    EXPECT_FALSE(failureRan);
}

TEST_F(WorkersTest, ALongRunSeesTheStopRequest)
{
    std::atomic<bool> done{false};
    std::atomic<bool> started{false};
    Workers workers;
    workers.start(
        [&](work::Run& run) {
            started = true;
            // The loop has no other way out, so done being set after stopAll shows that the run
            // saw the request.
            while (!run.stopRequested())
                std::this_thread::yield();
        },
        done);
    while (!started)
        std::this_thread::yield();
    workers.stopAll();
    EXPECT_TRUE(done);

    // Runs start normally after a stop.
    workers.start([](work::Run& run) { run.synchronize([] {}); }, done);
    // The flag was still true from the stopped run, so this wait depends on the start having
    // cleared it.
    EXPECT_TRUE(runUntil(done));
}
