#pragma once
// The real clock: one precise QTimer per armed Timer, on the calling thread.

#include "platform/timing/timer.h"

#include <QElapsedTimer>
#include <QTimer>
#include <memory>
#include <unordered_map>

namespace timing {

class QtClock : public Clock
{
public:
    QtClock();
    ~QtClock() override;
    std::uint32_t tickCount() const override;
    std::chrono::microseconds preciseTime() const override;

protected:
    void arm(Timer& timer, int intervalMs) override;
    void disarm(Timer& timer) override;

private:
    QElapsedTimer elapsed_;
    std::unordered_map<Timer*, std::unique_ptr<QTimer>> timers_;
};

} // namespace timing
