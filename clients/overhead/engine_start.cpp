/*
 * Runs engine starts by combining panel actions with a per-tick check, and sends starter and fuel
 * lever values over the simulator link. Selecting IGN/START shuts the packs and sets EngStartSeq,
 * the flag nearly all start steps depend on. A master switch then engages the starter at once if
 * there is start air, or leaves it to update(), which also gives fuel and ends the start by N2.
 * One timer, stopped while a starter engages and started again afterwards, leads to reopenPacks(),
 * which acts only once EngStartSeq is clear.
 */
#include "clients/overhead/engine_start.h"

#include "clients/overhead/bleed_air.h"
#include "clients/overhead/overhead_offsets.h"
#include "clients/overhead/write_same.h"
#include "platform/simlink/exchange.h"

namespace overhead {

namespace {

constexpr double kIgnitionN2 = 16, kFuelN2 = 22, kFuelN2InFlight = 15, kStartEndN2 = 50;

} // namespace

// One engine's fields and simulator words.
struct EngineStart::Engine
{
    // The references bind to one engine's fields in OverheadState, so the same code serves both
    // engines and assignments land in the shared state, even through a const Engine&.
    bool& masterOn;
    bool& manStartOn;
    bool& startValveOpen;
    const bool& startAirOk;
    const bool& running;
    const double& n2;
    std::uint32_t starter;
    std::uint32_t fuelLever;
};

void updateStartAir(OverheadState& s)
{
    const bool apuAir = apuAirOn(s);
    // With the crossbleed shut, ground or APU air still reaches engine 1 but not engine 2.
    s.Eng1StartAirOk =
        s.GndHpConnected || apuAir || (s.Eng2Running && s.Eng2BleedOn && s.XbleedValveOpen);
    s.Eng2StartAirOk =
        (s.GndHpConnected || apuAir || (s.Eng1Running && s.Eng1BleedOn)) && s.XbleedValveOpen;
}

EngineStart::EngineStart(timing::Clock& clock, OverheadState& state, simlink::Link& link)
    : state_(state), link_(link),
      pack30Timer_(
          clock, kPackReopenMs, [this] { reopenPacks(); }, "pack30Timer")
{
}

EngineStart::Engine EngineStart::engine(int n)
{
    OverheadState& s = state_;
    if (n == 1)
        return {s.Eng1MasterOn, s.ManStart1On, s.Eng1StartValveOpen, s.Eng1StartAirOk,
                s.Eng1Running,  s.Eng1N2,      kEng1StarterOffset,   kEng1FuelLeverOffset};
    return {s.Eng2MasterOn, s.ManStart2On, s.Eng2StartValveOpen, s.Eng2StartAirOk,
            s.Eng2Running,  s.Eng2N2,      kEng2StarterOffset,   kEng2FuelLeverOffset};
}

void EngineStart::releaseStartersAndFuel()
{
    writeSame(link_,
              {kEng1StarterOffset, kEng1FuelLeverOffset, kEng2StarterOffset, kEng2FuelLeverOffset},
              std::int16_t(0));
    state_.Eng1MasterOn = state_.Eng2MasterOn = false;
    state_.EngModeSel = kEngModeNorm;
}

void EngineStart::update()
{
    OverheadState& s = state_;
    const bool inFlight = !s.OnGround;
    const Engine engines[2] = {engine(1), engine(2)};

    // Cleared and worked out again every tick, so ignition drops as soon as no engine meets the
    // conditions.
    s.IgnitionOn = false;
    for (const Engine& e : engines)
        if (s.EngStartSeq && e.masterOn && !e.running &&
            (e.n2 > kIgnitionN2 || inFlight || e.manStartOn))
            s.IgnitionOn = true;

    for (const Engine& e : engines) {
        // Start air that comes after the master (the crossbleed opened, the
        // APU bleed on) starts the engine all the same.
        if (s.EngStartSeq && s.EngModeSel == kEngModeIgnStart && e.masterOn && !e.running &&
            !e.manStartOn && !e.startValveOpen && e.startAirOk && e.n2 <= kStartEndN2)
            engageStarter(e);
        // The lever is written again each tick until the engine runs. At N2 18 on the ground there
        // is ignition but no fuel yet; in flight the same 18 is past the limit of 15 and fuel is
        // given. With MAN START on, masterOn() gives the fuel instead.
        if (s.EngStartSeq && !e.manStartOn && e.masterOn && !e.running &&
            (e.n2 > kFuelN2 || (inFlight && e.n2 > kFuelN2InFlight)))
            simlink::writeNow(link_, e.fuelLever, kFuelOn);
        if (s.EngStartSeq && e.masterOn && e.n2 > kStartEndN2) {
            // The open valve marks a starter still engaged, so the release is sent once and not on
            // each later tick above 50.
            if (e.startValveOpen) simlink::writeNow(link_, e.starter, kStarterOff);
            e.startValveOpen = false;
            if (!inFlight) s.IgnitionOn = false;
            pack30Timer_.start(); // a running count goes on
        }
    }
}

void EngineStart::prepareStart()
{
    OverheadState& s = state_;
    // Only a pack that was on is marked as held; one already off stays off after the start. A
    // repeated call keeps earlier marks, since the packs it shut are now off.
    if (s.Pack1On) {
        s.Pack1On = false;
        s.Pack1HeldForStart = true;
    }
    if (s.Pack2On) {
        s.Pack2On = false;
        s.Pack2HeldForStart = true;
    }
    if (s.Pack1HeldForStart || s.Pack2HeldForStart) pack30Timer_.start();
    s.EngStartSeq = true;
}

void EngineStart::leaveIgnStart()
{
    // Callers must run this before they change EngModeSel, since the old position decides whether
    // there are starters to release.
    if (state_.EngModeSel != kEngModeIgnStart) return;
    state_.Eng1StartValveOpen = state_.Eng2StartValveOpen = false;
    writeSame(link_, {kEng1StarterOffset, kEng2StarterOffset}, kStarterOff);
}

void EngineStart::selectCrank()
{
    leaveIgnStart();
    state_.EngModeSel = kEngModeCrank;
}

void EngineStart::selectNorm()
{
    leaveIgnStart();
    state_.EngModeSel = kEngModeNorm;
    // Clearing the flag is what lets the next expiry of the pack timer reopen the held packs.
    state_.EngStartSeq = false;
}

void EngineStart::selectIgnStart()
{
    if (state_.EngModeSel != kEngModeIgnStart) prepareStart();
    state_.EngModeSel = kEngModeIgnStart;
}

void EngineStart::turnModeKnob(int steps)
{
    if (steps > 0) {
        // Tested before the selector turns, so only the step from NORM prepares a start. Just the
        // sign of steps counts: 3 turns it one position, like 1.
        if (state_.EngModeSel == kEngModeNorm) prepareStart();
        turnSelector(state_.EngModeSel, 1, kEngModeCrank, kEngModeIgnStart);
    } else if (steps < 0) {
        leaveIgnStart();
        turnSelector(state_.EngModeSel, -1, kEngModeCrank, kEngModeIgnStart);
        state_.EngStartSeq = false;
    }
}

void EngineStart::engageStarter(const Engine& e)
{
    // Stops the count so the packs cannot reopen while the starter draws air; update() starts it
    // again above N2 50.
    pack30Timer_.stop();
    e.startValveOpen = true;
    simlink::writeNow(link_, e.starter, kStarterOn);
}

void EngineStart::endStartSequence()
{
    // The selector at IGN/START keeps the other engine's start armed.
    if (state_.EngModeSel != kEngModeIgnStart) state_.EngStartSeq = false;
}

void EngineStart::masterOn(const Engine& e)
{
    // With MAN START on, the valve belongs to that button and the master gives only fuel. Without
    // start air nothing is sent, but masterOn is still set below, so update() can engage the
    // starter later.
    if (e.startAirOk && state_.EngStartSeq) {
        if (!e.manStartOn)
            engageStarter(e);
        else
            simlink::writeNow(link_, e.fuelLever, kFuelOn);
    }
    e.masterOn = true;
}

void EngineStart::masterOff(const Engine& e)
{
    e.startValveOpen = false;
    endStartSequence();
    writeSame(link_, {e.starter, e.fuelLever}, std::int16_t(0));
    e.masterOn = false;
}

void EngineStart::setMaster(int engineNo, bool on)
{
    const Engine e = engine(engineNo);
    // A hardware switch reports its position: OFF for a master already off
    // is no action.
    if (e.masterOn == on) return;
    if (on) {
        masterOn(e);
        return;
    }
    // engageStarter() stopped the count, so a start given up below N2 50 would otherwise leave
    // none running to reopen the packs.
    pack30Timer_.start();
    masterOff(e);
}

void EngineStart::toggleMaster(int engineNo)
{
    const Engine e = engine(engineNo);
    if (e.masterOn) {
        pack30Timer_.start();
        masterOff(e);
    } else {
        masterOn(e);
    }
}

void EngineStart::clickManStart(int engineNo)
{
    const Engine e = engine(engineNo);
    e.manStartOn = !e.manStartOn;
    if (e.manStartOn) {
        if (state_.EngStartSeq && !e.running && e.startAirOk) {
            e.startValveOpen = true;
            simlink::writeNow(link_, e.starter, kStarterOn);
        }
        return;
    }
    e.startValveOpen = false;
    // Must come before endStartSequence(), which may clear the flag tested here.
    if (state_.EngStartSeq) simlink::writeNow(link_, e.starter, kStarterOff);
    endStartSequence();
}

void EngineStart::clickPack(int pack)
{
    OverheadState& s = state_;
    bool& on = pack == 1 ? s.Pack1On : s.Pack2On;
    on = !on;
    // Switching a pack off by hand drops its mark, so reopenPacks() will not switch it on again.
    if (!on) (pack == 1 ? s.Pack1HeldForStart : s.Pack2HeldForStart) = false;
}

void EngineStart::reopenPacks()
{
    OverheadState& s = state_;
    // While the sequence is on, the marks are kept and the timer merely stops; update() starts a
    // new count as long as a master is on with N2 above 50.
    if (!s.EngStartSeq) {
        if (s.Pack1HeldForStart) s.Pack1On = true;
        if (s.Pack2HeldForStart) s.Pack2On = true;
        s.Pack1HeldForStart = s.Pack2HeldForStart = false;
    }
    pack30Timer_.stop();
}

} // namespace overhead
