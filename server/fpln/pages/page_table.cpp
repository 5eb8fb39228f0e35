/*
 * Binds each MCDU page name to its line key handler, its two slew handlers and its screen block in
 * one constant table. Key presses and redraws both look up the row by the page name held in the
 * flight plan state. A handler changes page just by storing another name there, which takes effect
 * at the next lookup. A new page needs a row and a larger array size: too many rows do not
 * compile, and too large a size leaves empty entries at the end.
 */
#include "server/fpln/pages/page_table.h"

#include "server/fpln/pages/hold_airways_pages.h"
#include "server/fpln/pages/list_scroll.h"
#include "server/fpln/pages/page_handlers.h"
#include "server/fpln/pages/perf_pages.h"
#include "server/fpln/pages/small_pages.h"
#include "server/model/mcdu_page_names.h"

#include <array>

namespace fpln {

namespace {

// Row keys for a page without a scrolling list: both slew slots get a handler that does nothing,
// so the dispatcher can call them without a null test.
constexpr McduPageKeys lineKeys(LineKeyHandler handler)
{
    return {handler, ignoresSlew, ignoresSlew};
}

// clang-format off
constexpr std::array<McduPageEntry, 30> Pages{{
    {page::InitA, lineKeys(initALineKey), drawInitAPage},
    {page::InitB, lineKeys(initBLineKey), drawInitBPage},
    {page::SecInitA, lineKeys(initALineKey), drawSecInitAPage},
    {page::SecInitB, lineKeys(initBLineKey), drawSecInitBPage},
    {page::ClimbWind, lineKeys(climbWindLineKey), drawClimbWindPage},
    {page::PerfTo, lineKeys(perfToLineKey), drawPerfToPage},
    {page::PerfClb, lineKeys(perfClbLineKey), drawPerfClbPage},
    {page::PerfCrz, lineKeys(perfCrzDesLineKey), drawPerfCrzPage},
    {page::PerfDes, lineKeys(perfCrzDesLineKey), drawPerfDesPage},
    {page::PerfAppr, lineKeys(perfApprLineKey), drawPerfApprPage},
    {page::RadNav, lineKeys(radNavLineKey), drawRadNavPage},
    {page::Prog, lineKeys(progLineKey), drawProgPage},
    {page::Tcas, lineKeys(tcasLineKey), drawTcasPage},
    {page::SecIndex, lineKeys(secIndexLineKey), drawSecIndexPage},
    {page::McduMenu, lineKeys(mcduMenuLineKey), drawMcduMenuPage},
    {page::Fpln, {fplnLineKey, scrollFplnUp, scrollFplnDown}, drawFplnPage},
    {page::SecFpln, {fplnLineKey, scrollSecFplnUp, scrollSecFplnDown}, drawSecFplnPage},
    {page::Duplicate, lineKeys(duplicateLineKey), drawDuplicatePage},
    {page::LatRev, lineKeys(latRevLineKey), drawLatRevPage},
    {page::VertRev, lineKeys(vertRevLineKey), drawVertRevPage},
    {page::LatRevArr, lineKeys(latRevArrLineKey), drawLatRevArrPage},
    {page::Star, {starLineKey, scrollStarsUp, scrollStarsDown}, drawStarPage},
    {page::Appr, {apprLineKey, scrollApproachesUp, scrollApproachesDown}, drawApprPage},
    {page::ApprVias, {apprViasLineKey, scrollViasUp, scrollViasDown}, drawApprViasPage},
    {page::LatRevDep, lineKeys(latRevDepLineKey), drawLatRevDepPage},
    {page::DepartureRwy, {departureRwyLineKey, scrollRunwaysUp, scrollRunwaysDown}, drawDepartureRwyPage},
    {page::DepartureSid, {departureSidLineKey, scrollSidsUp, scrollSidsDown}, drawDepartureSidPage},
    {page::DirTo, {dirToLineKey, scrollDirToUp, scrollDirToDown}, drawDirToPage},
    {page::Hold, lineKeys(holdLineKey), drawHoldPage},
    {page::Airways, lineKeys(airwaysLineKey), drawAirwaysPage},
}};
// clang-format on

} // namespace

void ignoresLineKey(McduContext&, McduKey) {}
void ignoresSlew(model::Fmgs&) {}
void drawsNothing(McduScreen&, model::Fmgs&) {}

// The table has static storage, so the span stays valid for the whole run, as do the row pointers
// handed out by the lookup below.
std::span<const McduPageEntry> mcduPages()
{
    return Pages;
}

// Linear search for an exact match of the name; the first row wins, so a second row of the same
// name would never be reached. Callers must expect nullptr for a name that has no row.
const McduPageEntry* findMcduPage(std::string_view name)
{
    for (const McduPageEntry& p : Pages)
        if (p.name == name) return &p;
    return nullptr;
}

void dispatchMcduPageKey(McduContext& ctx, McduKey key)
{
    model::Fmgs& fmgs = ctx.fmgs;
    // The row is fetched once, before the handler runs, so a handler may change the page name
    // without disturbing this call. After LSK1 on the departure LAT REV page, for example, the
    // next UP finds the runway page and scrolls its list.
    const McduPageEntry* page = findMcduPage(fmgs.fpln.McduPage);
    if (!page) return;
    // At most one handler runs per press; a key that is neither a line key nor UP or DOWN falls
    // through without effect.
    if (isLineKey(key))
        page->keys.lineKey(ctx, key);
    else if (key == McduKey::UP)
        page->keys.up(fmgs);
    else if (key == McduKey::DOWN)
        page->keys.down(fmgs);
}

void drawMcduPage(McduScreen& screen, model::Fmgs& fmgs)
{
    // For a name without a row no screen object is touched, so the earlier content stays.
    if (const McduPageEntry* page = findMcduPage(fmgs.fpln.McduPage)) page->screen(screen, fmgs);
}

} // namespace fpln
