// E/WD records: engine limits and throttle calibration, autothrust and memo state.
#include "common/wire/ewd_records.h"
#include "server/cycle/broadcast_frame.h"

namespace cycle {

void appendEwdRecords(const model::Fmgs& fmgs, std::string& frame)
{
    const core::State& s = fmgs.core;
    const State& c = fmgs.cycle;

    wire::EwdRecord ewd;
    ewd.ThrustRefN1 = s.ThrustRefN1;
    // N1 and EPR are interleaved: limit 2 goes to slots 4 and 5. The record's array must hold two
    // entries for each limit.
    for (std::size_t i = 0; i < s.ThrustLimits.size(); ++i) {
        ewd.ThrustLimits[2 * i] = s.ThrustLimits[i].N1;
        ewd.ThrustLimits[2 * i + 1] = s.ThrustLimits[i].Epr;
    }
    ewd.ThrottleCalibration = s.CurrentThrottleCalibration;
    wire::appendEwdRecord(frame, ewd);

    wire::AthrRecordOut athr;
    athr.AthrArmed = s.AthrArmed;
    athr.ThrLeverFlxMct = s.ThrLeverFlxMct;
    athr.ThrLeverToga = s.ThrLeverToga;
    athr.ThrLeverReverse = s.ThrLeverRev;
    // The wire name differs from the state's: this field carries ThrLeverManual, just as
    // ThrLeverIdleRange below carries ThrLeverIdleDetent.
    athr.ThrLeverIdleToCl = s.ThrLeverManual;
    athr.AthrActive = s.AthrActive;
    athr.IdlePath = c.IdlePath;
    athr.Ap1Engaged = c.Ap1Engaged;
    athr.ThrLeverCl = s.ThrLeverCl;
    athr.HdgManaged = c.HdgManaged;
    athr.ThrLeverIdleRange = s.ThrLeverIdleDetent;
    athr.FmaVerticalActive = c.FmaVerticalActive;
    // Either condition sets this one flag, so a reader of this record cannot tell them apart; the
    // "#IRS@" group sends them separately.
    athr.AlphaFloorOrTogaLock = s.AlphaFloor || s.TogaLock;
    athr.EwdMemoFlags = c.EwdMemoFlags;
    // The flap setting entered in the active performance data, not the present flap position.
    athr.TakeoffFlaps = fmgs.fpln.ActivePerf.flaps;
    athr.GearDownLocked = s.GearDown;
    athr.TakeoffConfigNormal = c.ToConfigNormal;
    wire::appendAthrRecord(frame, athr);
}

} // namespace cycle
