// The FCU panel records: the FCU window as it shows now, and the first
// officer's baro unit.
#include "common/wire/fcu_record.h"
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
    wire::FcuRecordOut r;
    r.SpeedText = c.FcuSpeedText;
    r.HeadingText = c.FcuHeadingText;
    r.AltitudeText = c.FcuAltitudeText;
    r.VsText = c.FcuVsText;
    r.MachMode = c.MachMode;
    r.HdgVsMode = c.HdgVsMode;
    r.SpdSelected = c.SpdSelected;
    r.HdgSelected = c.HdgSelected;
    r.AltSelected = c.AltSelected;
    r.Ap1Engaged = c.Ap1Engaged;
    r.AthrArmed = s.AthrArmed;
    r.ApprArmed = c.ApprArmed;
    r.LocArmed = c.LocArmed;
    r.NdMode = c.NdMode;
    r.NdRange = c.NdRange;
    r.BaroText = c.FcuBaroText;
    r.EfisFilter = c.EfisFilter;
    r.FdOn = c.FdOn;
    r.LsOn = c.LsOn;
    r.NavSelector1 = selectorPosition(c.NavSelector1);
    r.NavSelector2 = selectorPosition(c.NavSelector2);
    r.CaptBaroInHg = s.CaptBaroInHg;
    wire::appendFcuRecord(frame, r);
    wire::Record(frame, "#FOEFIS@").b(s.FoBaroInHg).fin();
}

} // namespace cycle
