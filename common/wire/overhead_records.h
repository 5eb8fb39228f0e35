#pragma once
// The records the overhead panel sends, and the two that other programs read.
// The server relays "#OVHDelec@" and "#OVHDewd@" unchanged to every display:
// "#OVHDelec@" tells which side's displays have power, "#OVHDewd@" carries
// the E/WD's power and memo inputs. The panel writes them and the displays
// read them through the one field list of each record.
//
// Each reader takes a part that its dispatch has already matched (an
// unmatched part gives nullopt), walks its fields by "@" and converts them as
// the displays do: booleans as numbers or "True"/"False", integers as decimal
// text. A field that does not convert throws text::ConversionError, so the
// record is lost whole.

#include "common/wire/walk.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wire {

inline constexpr std::string_view kOvhdSd1 = "#OVHDsd1@";
inline constexpr std::string_view kOvhdSd2 = "#OVHDsd2@";
inline constexpr std::string_view kOvhdEwd = "#OVHDewd@";
inline constexpr std::string_view kOvhdKeys = "#OVHDkeys@";
inline constexpr std::string_view kOvhdElec = "#OVHDelec@";

struct OverheadElec
{
    bool AcEssPowered = false;    // captain-side displays
    std::int32_t AcEssSource = 0; // 0 none, 1 AC BUS 1, 2 AC BUS 2, 3 emergency generator
    bool AcBus2Powered = false;   // first-officer-side displays
};

struct OverheadEwd
{
    bool LdgFlap3On = false;
    bool RatDeployed = false;
    bool PtuRunning = false;
    std::int32_t AutoBrakeMode = 0; // 0 off, 1 LO, 2 MED, 3 MAX
    bool AcEssPowered = false;
};

// Each appends its whole record to `out`.
void appendOverheadElec(std::string& out, const OverheadElec& r);
void appendOverheadEwd(std::string& out, const OverheadEwd& r);

// All three fields converted.
std::optional<OverheadElec> readOverheadElec(std::string_view part, Cut cut = kClientCut);

// The Booleans only, for a display that walks over the source unread (a
// source that is no integer then costs nothing). AcEssSource stays 0.
std::optional<OverheadElec> readOverheadElecSides(std::string_view part, Cut cut = kClientCut);

std::optional<OverheadEwd> readOverheadEwd(std::string_view part, Cut cut = kClientCut);

} // namespace wire
