#pragma once
// fmgs-server run as its own process for the integration tests: a scratch
// home, a port of its own (so that other servers on this computer do not
// answer), no simulator unless a private offset space is made in the home.

#include "tests/support/free_port.h"
#include "tests/support/qt_wait.h"
#include "tests/support/sim_offsets.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <system_error>

namespace testsupport {

// The application object of a test that runs the event loop; made once.
inline void ensureCoreApplication()
{
    static int argc = 1;
    static char name[] = "integration_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

// Starts `program` with `--home home`, its output shown with the test's, or
// its log (standard error) written to `logFile` when one is named.
inline void startProgram(QProcess& p, const char* program, const QString& home,
                         const QProcessEnvironment& env, const QString& logFile = {})
{
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(logFile.isEmpty() ? QProcess::ForwardedChannels
                                              : QProcess::ForwardedOutputChannel);
    if (!logFile.isEmpty()) p.setStandardErrorFile(logFile);
    p.start(program, {"--home", home});
}

// Ends `p` as its user would, killing it only when it does not end.
inline void stopProgram(QProcess& p)
{
    if (p.state() == QProcess::NotRunning) return;
    p.terminate();
    if (!p.waitForFinished(20000)) p.kill();
}

class ServerProcess
{
public:
    ServerProcess()
    {
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("A320_SIM_SPACE", home.filePath("no-simulator"));
    }
    ~ServerProcess() { stopProgram(process); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // A private offset space in the home, made and loaded with `scenario`
    // by the `simOffsets` tool; before start().
    bool loadScenario(const char* simOffsets, const QString& scenario)
    {
        if (!home.isValid()) return false;
        env.insert("A320_SIM_SPACE", home.filePath("offsets"));
        return runSimOffsets(simOffsets, {"create"}) &&
               runSimOffsets(simOffsets, {"load", scenario});
    }

    // Runs the `simOffsets` tool with `args` on the server's space; false (and
    // a failure added) unless it ends with 0.
    bool runSimOffsets(const char* simOffsets, const QStringList& args)
    {
        const SimOffsetsRun run = testsupport::runSimOffsets(simOffsets, space(), args);
        if (run.ok) return true;
        ADD_FAILURE() << "sim-offsets " << args.join(' ').toStdString()
                      << " failed: " << run.errors;
        return false;
    }

    // The offset space the server is given.
    std::filesystem::path space() const { return env.value("A320_SIM_SPACE").toStdString(); }

    // The sample AIRCRAFT.cfg and throttle.cfg from `sourceDir` into the home.
    bool copySampleAircraft(const std::string& sourceDir)
    {
        std::error_code ec;
        for (const char* file : {"AIRCRAFT.cfg", "throttle.cfg"})
            if (!std::filesystem::copy_file(sourceDir + "/data/sample/" + file,
                                            home.filePath(file).toStdString(), ec))
                return false;
        return true;
    }

    // Writes the network.cfg of a free port and starts `program` (the
    // server); false when the home, the port or the start fails.
    bool start(const char* program)
    {
        if (!home.isValid() || (port = freePort()) == 0) return false;
        std::ofstream(home.filePath("network.cfg").toStdString()) << "Port=" << port << "\r\n";
        startProgram(process, program, home.path(), env, logFile);
        return process.waitForStarted();
    }

    bool running() const { return process.state() == QProcess::Running; }

    // A `Client` (with `bool open(quint16 port)`) connected once the server
    // listens; null when it ends or does not listen within 30 s.
    template <class Client> std::unique_ptr<Client> connect()
    {
        QElapsedTimer t;
        t.start();
        for (;;) {
            auto c = std::make_unique<Client>();
            if (c->open(port)) return c;
            if (t.elapsed() > 30000 || !running()) return nullptr;
            waitFor([] { return false; }, 20);
        }
    }

    QTemporaryDir home;
    // Where the server's log goes, when set before start(); else the test's output.
    QString logFile;
    quint16 port = 0;
    // The environment of the server and of the tools run beside it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QProcess process;
};

} // namespace testsupport
