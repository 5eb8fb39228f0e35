// The MCDU MENU page: the way to the TCAS page and the terrain switch of the
// ND (bit 5 of the EFIS filter byte, which the panel bridge reads back).

#include "platform/simlink/exchange.h"
#include "server/fpln/pages/page_screen.h"
#include "server/fpln/pages/small_pages.h"
#include "server/model/fcu_offsets.h"
#include "server/model/mcdu_page_names.h"
#include "server/model/mcdu_screen_objects.h"

#include <cstdint>

namespace fpln {

namespace {

constexpr std::uint8_t TerrainBit = 1u << 5;

} // namespace

void mcduMenuLineKey(McduContext& ctx, McduKey key)
{
    if (key == McduKey::LSK1) {
        ctx.fmgs.fpln.McduPage = page::Tcas;
    } else if (key == McduKey::LSK2) {
        simlink::changeNow<std::uint8_t>(ctx.link, model::EfisFilterOffset, [](std::uint8_t byte) {
            return static_cast<std::uint8_t>(byte ^ TerrainBit);
        });
    }
}

void drawMcduMenuPage(McduScreen& s, model::Fmgs& fmgs)
{
    put(*s.TitleLine, "MCDU MENU", model::McduWhite);
    s.TitleLeft->text.clear();
    s.TitleRight->text.clear();
    for (McduLine& line : s.lines)
        clearLine(line);
    put(*s.lines[0].dataLeft, "<TCAS...", model::McduWhite);
    put(*s.lines[1].dataLeft, fmgs.cycle.TerrainOnNd ? "<EGPWS ON" : "<EGPWS OFF",
        model::McduWhite);
}

} // namespace fpln
