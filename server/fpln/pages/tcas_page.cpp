// The TCAS page: the transponder mode and the TCAS traffic display and mode,
// kept in two user bytes that the panel bridge decodes into NdOptionFlags.

#include "platform/simlink/exchange.h"
#include "server/fpln/pages/page_screen.h"
#include "server/fpln/pages/small_pages.h"
#include "server/model/fcu_offsets.h"
#include "server/model/mcdu_screen_objects.h"

#include <array>
#include <cstdint>

namespace fpln {

namespace {

// Sets the two bits at `shift` of the selector byte, keeping the others.
void setSelectorBits(simlink::Link& link, int shift, std::uint8_t bits)
{
    simlink::changeNow<std::uint8_t>(link, model::NavSelectorOffset, [&](std::uint8_t byte) {
        return static_cast<std::uint8_t>((byte & ~(0x3 << shift)) | (bits << shift));
    });
}

} // namespace

void tcasLineKey(McduContext& ctx, McduKey key)
{
    simlink::Link& link = ctx.link;
    switch (key) {
    case McduKey::LSK1:
        simlink::writeNow<std::uint8_t>(link, model::TcasModeOffset, 1);
        break;
    case McduKey::LSK2:
        simlink::writeNow<std::uint8_t>(link, model::TcasModeOffset, 0);
        break;
    // TCAS mode, bits 6 and 7 (bit 6 the lower).
    case McduKey::LSK3:
        setSelectorBits(link, 6, 0b00);
        break;
    case McduKey::LSK4:
        setSelectorBits(link, 6, 0b01);
        break;
    case McduKey::LSK5:
        setSelectorBits(link, 6, 0b11);
        break;
    // Traffic display, bits 4 and 5.
    case McduKey::RSK1:
        setSelectorBits(link, 4, 0b00);
        break;
    case McduKey::RSK2:
        setSelectorBits(link, 4, 0b11);
        break;
    case McduKey::RSK3:
        setSelectorBits(link, 4, 0b10);
        break;
    case McduKey::RSK4:
        setSelectorBits(link, 4, 0b01);
        break;
    default:
        break;
    }
}

namespace {

// NdOptionFlags entries.
enum Option : std::size_t { ModeC, All, Ta, TaRa, Threat, Stby, Below, Above };

void option(scene::Text& text, const char* label, bool chosen)
{
    put(text, label, chosen ? model::McduTurq : model::McduWhite);
}

} // namespace

void drawTcasPage(McduScreen& s, model::Fmgs& fmgs)
{
    const std::array<bool, 8>& f = fmgs.cycle.NdOptionFlags;
    put(*s.TitleLine, "TCAS OPTIONS", model::McduWhite);
    s.TitleLeft->text.clear();
    s.TitleLeft->material.emission = model::McduTurq;
    s.TitleRight->text.clear();
    for (McduLine& line : s.lines)
        clearLine(line);
    put(*s.lines[0].labelLeft, "TRANSPONDER", model::McduWhite);
    put(*s.lines[0].labelRight, "TCAS TFC", model::McduWhite);
    put(*s.lines[2].labelLeft, "TCAS MODE", model::McduWhite);
    option(*s.lines[0].dataLeft, "<OFF/STBY", !f[ModeC]);
    option(*s.lines[1].dataLeft, "<MODE C", f[ModeC]);
    option(*s.lines[2].dataLeft, "<STBY", f[Stby]);
    option(*s.lines[3].dataLeft, "<TA", f[Ta]);
    option(*s.lines[4].dataLeft, "<TA/RA", f[TaRa]);
    option(*s.lines[0].dataRight, "ALL>", f[All]);
    option(*s.lines[1].dataRight, "THREAT>", f[Threat]);
    option(*s.lines[2].dataRight, "ABOVE>", f[Above]);
    option(*s.lines[3].dataRight, "BELOW>", f[Below]);
}

} // namespace fpln
