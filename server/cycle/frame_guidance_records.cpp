// The PFD records: modes, targets and autothrust state ("#IRS@" group),
// baro, minimums and thrust levers ("#QNH@" group), and the speed-tape
// configuration ("#SPEEDS@").
#include "common/wire/record_writer.h"
#include "server/cycle/broadcast_frame.h"
#include "server/model/procedures.h"

namespace cycle {

void appendGuidanceRecords(const model::Fmgs& fmgs, std::string& frame)
{
    const cycle::State& c = fmgs.cycle;
    const core::State& s = fmgs.core;
    const ndmap::State& m = fmgs.ndmap;
    const model::McduPerf& perf = fmgs.fpln.ActivePerf;
    const model::TMCDUinitA& initA = fmgs.fpln.ActiveInitA;

    // The mode strings go out as the state holds them. The " CRZ", " CSTR" and "OP " additions
    // exist only in the annunciator's verticalModeText, so a reader that wants them must derive
    // them from the altitudes and the selection flags.
    wire::Group(frame)
        .b("#IRS@", initA.IrsAligned)
        .t("#FMGSphase@", c.FlightPhase)
        .t("#APFDve@", c.FmaVerticalActive)
        .t("#APFDva@", c.FmaVerticalArmed)
        .t("#APFDle@", c.FmaLateralActive)
        .t("#APFDla@", c.FmaLateralArmed)
        .b("#ILSact@", c.LsOn)
        .b("#ATRHarm@", s.AthrArmed)
        .b("#ATRHact@", s.AthrActive)
        .i("#V1@", perf.v1)
        .i("#VR@", perf.vr)
        .r("#APIAS@", s.ApSpeedTarget)
        .b("#HDGVS@", c.HdgVsMode)
        .r("#APHDG@", s.ApHeadingTarget)
        .r("#APALT@", s.ApAltitudeTarget) // hundreds of ft, as the PFD reads it
        .b("#RA@", m.RaActive)
        .r("#RATGT@", m.RaTarget)
        .b("#RAup@", m.RaUp)
        .b("#SPDsel@", c.SpdSelected)
        .b("#HDGsel@", c.HdgSelected)
        .b("#idlepath@", c.IdlePath)
        .b("#geompath@", c.GeomPath)
        .b("#APllz@", c.LocArmed)
        .b("#cptFD@", c.FdOn)
        .b("#AProt@", s.AlphaFloor)
        .b("#TOGAlk@", s.TogaLock)
        .fin();

    // "#QNH@" carries the standard-baro flag, not a pressure. MDA and DH are sent unfiltered, so
    // the McduPerf sentinels for "not entered" and "no decision height" reach the reader as
    // numbers. Units are mixed too: "#CRZ@" is a flight level, 350 for 35000 ft, while "#THRred@"
    // and "#ALTcstr@" are in feet.
    wire::Group(frame)
        .b("#QNH@", c.BaroStd)
        .i("#TRANSalt@", perf.takeoffTransAltFt)
        .i("#DESTalt@", perf.apprTransAltFt)
        .r("#VDEV@", c.VerticalDeviation)
        .b("#APgs@", c.ApprArmed)
        .b("#ILSapp@", model::isIlsApproach(fmgs.fpln.ActiveArrival))
        .i("#MDA@", perf.mdaFt)
        .i("#DH@", perf.dhFt)
        .b("#TOGA@", s.ThrLeverToga)
        .b("#ATHRspd@", s.AthrSpeedHold)
        .b("#ATHRm@", s.AthrMachHold)
        .b("#CLnotch@", s.ThrLeverCl)
        .b("#IDLE@", s.ThrLeverIdle)
        .i("#THRred@", perf.thrRedFt)
        .i("#CRZ@", initA.CruiseFl)
        .i("#ALTcstr@", c.AltConstraintTarget)
        .b("#GSacq@", s.GsCaptured)
        .b("#LOCacq@", s.LocCaptured)
        .b("#AP1@", c.Ap1Engaged)
        .b("#inhg@", s.CaptBaroInHg)
        .b("#FOinhg@", s.FoBaroInHg)
        .fin();

    // The values in this record have no keys of their own, so their position alone identifies
    // them: flap speed limits, flap positions, then slat positions. Resizing or reordering one of
    // these arrays shifts everything after it, and the reader must change with it.
    wire::Record speeds(frame, "#SPEEDS@");
    for (long double v : s.FlapSpeedLimits)
        speeds.f(v);
    for (long double v : s.FlapsPositions)
        speeds.f(v);
    for (long double v : s.SlatsPositions)
        speeds.f(v);
    // The tail follows the arrays directly: Vle, the lower speed limit, and the flap configuration
    // as an integer.
    speeds.f(s.Vle).f(c.SpeedLowerLimit).i(s.FlapConfig).fin();
}

} // namespace cycle
