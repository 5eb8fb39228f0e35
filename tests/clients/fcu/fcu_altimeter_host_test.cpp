// The FCU panel's altimeter against the simulator stand-in host, run as its
// own process on a scratch offset space.

#include "clients/fcu/fcu_panel.h"
#include "platform/simlink/shared_space.h"
#include "platform/timing/manual_clock.h"
#include "tests/support/sim_offsets.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace fcu;
using namespace std::chrono_literals;

TEST(FcuAltimeterHost, ReadsAndStepsTheSimulatorsSetting)
{
    QTemporaryDir dir;
    const std::filesystem::path file = dir.path().toStdString() + "/space";
    const auto simOffsets = [&](const QStringList& args) {
        const auto run = testsupport::runSimOffsets(SIM_OFFSETS, file, args);
        EXPECT_TRUE(run.ok) << run.errors;
        return run.output;
    };
    // The space has to be created and given its value before SharedSpace opens the same file.
    simOffsets({"create"});
    // The setting is held in sixteenths of a hPa: 16212 / 16 = 1013.25.
    simOffsets({"set", "0x0330", "u16", "16212"});

    timing::ManualClock clock;
    simlink::SharedSpace sim(file);
    FcuPanel panel(clock, sim);
    // Leaves the panel's one-second timer time to open the link and poll the setting.
    clock.advance(2000ms);
    ASSERT_TRUE(panel.AltimeterKnown);
    EXPECT_EQ(panel.AltimeterSetting, 1013.25L);

    const FcuArea& baro = *fcuArea("QNHshape");
    panel.wheel(baro.left, baro.top, 120);
    // One notch is 1 hPa, or 16 counts: 16212 + 16 = 16228, and two notches back give 16196. The
    // value is read by a separate process, so the write must really have reached the shared file.
    EXPECT_EQ(simOffsets({"get", "0x0330", "u16"}), "16228");
    panel.wheel(baro.left, baro.top, -120);
    panel.wheel(baro.left, baro.top, -120);
    EXPECT_EQ(simOffsets({"get", "0x0330", "u16"}), "16196");
}
