#pragma once
// The user-area words and bytes the server writes once when the simulator
// link opens, so that the first input/output pass reads back the FCU state the
// server starts with instead of a zero-filled area (which would turn the ND to
// ILS at 10 NM). Each is encoded as the FCU window and its panel exchange
// encode it every pass.

#include "platform/simlink/link.h"
#include "server/model/cycle_state.h"
#include "server/model/fcu_offsets.h"

#include <cstdint>
#include <optional>

namespace core {

using model::EfisFilterOffset;
using model::FcuAltitudeWordOffset;
using model::FcuHeadingWordOffset;
using model::FcuSpeedWordOffset;
using model::FcuVsWordOffset;
using model::NavSelectorOffset;
using model::NdModeOffset;
using model::NdRangeOffset;

// Which of the FCU's 10 s preselection windows (speed, heading, V/S) are open.
struct FcuPreselection
{
    bool speed = false;
    bool heading = false;
    bool verticalSpeed = false;
};

// The four FCU window words: 999 (speed, heading) and 9999 (V/S) while the
// window shows dashes, else the shown value (speed in kt, or Mach x 100).
struct FcuWindowWords
{
    std::uint16_t speed = 999;
    std::int16_t heading = 999;
    std::uint16_t altitude = 0;
    std::int16_t verticalSpeed = 9999;
    friend bool operator==(const FcuWindowWords&, const FcuWindowWords&) = default;
};
FcuWindowWords encodeFcuWindowWords(const cycle::State& cycle, FcuPreselection open = {});

// The filter's bit (CSTR 1, WPT 2, NDB 4, VOR 8, ARPT 16), plus 32 while the
// terrain shows on the ND.
std::uint8_t efisFilterByte(const cycle::State& cycle);
// NdMode - 1; none for a mode outside 1 .. 5.
std::optional<std::uint8_t> ndModeByte(const cycle::State& cycle);
// Index 0 .. 5 of 10, 20, 40, 80, 160, 320 NM; none for another range.
std::optional<std::uint8_t> ndRangeByte(const cycle::State& cycle);
// `current` with bits 0-1 (selector 1) and 2-3 (selector 2) set from the
// VOR/ADF selectors: VOR 11, ADF 10, OFF clears the upper bit of the pair and
// keeps the lower; a selector with no position keeps its bits. Bits 4-7 (the
// MCDU TCAS page's) are kept.
std::uint8_t navSelectorByte(std::uint8_t current, const cycle::State& cycle);

// Reads the selector byte, then writes every word and byte above in one
// exchange. When the read fails the selector byte is left alone rather than
// written over the TCAS bits. False when an exchange failed.
bool writeStartWords(simlink::Link& link, const cycle::State& cycle, FcuPreselection open = {});

} // namespace core
