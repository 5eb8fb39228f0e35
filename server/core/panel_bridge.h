#pragma once
// Outside cockpit hardware (FCU and EFIS panels, an MCDU keyboard, an ECAM
// control panel) through the user-area bytes of the panel exchange.
//
// After a good panel exchange, in this order: the transponder byte, the EFIS
// filter byte, the FCU key, the ECAM key, the ND mode, range and selector
// bytes with the TCAS choices, the MCDU key. Keys press the same entry points
// as the client key records; a key byte is then written back to 0 at once.
// A failed clearing write is tried again on every later pass until it goes
// through, and meanwhile the same code read again is the key already taken:
// a key acts once. Another code in the byte is a new key. Switch bytes apply
// on every pass; a switch already in place runs nothing. A pass allocates
// nothing.

#include "server/core/io_cycle.h"
#include "server/core/key_presses.h"
#include "server/cycle/fcu_panel.h"
#include "server/model/fcu_offsets.h"
#include "server/model/fmgs.h"

#include <cstdint>
#include <functional>

namespace core {

// The lamp byte the hardware FCU shows: bit 0 AP1, 1 A/THR, 2 APPR, 3 TRK-FPA
// (HDG-V/S off), 4 baro STD, 5 LS, 6 FD, 7 Mach.
std::uint8_t fcuLampByte(const model::Fmgs& fmgs);

// The take-off configuration test: both cabin signs on, ground spoilers
// armed, and the flaps at the take-off setting of the active PERF (clean for
// a setting of 0, else setting + 1).
bool takeoffConfigHolds(const model::Fmgs& fmgs);

class PanelBridge
{
public:
    // `keys` presses the FCU and MCDU keys (and redraws their windows);
    // `mcduShown` redraws the MCDU after the overfly mark changed.
    PanelBridge(model::Fmgs& fmgs, cycle::FcuPanel& panel, const KeyPresses& keys,
                std::function<void()> mcduShown);
    PanelBridge(const PanelBridge&) = delete;
    PanelBridge& operator=(const PanelBridge&) = delete;

    // Plugs the lamp byte, the bridge and the take-off configuration upkeep
    // into the input/output pass.
    void install(IoCycle::Steps& steps);

    // The bytes of a good panel exchange.
    void run(IoPass& pass);
    // After the conversions of a good main exchange: a passed take-off
    // configuration test is dropped once it no longer holds.
    void keepTakeoffConfig();

private:
    // A key byte and the code taken from it whose clearing write has not gone
    // through yet (0 for none).
    struct KeyByte
    {
        std::uint32_t offset;
        std::uint8_t taken = 0;
        // True for a code to act on: not 0 and not the one taken, whose
        // clearing write is tried again instead.
        bool take(simlink::Link& link, std::uint8_t code);
        // Writes 0; `code` stays taken until that goes through.
        void clear(simlink::Link& link, std::uint8_t code);
    };

    void efisFilter(std::uint8_t byte);
    void fcuKey(simlink::Link& link, std::uint8_t code);
    void ecamKey(simlink::Link& link, std::uint8_t code);
    void ndSwitches(const PanelBytes& bytes);
    void mcduKey(simlink::Link& link, std::uint8_t code);

    model::Fmgs& fmgs_;
    cycle::FcuPanel& panel_;
    const KeyPresses& keys_;
    std::function<void()> mcduShown_;
    KeyByte fcuKey_{model::FcuKeyOffset};
    KeyByte sdKey_{model::SdPageOffset};
    KeyByte mcduKey_{model::McduKeyOffset};
};

} // namespace core
