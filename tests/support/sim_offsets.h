#pragma once
// Runs the simulator stand-in host as its own process on one offset space
// file, as the programs under test would find it.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <filesystem>
#include <string>

namespace testsupport {

struct SimOffsetsRun
{
    bool ok = false;    // finished with exit code 0
    int exitCode = -1;  // -1 when it did not finish by itself
    std::string output; // standard output, trimmed
    std::string errors;
};

inline SimOffsetsRun runSimOffsets(const char* program, const std::filesystem::path& space,
                                   const QStringList& args)
{
    QProcess p;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("A320_SIM_SPACE", QString::fromStdString(space.string()));
    p.setProcessEnvironment(env);
    p.start(program, args);
    SimOffsetsRun run;
    if (p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit)
        run.exitCode = p.exitCode();
    run.ok = run.exitCode == 0;
    run.output = p.readAllStandardOutput().trimmed().toStdString();
    run.errors = p.readAllStandardError().toStdString();
    return run;
}

} // namespace testsupport
