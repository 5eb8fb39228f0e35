#pragma once
// The fixture of the terrain start tests: a Qt application whose event loop
// the runs publish through, the worker threads, and a scratch home of tiles
// removed before the test and after it. A suite stops the workers in its own
// destructor, before the members its runs use go.

#include "platform/work/workers.h"
#include "tests/support/qt_application.h"
#include "tests/support/qt_wait.h"
#include "tests/support/scratch_path.h"

#include <QCoreApplication>
#include <filesystem>
#include <functional>
#include <string>

namespace testsupport {

class TerrainStartFixture : public QtApplicationTest<QCoreApplication>
{
protected:
    explicit TerrainStartFixture(const std::string& scratchName) : home(scratchPath(scratchName))
    {
        std::filesystem::remove_all(home);
    }
    ~TerrainStartFixture() override
    {
        workers.stopAll();
        std::filesystem::remove_all(home);
    }

    // Pumps the event loop until `done` holds; false after 30 s.
    static bool pumpUntil(const std::function<bool()>& done) { return testsupport::waitFor(done); }

    std::filesystem::path home;
    work::Workers workers;
};

} // namespace testsupport
