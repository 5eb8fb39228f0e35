// The FCU panel records: the FCU window as it shows now, and the first
// officer's baro unit.
#include "common/wire/record_writer.h"
#include "server/cycle/broadcast_frame.h"

#include <algorithm>

namespace cycle {

namespace {

// The selector's position 0 ADF, 1 OFF, 2 VOR; OFF before the FCU window
// has set one.
int selectorPosition(const NavSelectorFlags& selector)
{
    const auto on = std::find(selector.begin(), selector.end(), true);
    return on == selector.end() ? static_cast<int>(NavSelectorPosition::Off)
                                : static_cast<int>(on - selector.begin());
}

} // namespace

void appendFcuRecords(const model::Fmgs& fmgs, std::string& frame)
{
    const cycle::State& c = fmgs.cycle;
    const core::State& s = fmgs.core;
    wire::Record(frame, "#FCU@")
        .t(c.FcuSpeedText)
        .t(c.FcuHeadingText)
        .t(c.FcuAltitudeText)
        .t(c.FcuVsText)
        .b(c.MachMode)
        .b(c.HdgVsMode)
        .b(c.SpdSelected)
        .b(c.HdgSelected)
        .b(c.AltSelected)
        .b(c.Ap1Engaged)
        .b(s.AthrArmed)
        .b(c.ApprArmed)
        .b(c.LocArmed)
        .i(c.NdMode)
        .i(c.NdRange)
        .t(c.FcuBaroText)
        .i(c.EfisFilter)
        .b(c.FdOn)
        .b(c.LsOn)
        .i(selectorPosition(c.NavSelector1))
        .i(selectorPosition(c.NavSelector2))
        .b(s.CaptBaroInHg)
        .fin();
    wire::Record(frame, "#FOEFIS@").b(s.FoBaroInHg).fin();
}

} // namespace cycle
