#include "platform/ui/stop_signals.h"

#include "platform/text/guard.h"

#include <QSocketNotifier>
#include <QtGlobal>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <sys/socket.h>
#include <unistd.h>

namespace ui {

namespace {

// The one thing a signal handler may reach: the write end of the pair.
volatile std::sig_atomic_t writeFd = -1;

// A hang-up (the terminal closed) ends a program as SIGTERM does, so that it
// still saves.
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previous[std::size(kSignals)];

// A hang-up ignored from the start (`nohup`) stays ignored, as the shell's
// convention has it.
bool keptIgnored(int signal, const struct sigaction& before)
{
    return signal == SIGHUP && before.sa_handler == SIG_IGN;
}

extern "C" void onSignal(int signal)
{
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    // Nothing to do when the pair is full: a stop is pending anyway.
    if (writeFd >= 0 && ::write(writeFd, &byte, 1) < 0) {
    }
    errno = saved;
}

} // namespace

StopSignals::StopSignals(std::function<void()> onStop) : onStop_(std::move(onStop))
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds_) != 0) {
        qWarning("stop signals: cannot make a socket pair (errno %d)", errno);
        fds_[0] = fds_[1] = -1;
        return;
    }
    // A burst of signals must never block the handler.
    ::fcntl(fds_[1], F_SETFL, ::fcntl(fds_[1], F_GETFL) | O_NONBLOCK);
    writeFd = fds_[1];

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        if (::sigaction(kSignals[i], nullptr, &previous[i]) != 0 ||
            (!keptIgnored(kSignals[i], previous[i]) &&
             ::sigaction(kSignals[i], &action, nullptr) != 0)) {
            qWarning("stop signals: cannot install the handlers (errno %d)", errno);
            // None half installed: the signals act as they did before.
            while (i-- > 0)
                ::sigaction(kSignals[i], &previous[i], nullptr);
            return;
        }
    notifier_ = new QSocketNotifier(fds_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { readSignal(); });
}

StopSignals::~StopSignals()
{
    // The run is over and the program closing: a stop signal from now on
    // has nothing left to stop, and must not end it with the signal's
    // status. Those ignored before stay so.
    if (notifier_) {
        for (std::size_t i = 0; i < std::size(kSignals); ++i) {
            struct sigaction ignore = previous[i];
            ignore.sa_handler = SIG_IGN;
            ::sigaction(kSignals[i], &ignore, nullptr);
        }
    }
    writeFd = -1;
    for (int fd : fds_)
        if (fd >= 0) ::close(fd);
}

void StopSignals::readSignal()
{
    char byte = 0;
    if (::read(fds_[0], &byte, 1) != 1) return;
    // One stop: the program closes once, however many signals follow.
    if (stopped_) return;
    stopped_ = true;
    if (onStop_) text::guarded("stop signal", onStop_);
}

} // namespace ui
