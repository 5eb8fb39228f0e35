/*
 * Works out, tick by tick, which sources feed the buses and what that does to the batteries, with
 * every result written into the OverheadState passed in. The two availability functions supply
 * flags that sourcesOnLine() combines with the switches, and runElectricalNetwork() picks one of
 * four bus configurations from that snapshot. It also sets the battery states, which
 * updateBatteries() then turns into voltage changes and labels. Because deployRat() reads the bus
 * flags and the network reads RatPowerOn, the order of the calls matters.
 */
#include "clients/overhead/electrics.h"

#include "platform/text/numbers.h"

#include <algorithm>
#include <initializer_list>

namespace overhead {

namespace {

constexpr double kFullVolts = 28.0;

struct OnLine
{
    bool gen1, gen2, apu, ext;
    int count() const { return int(gen1) + int(gen2) + int(apu) + int(ext); }
    bool has(std::int32_t source) const
    {
        switch (source) {
        case kSourceGen1:
            return gen1;
        case kSourceGen2:
            return gen2;
        case kSourceExtPwr:
            return ext;
        case kSourceApuGen:
            return apu;
        default:
            return false;
        }
    }
    // The first of `order` on line, else none.
    std::int32_t first(std::initializer_list<std::int32_t> order) const
    {
        // The order of the list is the priority: with external power and the APU both on line,
        // {kSourceExtPwr, kSourceApuGen} gives external power.
        for (std::int32_t source : order)
            if (has(source)) return source;
        return kSourceNone;
    }
};

OnLine sourcesOnLine(const OverheadState& s)
{
    // A source counts only when it is both switched on and able to deliver; a generator switch
    // left on with its engine stopped adds nothing.
    return {s.Gen1On && s.Eng1Running, s.Gen2On && s.Eng2Running, s.ApuAvailable && s.ApuGenOn,
            s.ExtPwrOn && s.ExtPwrAvailable};
}

std::int32_t chargeState(double volts)
{
    return volts < kFullVolts ? kBatCharging : kBatFull;
}

void setBuses(OverheadState& s, bool side1, bool side2)
{
    s.AcBus1Powered = s.DcBus1Powered = side1;
    s.AcBus2Powered = s.DcBus2Powered = side2;
}

void setEss(OverheadState& s, bool powered, std::int32_t source, std::int32_t codeA,
            std::int32_t codeB)
{
    s.AcEssPowered = powered;
    s.AcEssSource = source;
    s.ElecCaseCodeA = codeA;
    s.ElecCaseCodeB = codeB;
}

void setSupplied(OverheadState& s, bool supplied)
{
    s.EssBusFlag = true;
    s.AcSupplyFlagA = s.AcSupplyFlagB = s.AcSupplyFlagC = supplied;
    // With supply, each battery charges or rests as full by its own voltage; without it both
    // discharge, whatever they hold.
    if (supplied) {
        s.Bat1State = chargeState(s.Bat1Volts);
        s.Bat2State = chargeState(s.Bat2Volts);
    } else {
        s.Bat1State = s.Bat2State = kBatDischarging;
    }
}

} // namespace

void updateExtPwrAvailable(OverheadState& s)
{
    const OnLine on = sourcesOnLine(s);
    // Only the generators are taken from the snapshot, so the previous ExtPwrAvailable inside it
    // has no effect on the new value.
    s.ExtPwrAvailable = !(on.gen1 && on.gen2) && s.OnGround && s.Ias < 5;
}

void updateApuAvailable(OverheadState& s)
{
    s.ApuAvailable = s.ApuN > 95;
}

void deployRat(OverheadState& s)
{
    // RatPowerOn is worked out anew on each call and falls again with speed, while RatDeployed is
    // only ever set here.
    s.RatPowerOn = !s.AcBus1Powered && !s.AcBus2Powered && s.Ias > 100;
    if (s.RatPowerOn) s.RatDeployed = true;
}

void runElectricalNetwork(OverheadState& s)
{
    const OnLine on = sourcesOnLine(s);
    const int n = on.count();
    const bool onGround = s.OnGroundFlag == 1;

    if ((n >= 1 && s.BusTieOn) || (on.gen1 && on.gen2 && !s.BusTieOn)) {
        // Normal: every bus powered, each AC bus by its own generator first.
        s.AcBus1Source = on.gen1    ? kSourceGen1
                         : onGround ? on.first({kSourceExtPwr, kSourceApuGen, kSourceGen2})
                                    : on.first({kSourceGen2, kSourceApuGen});
        // Mirror of bus 1. On the ground with generator 2 and external power on line and the tie
        // on, bus 1 takes external power (3) and bus 2 its own generator (2).
        s.AcBus2Source = on.gen2    ? kSourceGen2
                         : onGround ? on.first({kSourceExtPwr, kSourceApuGen, kSourceGen1})
                                    : on.first({kSourceGen1, kSourceApuGen});
        setBuses(s, true, true);
        setEss(s, true, s.AcEssFeedAltn ? kEssFromAcBus2 : kEssFromAcBus1, 0, 0);
        setSupplied(s, true);
    } else if (!on.gen1 && on.gen2 && !s.BusTieOn) {
        // AC BUS 1 lost: AC ESS stays only on its alternate feed.
        s.AcBus1Source = kSourceNone;
        s.AcBus2Source = kSourceGen2;
        setBuses(s, false, true);
        if (s.AcEssFeedAltn)
            setEss(s, true, kEssFromAcBus2, 1, 1);
        else
            setEss(s, false, kSourceNone, 2, 0);
        setSupplied(s, true);
    } else if (!on.gen2 && on.gen1 && !s.BusTieOn) {
        // AC BUS 2 lost: AC ESS stays only on its normal feed.
        s.AcBus1Source = kSourceGen1;
        s.AcBus2Source = kSourceNone;
        setBuses(s, true, false);
        if (!s.AcEssFeedAltn)
            setEss(s, true, kEssFromAcBus1, 1, 1);
        else
            setEss(s, false, kSourceNone, 2, 0);
        setSupplied(s, true);
    } else {
        // Emergency: only the RAT's generator can keep AC ESS.
        s.AcBus1Source = s.AcBus2Source = kSourceNone;
        setBuses(s, false, false);
        if (s.RatPowerOn && s.Ias > 100)
            setEss(s, true, kEssFromEmerGen, 1, 2);
        else
            setEss(s, false, kSourceNone, 2, 1);
        setSupplied(s, false);
    }

    s.GalleyShed = !s.GalleyOn || n < 2;
}

void updateBatteries(OverheadState& s)
{
    // The clamp at 28.0 makes the voltage land exactly on kFullVolts, so the next chargeState()
    // sees a full battery and charging ends. kBatFull changes nothing.
    const auto step = [](double& volts, std::int32_t state, double drain) {
        if (state == kBatCharging)
            volts = std::min(volts + 0.005, kFullVolts);
        else if (state == kBatDischarging)
            volts = std::max(volts - drain, 0.0);
    };
    // The drains differ per tick: battery 1 loses 0.1 V in 200 ticks, battery 2 in 125.
    step(s.Bat1Volts, s.Bat1State, 0.0005);
    step(s.Bat2Volts, s.Bat2State, 0.0008);
    s.Bat1Label = batteryLabel(s.Bat1Volts);
    s.Bat2Label = batteryLabel(s.Bat2Volts);
}

std::string batteryLabel(double volts)
{
    // Cut from the value's decimal text, so 27.9 reached by small steps (held
    // as 27.89999...) still reads "27.9 V".
    std::string label = text::formatTruncated(volts, 1, '.');
    label += " V";
    return label;
}

} // namespace overhead
