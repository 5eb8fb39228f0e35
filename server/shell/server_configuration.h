#pragma once
// The server's configuration at start, in this order: the port from
// network.cfg and the listening socket, the aural samples, throttle.cfg,
// AIRCRAFT.cfg. Whatever is missing or bad, the start goes on with defaults.
// A missing throttle.cfg or AIRCRAFT.cfg is told to the operator a second
// later, the throttle first.

#include "platform/audio/sample_library.h"
#include "platform/timing/timer.h"
#include "server/core/server_files.h"
#include "server/model/core_state.h"

#include <filesystem>

namespace net {
class LinkServer;
}

namespace shell {

inline constexpr const char* NoThrottleSetupMessage =
    "No Thrust Lever setup, please configure throttle axis.";
inline constexpr const char* NoAircraftConfigMessage =
    "AIRCRAFT.cfg does not exist! A/THR may not work properly.";
inline constexpr int StartupWarningDelayMs = 1000;

// Reads everything into `state` and `samples` and makes `server` listen.
// Starts `startupWarningTimer` when throttle.cfg or AIRCRAFT.cfg is missing
// (ThrottleCfgMissing, AircraftCfgMissing).
void readServerConfiguration(const std::filesystem::path& home, core::State& state,
                             net::LinkServer& server, audio::SampleLibrary& samples,
                             timing::Timer& startupWarningTimer, const core::Warn& warn);

// What the start-up warning timer shows when it fires.
void showStartupWarnings(const core::State& state, const core::Warn& warn);

} // namespace shell
