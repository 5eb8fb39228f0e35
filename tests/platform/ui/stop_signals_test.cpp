#include "platform/ui/stop_signals.h"
#include "tests/support/qt_wait.h"

#include <QCoreApplication>
#include <csignal>
#include <gtest/gtest.h>

using testsupport::waitFor;

namespace {

sighandler_t handlerOf(int sig)
{
    struct sigaction now = {};
    sigaction(sig, nullptr, &now);
    return now.sa_handler;
}

} // namespace

TEST(StopSignals, OneStopOnTheEventLoopAndTheProgramNeverEndedByTheSignalsThatFollow)
{
    int argc = 1;
    char name[] = "stop_signals_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        int stops = 0;
        {
            ui::StopSignals stop([&] { ++stops; });
            ASSERT_TRUE(stop.active());
            std::raise(sig);
            EXPECT_EQ(stops, 0) << "nothing ran inside the handler";
            EXPECT_TRUE(waitFor([&] { return stops == 1; }));
            // The program is closing: more signals, of any kind, stop nothing
            // again.
            for (int again : {SIGTERM, SIGINT, SIGHUP})
                std::raise(again);
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            EXPECT_EQ(stops, 1);
        }
        // Past its run the program ends on its own: a stop signal, which
        // would end this test with it, finds the signals ignored.
        for (int later : {SIGTERM, SIGINT, SIGHUP}) {
            EXPECT_EQ(handlerOf(later), SIG_IGN) << later;
            std::raise(later);
            std::signal(later, SIG_DFL);
        }
    }

    // A hang-up ignored from the start (nohup) stays ignored; the others
    // still stop.
    std::signal(SIGHUP, SIG_IGN);
    {
        int stops = 0;
        ui::StopSignals stop([&] { ++stops; });
        EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
        std::raise(SIGHUP);
        QCoreApplication::processEvents();
        EXPECT_EQ(stops, 0);
        std::raise(SIGTERM);
        EXPECT_TRUE(waitFor([&] { return stops == 1; }));
    }
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        std::signal(sig, SIG_DFL);
}
