#pragma once
// The frame's records for the E/WD, the system display and the overhead
// panel: "#EWD@" (engine limits and lever calibration), "#ATHR@" (autothrust,
// levers and memos), "#SD@" (system display page and weight) and
// "#OVHDserver@" (landing elevation, ground spoilers). The server writes them
// through the one field list of each record; a display reads them through the
// same list.

#include "common/wire/walk.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wire {

inline constexpr std::string_view kEwd = "#EWD@";
inline constexpr std::string_view kAthr = "#ATHR@";
inline constexpr std::string_view kSd = "#SD@";
inline constexpr std::string_view kOvhdServer = "#OVHDserver@";

// A real sent rounded to an integer (halves to even).
struct Rounded
{
    long double value = 0;
    bool operator==(const Rounded&) const = default;
};

struct EwdRecord
{
    bool ThrustRefN1 = false; // N1 engine display, else EPR
    // TOGA N1, TOGA EPR, MCT N1, MCT EPR, CL N1, CL EPR, MAX N1, MAX EPR.
    std::array<long double, 8> ThrustLimits{};
    // The lever calibration in file order: reverse max, reverse idle lower,
    // reverse idle upper, idle upper, CL lower, MCT lower, TOGA lower, TOGA max.
    std::array<std::int32_t, 8> ThrottleCalibration{};
};

template <class Text> struct AthrFields
{
    bool AthrArmed = false, ThrLeverFlxMct = false, ThrLeverToga = false;
    bool ThrLeverReverse = false, ThrLeverIdleToCl = false, AthrActive = false;
    bool IdlePath = false, Ap1Engaged = false, ThrLeverCl = false, HdgManaged = false;
    bool ThrLeverIdleRange = false;
    Text FmaVerticalActive{};
    bool AlphaFloorOrTogaLock = false;
    std::array<bool, 12> EwdMemoFlags{};
    std::int32_t TakeoffFlaps = -1; // take-off flap setting, -1 = not entered
    bool GearDownLocked = false;
    bool TakeoffConfigNormal = false;
};
using AthrRecordOut = AthrFields<std::string_view>;

template <class Text> struct SdFields
{
    Text SdPage{};         // "DOOR", "ENGINE", ... "CRUISE"
    Rounded GrossWeight{}; // units of 100 kg
};
using SdRecordOut = SdFields<std::string_view>;

struct OverheadServerRecord
{
    std::int32_t LandingElevationFt = 0;
    bool GroundSpoilersExtended = false;
};

// The field lists, in record order: `field(member)` for each. "#EWD@" ends
// with the reverse idle upper limit a second time, as `field(value, true)`.
template <class R, class Field> void ewdFields(R& r, Field&& field)
{
    field(r.ThrustRefN1);
    for (auto& v : r.ThrustLimits)
        field(v);
    for (auto& v : r.ThrottleCalibration)
        field(v);
    field(r.ThrottleCalibration[2], true);
}

template <class R, class Field> void athrFields(R& r, Field&& field)
{
    field(r.AthrArmed);
    field(r.ThrLeverFlxMct);
    field(r.ThrLeverToga);
    field(r.ThrLeverReverse);
    field(r.ThrLeverIdleToCl);
    field(r.AthrActive);
    field(r.IdlePath);
    field(r.Ap1Engaged);
    field(r.ThrLeverCl);
    field(r.HdgManaged);
    field(r.ThrLeverIdleRange);
    field(r.FmaVerticalActive);
    field(r.AlphaFloorOrTogaLock);
    for (auto& v : r.EwdMemoFlags)
        field(v);
    field(r.TakeoffFlaps);
    field(r.GearDownLocked);
    field(r.TakeoffConfigNormal);
}

template <class R, class Field> void sdFields(R& r, Field&& field)
{
    field(r.SdPage);
    field(r.GrossWeight);
}

template <class R, class Field> void overheadServerFields(R& r, Field&& field)
{
    field(r.LandingElevationFt);
    field(r.GroundSpoilersExtended);
}

// Each appends its whole record to `out`.
void appendEwdRecord(std::string& out, const EwdRecord& r);
void appendAthrRecord(std::string& out, const AthrRecordOut& r);
void appendSdRecord(std::string& out, const SdRecordOut& r);
void appendOverheadServerRecord(std::string& out, const OverheadServerRecord& r);

// The overhead panel's reader: nullopt for another part; a field that does
// not convert throws text::ConversionError, so the record is lost whole.
std::optional<OverheadServerRecord> readOverheadServerRecord(std::string_view part,
                                                             Cut cut = kClientCut);

} // namespace wire
