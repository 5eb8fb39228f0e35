#pragma once
// SIGINT, SIGTERM and SIGHUP (its terminal closed) end a program the way its
// user would: the signal handler only writes a byte to a socket pair, and the
// window thread, woken by it, runs `onStop` (typically: close the main window,
// so the program saves what it saves at close), once: later signals find the
// program closing already. A hang-up ignored from the start (`nohup`) stays
// ignored. One instance at a time; it installs the handlers for its lifetime,
// and leaves the signals ignored after it, while the program ends.

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace ui {

class StopSignals : public QObject
{
    Q_OBJECT
public:
    explicit StopSignals(std::function<void()> onStop);
    ~StopSignals() override;
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // False when the socket pair or the handlers could not be set up (logged).
    bool active() const { return notifier_ != nullptr; }

private:
    void readSignal();

    std::function<void()> onStop_;
    int fds_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
    bool stopped_ = false;
};

} // namespace ui
