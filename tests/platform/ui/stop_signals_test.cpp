#include "platform/ui/stop_signals.h"
#include "tests/support/qt_wait.h"

#include <QCoreApplication>
#include <csignal>
#include <gtest/gtest.h>

using testsupport::waitFor;

TEST(StopSignals, TermIntAndHangUpRunTheStopOnTheEventLoopNotInTheHandler)
{
    int argc = 1;
    char name[] = "stop_signals_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    int stops = 0;
    {
        ui::StopSignals stop([&] { ++stops; });
        ASSERT_TRUE(stop.active());
        for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
            const int before = stops;
            std::raise(sig);
            EXPECT_EQ(stops, before) << sig << ": nothing ran inside the handler";
            EXPECT_TRUE(waitFor([&] { return stops == before + 1; })) << sig;
        }
    }
    // The previous handlers are back: an ignored signal stays ignored.
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        std::signal(sig, SIG_IGN);
    {
        ui::StopSignals stop([&] { ++stops; });
    }
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction now = {};
        sigaction(sig, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_IGN) << sig;
        std::signal(sig, SIG_DFL);
    }
}
