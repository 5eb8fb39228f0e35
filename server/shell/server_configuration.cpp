/*
 * Reads the start-up files in a fixed order and records in the shared state which of them were
 * missing. No failure stops the sequence. The warnings come later, when the timer's owner calls
 * showStartupWarnings, which reads the two flags set here.
 */
#include "server/shell/server_configuration.h"

#include "platform/net/link_server.h"
#include "platform/text/files.h"
#include "server/shell/aural_samples.h"

namespace shell {

void readServerConfiguration(const std::filesystem::path& home, core::State& state,
                             net::LinkServer& server, audio::SampleLibrary& samples,
                             timing::Timer& startupWarningTimer, const core::Warn& warn)
{
    const std::uint16_t port = core::readServerPort(home);
    // A port that cannot be listened on is only reported, and the remaining files are still read.
    if (!server.listen(port) && warn)
        warn("The client programs cannot connect: port " + std::to_string(port) +
             " cannot be listened on.");

    loadAuralSamples(home, samples);

    // Cleared first, so that after this call the flags describe this read alone.
    state.ThrottleCfgMissing = false;
    state.AircraftCfgMissing = false;

    if (const auto calibration = core::readThrottleCalibration(home)) {
        state.CurrentThrottleCalibration = *calibration;
    } else {
        startupWarningTimer.start();
        state.ThrottleCfgMissing = true;
    }

    const auto file = text::findFileNoCase(home, core::AircraftConfigFileName);
    // A file that is not found and one that cannot be read both give nullopt and count as missing.
    const auto lines = file ? text::readTextLines(*file) : std::nullopt;
    if (lines) {
        core::readAircraftLines(*lines, state, warn);
    } else {
        startupWarningTimer.start();
        state.AircraftCfgMissing = true;
    }
}

void showStartupWarnings(const core::State& state, const core::Warn& warn)
{
    if (!warn) return;
    if (state.ThrottleCfgMissing) warn(NoThrottleSetupMessage);
    if (state.AircraftCfgMissing) warn(NoAircraftConfigMessage);
}

} // namespace shell
