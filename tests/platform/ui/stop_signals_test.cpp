#include "platform/ui/stop_signals.h"
#include "tests/support/qt_wait.h"

#include <QCoreApplication>
#include <csignal>
#include <gtest/gtest.h>

using testsupport::waitFor;

TEST(StopSignals, TermAndIntRunTheStopOnTheEventLoopNotInTheHandler)
{
    int argc = 1;
    char name[] = "stop_signals_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    int stops = 0;
    {
        ui::StopSignals stop([&] { ++stops; });
        ASSERT_TRUE(stop.active());
        std::raise(SIGTERM);
        EXPECT_EQ(stops, 0); // nothing ran inside the handler
        EXPECT_TRUE(waitFor([&] { return stops == 1; }));
        std::raise(SIGINT);
        EXPECT_TRUE(waitFor([&] { return stops == 2; }));
    }
    // The previous handlers are back: an ignored SIGTERM stays ignored.
    std::signal(SIGTERM, SIG_IGN);
    {
        ui::StopSignals stop([&] { ++stops; });
    }
    struct sigaction now = {};
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    std::signal(SIGTERM, SIG_DFL);
}
