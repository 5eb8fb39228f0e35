/*
 * Derives the memo flags, the spoiler commands, the FCU lamps and the E/WD fuel, flap and engine
 * indications from the state that the pass has stored. The draw functions and fcuLampsFor only
 * read that state; updateMemoFlags and groundSpoilers also change it, and groundSpoilers weighs
 * the armed flag and the calibrated lever limits before it writes to the simulator.
 */
#include "server/cycle/ewd_blocks.h"

#include "common/ewd/ewd_texts.h"
#include "platform/simlink/exchange.h"
#include "server/model/flight_control_offsets.h"
#include "server/model/flight_phase_names.h"

namespace cycle {

namespace {

constexpr long double kSpoilerSpeedKt = 72;
constexpr long double kLandingMemoSpeedKt = 80;
constexpr std::int32_t kSpoilersOut = 16383;

void writeSpoilers(model::Fmgs& fmgs, simlink::Link& link, bool extended)
{
    // The flag records the command given; groundSpoilers later needs it to know that there is
    // something to retract.
    fmgs.cycle.GroundSpoilersExtended = extended;
    simlink::writeNow<std::int32_t>(link, model::SpoilerControlOffset, extended ? kSpoilersOut : 0);
}

} // namespace

void updateMemoFlags(model::Fmgs& fmgs, timing::Timer& takeoffMemoTimer)
{
    const core::State& s = fmgs.core;
    State& c = fmgs.cycle;
    const bool bothRunning = s.Eng1Running && s.Eng2Running;
    if (!bothRunning || s.ThrLeverToga || !s.LocApprArmInhibit) c.TakeoffMemoDue = false;
    if (bothRunning && !takeoffMemoTimer.enabled() && !c.TakeoffMemoDue && !s.ThrLeverToga &&
        s.LocApprArmInhibit)
        takeoffMemoTimer.start();

    const std::string& phase = c.FlightPhase;
    // The altitude limit depends on the gear: at 1500 ft and 140 kt the memo can show with the
    // gear down, but with the gear up only below 800 ft.
    const bool landing = s.Ias > kLandingMemoSpeedKt && phase != phase::Preflight &&
                         phase != phase::ToyMode && phase != phase::Takeoff &&
                         ((s.GearUp && s.Altitude < 800) || (s.GearDown && s.Altitude < 2000));
    c.EwdMemoFlags = {
        c.GroundSpoilersArmed,
        s.ParkingBrakeSet,
        s.WingAntiIce,
        s.Eng1AntiIce || s.Eng2AntiIce,
        s.LandingLights,
        !s.StrobeLights,
        s.SeatBeltsSign,
        s.NoSmokingSign,
        s.ApuAt95,
        c.NdOptionFlags[5] || !c.NdOptionFlags[0],
        landing,
        c.TakeoffMemoDue,
    };
}

void groundSpoilers(model::Fmgs& fmgs, simlink::Link& link)
{
    const core::State& s = fmgs.core;
    const State& c = fmgs.cycle;
    using L = core::ThrottleLimit;
    const std::int32_t t = s.ThrottleAxisRaw;
    const core::ThrottleCalibration& cal = s.CurrentThrottleCalibration;
    if (c.FlightPhase == phase::Takeoff || c.FlightPhase == phase::Preflight) {
        const bool rolling = s.Ias > kSpoilerSpeedKt && s.LocApprArmInhibit;
        // Lower axis values mean less thrust: idle ends at IdleUpper and reverse lies at or below
        // ReverseIdleLower, so a lever in reverse passes this test too when the spoilers are
        // armed.
        if (rolling && t <= core::valueAt(cal, L::IdleUpper) && c.GroundSpoilersArmed)
            writeSpoilers(fmgs, link, true);
        if (rolling && t <= core::valueAt(cal, L::ReverseIdleLower))
            writeSpoilers(fmgs, link, true);
    }
    // Armed spoilers stay out even with the levers forward; the retraction waits until they are
    // disarmed as well.
    if (c.GroundSpoilersExtended && !c.GroundSpoilersArmed &&
        t > core::valueAt(cal, L::ReverseIdleUpper))
        writeSpoilers(fmgs, link, false);
}

FcuLamps fcuLampsFor(const model::Fmgs& fmgs)
{
    const State& c = fmgs.cycle;
    return {c.FdOn, c.LsOn, fmgs.core.AthrArmed, c.LocArmed, c.ApprArmed, c.Ap1Engaged};
}

void drawFuelOnBoard(const model::Fmgs& fmgs, ewd::EwdPicture& picture)
{
    picture.FOBtext->text = ewd::roundedText(fmgs.core.FuelOnBoard);
}

void drawFlapsAndSlats(const model::Fmgs& fmgs, ewd::EwdPicture& picture)
{
    struct Config
    {
        int flap, slat; // line index, -1 none
        const char* text;
    };
    static constexpr Config kConfigs[] = {{0, 0, "0"}, {-1, 1, "1"}, {1, 1, "1+F"},
                                          {2, 2, "2"}, {3, 2, "3"},  {4, 3, "FULL"}};
    const std::int32_t config = fmgs.core.FlapConfig;
    const Config* shown = config >= 0 && config < 6 ? &kConfigs[config] : nullptr;
    for (std::size_t i = 0; i < picture.flapLines.size(); ++i)
        picture.flapLines[i]->visible = shown && shown->flap == static_cast<int>(i);
    for (std::size_t i = 0; i < picture.slatLines.size(); ++i)
        picture.slatLines[i]->visible = shown && shown->slat == static_cast<int>(i);
    // A value outside 0 to 5 hides the lines but leaves the last text standing.
    if (shown) picture.FlapsText->text = shown->text;
}

void drawEngineValues(const model::Fmgs& fmgs, ewd::EwdPicture& picture)
{
    const core::State& s = fmgs.core;
    const long double n2[] = {s.N2Left, s.N2Right};
    const long double ff[] = {s.FuelFlowLeft, s.FuelFlowRight};
    const long double egt[] = {s.EgtLeft, s.EgtRight};
    const long double epr[] = {s.EprLeft, s.EprRight};
    // Index 0 is the left engine and 1 the right, in the picture's arrays as in those above.
    for (std::size_t side = 0; side < 2; ++side) {
        picture.n2Values[side]->text = ewd::tenthsText(n2[side]);
        picture.ffValues[side]->text = ewd::roundedText(ff[side]);
        picture.ff2Values[side]->text = picture.ffValues[side]->text;
        picture.egt[side].needle->setRollAngle(static_cast<float>(ewd::egtAngle(egt[side])));
        picture.egt[side].value->text = ewd::roundedText(egt[side]);
        picture.epr[side].needle->setRollAngle(static_cast<float>(ewd::eprAngle(epr[side])));
        picture.epr[side].value->text = ewd::eprText(epr[side]);
    }
}

} // namespace cycle
