#pragma once
// Helpers of the tests that talk over real sockets.

#include "common/wire/keywords.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <vector>

namespace testsupport {

// Runs the event loop until `done` holds; false after `ms`. Generous, as the
// sanitised build on a loaded two-core machine is slow.
inline bool waitFor(const std::function<bool()>& done, int ms = 30000)
{
    QElapsedTimer t;
    t.start();
    // The loop sleeps until an event, and the tick is one every few
    // milliseconds, so `done` is looked at often without the wait spinning:
    // a spinning wait takes a core from everything else the machine runs.
    QTimer tick;
    tick.start(5);
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The keywords a server resynchronises on, as the socket layer takes them.
inline std::vector<QByteArray> clientKeywords()
{
    std::vector<QByteArray> k;
    for (auto w : wire::kClientRecordKeywords)
        k.emplace_back(w.data(), qsizetype(w.size()));
    return k;
}

} // namespace testsupport
