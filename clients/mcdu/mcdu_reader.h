#pragma once
// The MCDU terminal's reader of the server frame: the MCDU records set the
// screen's texts, colours and visibility, the relayed "#OVHDelec@" the
// electrical state, and after every part the cover follows that state.

#include "clients/mcdu/mcdu_screen.h"

#include <cstdint>
#include <string_view>

namespace mcdu {

// Colour of a screen text from the name the server writes; any name not in
// the table (a capitalised one included) is white.
scene::Rgba ColorNameToRGB(std::string_view name);

class McduReader
{
public:
    explicit McduReader(McduScreen& screen);

    // One message part ("#KEYWORD@...fin#"); returns whether it changed the
    // screen. A field that does not convert throws text::ConversionError;
    // what was read before it stays, and the cover rule still runs.
    bool readPart(std::string_view part);

    // The cover is shown unless the AC ESS bus is powered from a source that
    // is neither 0 (none) nor 4. Returns whether the cover changed.
    bool applyCover();

    // Electrical state of the last "#OVHDelec@".
    bool AcEssPowered = false;
    std::int32_t AcEssSource = 0;
    bool AcBus2Powered = false; // kept, not used by this screen

private:
    bool readPartFields(std::string_view part);

    McduScreen& screen_;
};

} // namespace mcdu
