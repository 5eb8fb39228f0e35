#pragma once
// The bridge to an outside overhead panel through three simulator user
// values: a key byte the hardware fills with the code of a control to
// operate, a byte carrying the autobrake and A/SKID state both ways, and a
// lamp word telling one push-button lamp (or battery voltage) per tick.

#include "clients/overhead/overhead_state.h"
#include "common/overhead/panel_controls.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace overhead {

inline constexpr std::uint32_t kHardwareLampsOffset = 0x66D3; // 2, written
inline constexpr int kLastHardwareKey = 105;
inline constexpr std::uint8_t kBrakePedalBit = 1 << 0, kDecelLightBit = 1 << 4;
// The battery voltages' lamp items.
inline constexpr std::int32_t kBat1LampItem = 22, kBat2LampItem = 49;

// The control a key code operates, as the mouse would.
struct HardwareKey
{
    PanelWindow window;
    std::string_view control;
    enum Action : std::uint8_t { Press, Release, Click } action;
    bool rightButton = false;
};
// None for 0 and for codes above 105.
std::optional<HardwareKey> hardwareKey(int code);

// The lamp item a push-button picture sets, and the item's value for a
// frame; none for a picture without a lamp.
struct LampSource
{
    std::int32_t item;
    std::int8_t values[4]; // by frame
};
const LampSource* lampSource(PanelWindow window, std::string_view picture);

// The byte written to 0x66D1: the autobrake mode's bit, DECEL and A/SKID;
// the pedal bit is always clear.
std::uint8_t hardwareByte(const OverheadState& s);

// The lamp word of `item`: "5" or "6" then the battery voltage in tenths for
// the battery items, else the item's value + 1 then the item number.
std::uint16_t lampWord(const OverheadState& s, std::int32_t item);

} // namespace overhead
