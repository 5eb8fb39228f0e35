#pragma once
// The server's configuration files in its home folder, each read once at
// start: network.cfg (the port clients connect to), throttle.cfg (the thrust
// lever calibration) and AIRCRAFT.cfg (thrust reference and limits, baro unit,
// flap speed limits and positions). Names are found without regard to case.

#include "server/model/core_state.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core {

inline constexpr const char* NetworkConfigFileName = "network.cfg";
inline constexpr const char* ThrottleConfigFileName = "throttle.cfg";
inline constexpr const char* AircraftConfigFileName = "AIRCRAFT.cfg";
inline constexpr std::uint16_t DefaultServerPort = 8003;

// Shows a message to the operator (without blocking) and logs it.
using Warn = std::function<void(const std::string& message)>;

// network.cfg ---------------------------------------------------------------
// The port of a first line "Port=" (any case) followed, in columns 6-11, by an
// integer from 1 to 65535; nullopt for any other line.
std::optional<std::uint16_t> serverPortOfLine(std::string_view firstLine);
// The port network.cfg names. A missing, empty or bad file is written anew
// with the single line "Port=8003", and the port is 8003.
std::uint16_t readServerPort(const std::filesystem::path& home);

// throttle.cfg --------------------------------------------------------------
inline constexpr std::size_t ThrottleRecordSize = 32; // eight signed 32-bit values, little-endian
ThrottleCalibration
decodeThrottleCalibration(std::span<const std::uint8_t, ThrottleRecordSize> bytes);
std::array<std::uint8_t, ThrottleRecordSize>
encodeThrottleCalibration(const ThrottleCalibration& c);
// The first record of throttle.cfg; nullopt when the file is missing or
// shorter than one record (logged).
std::optional<ThrottleCalibration> readThrottleCalibration(const std::filesystem::path& home);
// Creates or overwrites throttle.cfg with the one record; false when it
// cannot be written, with the reason in `error`. The file is replaced whole.
bool writeThrottleCalibration(const std::filesystem::path& home, const ThrottleCalibration& c,
                              std::string* error = nullptr);

// AIRCRAFT.cfg --------------------------------------------------------------
inline constexpr const char* ThrustReferenceMessage =
    "AIRCRAFT.cfg is not valid, please chose between N1 or EPR reference";
// Takes one line into the aircraft values of `state` (and CaptBaroInHg).
// Keys are tested in their fixed order, by the line's beginning without regard
// to case; each value has its fixed columns right after the key's "=". A
// thrust limit that is no number is passed over; a thrust reference other
// than N1 or EPR gets ThrustReferenceMessage. Throws text::ConversionError for
// a speed or position value that is no number.
void readAircraftLine(std::string_view line, State& state, const Warn& warn);
// Every line in order. A value that is no number stops the reading with a
// warning naming its line; the values read before it stay.
void readAircraftLines(const std::vector<std::string>& lines, State& state, const Warn& warn);

} // namespace core
