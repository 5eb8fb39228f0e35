/*
 * Routes line and slew keys to the handlers of the page named by the state's McduPage. A key press
 * looks that name up in one constant table and calls the function pointer stored in the row.
 * Line-key handlers get the whole context, slew handlers only the Fmgs. Pointers a row omits stay
 * null, which makes the page ignore those keys.
 */
#include "server/fpln/mcdu_pages.h"

#include "server/fpln/list_scroll.h"
#include "server/fpln/page_handlers.h"

#include <array>

namespace fpln {

namespace {

// clang-format off
constexpr std::array<McduPageKeys, 30> Pages{{
    {"INITA", initALineKey},
    {"INITB", initBLineKey},
    {"SECINITA", initALineKey},
    {"SECINITB", initBLineKey},
    {"CLIMBWIND", climbWindLineKey},
    {"PERFTO"},
    {"PERFCLB"},
    {"PERFCRZ"},
    {"PERFDES"},
    {"PERFAPPR"},
    {"RADNAV"},
    {"PROG"},
    {"TCAS"},
    {"SECINDEX"},
    {"MCDUMENU"},
    {"FPLN", fplnLineKey, scrollFplnUp, scrollFplnDown},
    {"SECFPLN", fplnLineKey, scrollSecFplnUp, scrollSecFplnDown},
    {"DUPLICATE", duplicateLineKey},
    {"LATREV"},
    {"VERTREV"},
    {"LATREVARR"},
    {"STAR", nullptr, scrollStarsUp, scrollStarsDown},
    {"APPR", nullptr, scrollApproachesUp, scrollApproachesDown},
    {"APPRVIAS", nullptr, scrollViasUp, scrollViasDown},
    {"LATREVDEP"},
    {"DEPARTURERWY", nullptr, scrollRunwaysUp, scrollRunwaysDown},
    {"DEPARTURESID", nullptr, scrollSidsUp, scrollSidsDown},
    {"DIRTO"},
    {"HOLD"},
    {"AIRWAYS"},
}};
// clang-format on

} // namespace

std::span<const McduPageKeys> mcduPages()
{
    return Pages;
}

const McduPageKeys* findMcduPage(std::string_view page)
{
    // Names must match exactly; the pointer returned refers to the constant table, so it stays
    // valid after a handler changes McduPage.
    for (const McduPageKeys& p : Pages)
        if (p.page == page) return &p;
    return nullptr;
}

void dispatchMcduPageKey(McduContext& ctx, McduKey key)
{
    model::Fmgs& fmgs = ctx.fmgs;
    const McduPageKeys* page = findMcduPage(fmgs.fpln.McduPage);
    // A page name that is not in the table makes the key do nothing.
    if (!page) return;
    if (isLineKey(key)) {
        if (page->lineKey) page->lineKey(ctx, key);
    } else if (key == McduKey::UP) {
        if (page->up) page->up(fmgs);
    } else if (key == McduKey::DOWN) {
        if (page->down) page->down(fmgs);
    }
}

} // namespace fpln
