#pragma once
// `sim-offsets serve` run as its own process on loopback, on a port of its
// own choosing, with its log kept for the test to wait on.

#include <QProcess>
#include <QString>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>

namespace testsupport {

class ServedSpace
{
public:
    ~ServedSpace() { stop(); }

    // Serves the space that `env`'s A320_SIM_SPACE names; false when the
    // host does not say it listens.
    bool start(const char* simOffsets, const QProcessEnvironment& env, const QString& port = "0")
    {
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        // A session of its own: a test stops the host with SIGSTOP, and a
        // stopped host in the test's group would be hung up (and end) when
        // the shell that started the test ends. Killed should the test die.
        process.setChildProcessModifier([] {
            ::setsid();
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        });
        process.start(simOffsets, {"serve", port});
        const auto before = log.size();
        if (!waitForLog("serving ", before)) return false;
        const auto at = log.find("127.0.0.1:", before);
        if (at == std::string::npos) return false;
        this->port = static_cast<std::uint16_t>(std::stoi(log.substr(at + 10)));
        return true;
    }
    // Ends the host as its user would, by `signal`; true when it ended cleanly.
    bool stop(int signal = SIGTERM)
    {
        if (process.state() == QProcess::NotRunning) return true;
        ::kill(static_cast<pid_t>(process.processId()), signal);
        if (!process.waitForFinished(20000)) process.kill();
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
    // Waits until the host's output from `from` on holds `text` (20 s at most).
    bool waitForLog(const std::string& text, std::size_t from = 0)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            log += process.readAll().toStdString();
            if (log.find(text, from) != std::string::npos) return true;
            if (std::chrono::steady_clock::now() > until || process.state() == QProcess::NotRunning)
                return false;
            process.waitForReadyRead(100);
        }
    }
    // The address programs give in A320_SIM_SPACE.
    QString address() const { return QString("tcp:127.0.0.1:%1").arg(port); }

    QProcess process;
    std::string log;
    std::uint16_t port = 0;
};

} // namespace testsupport
