/*
 * Works out which frame each overhead picture shows and which value its hardware lamp gets. A
 * table of rules maps the state to a frame, each rule belonging to a window and a step. runStep
 * evaluates one step and runUpper the whole upper window; a frame they obtain goes through
 * showAndLight, which sets the lamp, and show, which stores the frame and reports a change. The
 * frames and lamps are kept in vectors parallel to the table, so one index serves all three.
 */
#include "clients/overhead/panel_pictures.h"

#include "clients/overhead/brakes.h"
#include "clients/overhead/electrics.h"
#include "clients/overhead/hardware_bridge.h"

namespace overhead {

namespace {

using W = PanelWindow;
using S = PictureStep;
using Frame = std::optional<int>;
using In = PictureInputs;

// Frames of the lists.
constexpr int kOffFaultOff = 1, kOffFaultDark = 2;     // KorryOFFfaultList
// The same legend has different numbers in different lists: ON is frame 1 here but frame 0 in
// KorryONlist. A rule must therefore use the helper that fits its control's list, onWhenOn or
// onListOn.
constexpr int kOnFaultOn = 1, kOnFaultDark = 2;        // korryONfaultList
constexpr int kOnOn = 0, kOnDark = 1;                  // KorryONlist
constexpr int kOffOff = 0, kOffDark = 1;               // KorryOffList
// The rule for ElecExtPwrKorry uses these three frames as well.
constexpr int kApuOn = 1, kApuDark = 2, kApuAvail = 3; // KorryAPUlist
constexpr int kManMan = 1, kManDark = 2;               // KorryMANlist
constexpr int kAltnAltn = 1, kAltnDark = 2;            // KorryALTNoffList
constexpr int kFaultDark = 0, kFaultFault = 1;         // KorryFaultRedList

// ApuN below this value still counts as starting; exactly 95 already counts as available.
constexpr double kApuAvailPct = 95;

// A push-button dark while its function is on, OFF otherwise.
Frame offWhenOff(bool on)
{
    return on ? kOffFaultDark : kOffFaultOff;
}
Frame onWhenOn(bool on)
{
    return on ? kOnFaultOn : kOnFaultDark;
}
Frame onListOn(bool on)
{
    return on ? kOnOn : kOnDark;
}
// Same meaning as offWhenOff, but with the frame numbers of KorryOffList, which start at 0.
Frame offListOff(bool on)
{
    return on ? kOffDark : kOffOff;
}

int autobrakeFrame(const OverheadState& s, std::int32_t mode)
{
    // The deceleration light matters only for the selected mode. With MED selected and DecelLight
    // set, the MED button gets frame 2 and the other two stay at 0.
    if (s.AutoBrakeMode != mode) return 0;
    return s.DecelLight ? 2 : 1;
}

// clang-format off
#define RULE(window, name, step, expr) \
    PictureRule{window, name, step, [](OverheadState& s, const In& in) -> Frame { (void)s; (void)in; expr; }}

// Within a step, rules run in table order. A rule that returns nullopt leaves both picture and
// lamp as they were, as ElecRATkorry does while its guard is closed. The frame for fuelXfeedKorry
// combines switch and valve: 0 is on and open, 1 on but not yet open, 2 off and closed, 3 off but
// still open.
const std::vector<PictureRule> kRules = {
    // Upper switch pictures.
    RULE(W::Upper, "AskidShape", S::UpperSwitches, return s.AntiSkidOn ? 1 : 0),
    RULE(W::Upper, "ENG1masterSWPic", S::UpperSwitches, return s.Eng1MasterOn ? 1 : 0),
    RULE(W::Upper, "ENG2masterSWPic", S::UpperSwitches, return s.Eng2MasterOn ? 1 : 0),
    RULE(W::Upper, "StartPic", S::UpperSwitches, return s.EngModeSel),
    // PACK FLOW selector.
    RULE(W::Lower, "PackFlowPict", S::PackFlow, return s.PackFlowSel),
    // Guards, MAN START, RAM AIR, DITCHING, MODE SEL.
    RULE(W::Lower, "EmerGenGuardClosed", S::Guards, return s.EmerGenGuardClosed ? 1 : 0),
    RULE(W::Lower, "RamAirGuardClosed", S::Guards, return s.RamAirGuardClosed ? 1 : 0),
    RULE(W::Lower, "DitchingGuardClosed", S::Guards, return s.DitchingGuardClosed ? 1 : 0),
    RULE(W::Lower, "ManStart1GuardClosed", S::Guards, return s.ManStart1GuardClosed ? 1 : 0),
    RULE(W::Lower, "ManStart2GuardClosed", S::Guards, return s.ManStart2GuardClosed ? 1 : 0),
    RULE(W::Upper, "RatGuardClosed", S::Guards, return s.RatGuardClosed ? 1 : 0),
    RULE(W::Upper, "BluePumpGuardClosed", S::Guards, return s.BluePumpGuardClosed ? 1 : 0),
    RULE(W::Lower, "KorryManStart1", S::Guards, return onListOn(s.ManStart1On)),
    RULE(W::Lower, "KorryManStart2", S::Guards, return onListOn(s.ManStart2On)),
    RULE(W::Lower, "RamAirCondKorry", S::Guards, return onWhenOn(s.RamAirOn)),
    RULE(W::Lower, "DitchingOnKorry", S::Guards, return onListOn(s.DitchingOn)),
    RULE(W::Lower, "PressModeSelAutoKorry", S::Guards, return s.PressModeMan ? kManMan : kManDark),
    // Autobrake, cargo, hydraulic, electrical and fuel push-buttons.
    RULE(W::Upper, "AUTObrkLOkorry", S::SystemButtons, return autobrakeFrame(s, kAutoBrakeLo)),
    RULE(W::Upper, "AUTObrkMEDkorry", S::SystemButtons, return autobrakeFrame(s, kAutoBrakeMed)),
    RULE(W::Upper, "AUTObrkMAXkorry", S::SystemButtons, return autobrakeFrame(s, kAutoBrakeMax)),
    RULE(W::Lower, "CargoHotAirKorry", S::SystemButtons, return offWhenOff(s.CargoHotAirOn)),
    RULE(W::Lower, "FWDisolValveKorry", S::SystemButtons, return offWhenOff(s.FwdIsolOn)),
    RULE(W::Lower, "AFTisolValveKorry", S::SystemButtons, return offWhenOff(s.AftIsolOn)),
    RULE(W::Upper, "ENG1hydPumpKorry", S::SystemButtons, return offWhenOff(s.Eng1PumpSw)),
    RULE(W::Upper, "ENG2hydPumpKorry", S::SystemButtons, return offWhenOff(s.Eng2PumpSw)),
    RULE(W::Upper, "BlueHydPumpKorry", S::SystemButtons, return offWhenOff(s.BluePumpSw)),
    RULE(W::Upper, "PTUkorry", S::SystemButtons, return offWhenOff(s.PtuSw)),
    RULE(W::Upper, "YellowHydPumpKorry", S::SystemButtons, return onWhenOn(s.YellowElecPumpSw)),
    RULE(W::Lower, "BAT1OnOffKorry", S::SystemButtons, return offWhenOff(s.Bat1On)),
    RULE(W::Lower, "BAT2OnOffKorry", S::SystemButtons, return offWhenOff(s.Bat2On)),
    RULE(W::Lower, "GalleyKorry", S::SystemButtons, return offWhenOff(s.GalleyOn)),
    RULE(W::Lower, "ACessFeedKorry", S::SystemButtons, return s.AcEssFeedAltn ? kAltnAltn : kAltnDark),
    RULE(W::Lower, "BusTieKorry", S::SystemButtons, return offListOff(s.BusTieOn)),
    RULE(W::Upper, "CenterTankpump1Korry", S::SystemButtons, return offWhenOff(s.CtrPump1Sw)),
    RULE(W::Upper, "CenterTankPump2Korry", S::SystemButtons, return offWhenOff(s.CtrPump2Sw)),
    RULE(W::Upper, "LtkPump1Korry", S::SystemButtons, return offWhenOff(s.LtkPump1Sw)),
    RULE(W::Upper, "LtkPump2Korry", S::SystemButtons, return offWhenOff(s.LtkPump2Sw)),
    RULE(W::Upper, "RtkPump1Korry", S::SystemButtons, return offWhenOff(s.RtkPump1Sw)),
    RULE(W::Upper, "RtkPump2Korry", S::SystemButtons, return offWhenOff(s.RtkPump2Sw)),
    RULE(W::Upper, "ModeSelKorry", S::SystemButtons, return s.FuelModeAuto ? kManDark : kManMan),
    RULE(W::Upper, "fuelXfeedKorry", S::SystemButtons,
         return s.FuelXfeedSw ? (s.FuelXfeedOpen ? 0 : 1) : (s.FuelXfeedOpen ? 3 : 2)),
    // Packs, anti-ice, APU, crossbleed, bleed, GPWS, LDG FLAP 3, RAT, EMER GEN,
    // generators and EXT PWR.
    RULE(W::Lower, "Pack1Korry", S::AirAndPower, return offWhenOff(s.Pack1On || s.Pack1HeldForStart)),
    RULE(W::Lower, "PACK2Korry", S::AirAndPower, return offWhenOff(s.Pack2On || s.Pack2HeldForStart)),
    RULE(W::Lower, "HotAirKorry", S::AirAndPower, return offWhenOff(s.HotAirOn)),
    RULE(W::Lower, "WingAIkorry", S::AirAndPower, return onWhenOn(s.WingAntiIceOn)),
    RULE(W::Lower, "ENG1AIkorry", S::AirAndPower, return onWhenOn(s.Eng1AntiIceOn)),
    RULE(W::Lower, "ENG2AIkorry", S::AirAndPower, return onWhenOn(s.Eng2AntiIceOn)),
    RULE(W::Lower, "APUmasterSWkorry", S::AirAndPower, return onWhenOn(s.ApuMasterOn)),
    RULE(W::Lower, "APUstartKorry", S::AirAndPower,
         if (s.ApuStartOn && s.ApuMasterOn && s.ApuN < kApuAvailPct) return kApuOn;
         if (s.ApuMasterOn && s.ApuN >= kApuAvailPct) {
             // This rule changes the state it reads, which is why rules take it by non-const
             // reference. Clearing the flag ends the start phase, so a later drop of ApuN does not
             // bring the ON frame back.
             s.ApuStartOn = false;
             // With the master on, a start at ApuN 40 gives ON and at 95 gives this frame. If ApuN
             // then falls to 90, no branch applies and the picture stays until the master goes
             // off.
             return kApuAvail;
         }
         if (!s.ApuMasterOn) return kApuDark;
         return std::nullopt),
    RULE(W::Lower, "XbleeRotPic", S::AirAndPower, return s.XbleedSel),
    RULE(W::Lower, "APUbleedKorry", S::AirAndPower, return onWhenOn(s.ApuBleedOn)),
    RULE(W::Lower, "ENG1BleedKorry", S::AirAndPower, return offWhenOff(s.Eng1BleedOn)),
    RULE(W::Lower, "ENG2bleedKorry", S::AirAndPower, return offWhenOff(s.Eng2BleedOn)),
    RULE(W::Lower, "SYSkorry", S::AirAndPower, return offWhenOff(s.GpwsSysOn)),
    RULE(W::Lower, "GSmodeKorry", S::AirAndPower, return offListOff(s.GpwsGsModeOn)),
    RULE(W::Lower, "FlapModeKorry", S::AirAndPower, return offListOff(s.GpwsFlapModeOn)),
    RULE(W::Lower, "LDGf3Korry", S::AirAndPower, return onListOn(s.LdgFlap3On)),
    RULE(W::Lower, "ElecRATautoKorry", S::AirAndPower,
         if (s.EmerGenGuardClosed) return std::nullopt;
         return onListOn(s.RatDeployed)),
    RULE(W::Upper, "ElecRATkorry", S::AirAndPower,
         if (s.RatGuardClosed) return std::nullopt;
         return onListOn(s.RatDeployed)),
    RULE(W::Lower, "EMERgenFaultKorry", S::AirAndPower,
         return !s.RatPowerOn && !s.AcBus1Powered && !s.AcBus2Powered && in.noseGear == 0
             ? kFaultFault : kFaultDark),
    RULE(W::Lower, "ElecGEN1Korry", S::AirAndPower, return offListOff(s.Gen1On)),
    RULE(W::Lower, "ElecGEN2Korry", S::AirAndPower, return offListOff(s.Gen2On)),
    RULE(W::Lower, "ElecAPUgenKorry", S::AirAndPower, return offListOff(s.ApuGenOn)),
    RULE(W::Lower, "ElecExtPwrKorry", S::AirAndPower,
         if (!s.ExtPwrAvailable) return kApuDark;
         return s.ExtPwrOn ? kApuOn : kApuAvail),
};
#undef RULE
// clang-format on

// The first frame of a lower picture: the lit test frames of start-up; the
// upper window's come from its rules.
int firstFrame(const PictureRule& rule)
{
    // Guards begin as closed. The test goes by the end of the name and not by window, so the two
    // upper guards are covered too.
    if (rule.step == S::Guards && rule.name.ends_with("GuardClosed")) return 1;
    const PanelControl* c = panelControl(rule.window, rule.name);
    if (!c) return 0;
    // These two are exceptions that begin dark; without them the switch below would decide by
    // their list.
    if (rule.name == "RamAirCondKorry") return kOnFaultDark;
    if (rule.name == "DitchingOnKorry") return kOnDark;
    switch (c->list) {
    case PictureList::KorryAPUlist:
        return kApuOn;
    case PictureList::KorryALTNoffList:
        return kAltnDark;
    default:
        return 0;
    }
}

} // namespace

// The order of this table defines the indexes used by frames_ and lamps_.
const std::vector<PictureRule>& PanelPictures::rules()
{
    return kRules;
}

PanelPictures::PanelPictures()
{
    frames_.reserve(kRules.size());
    lamps_.reserve(kRules.size());
    // One entry per rule in table order, which keeps the indexes aligned. A control without a
    // hardware lamp gets a null pointer. No change is reported for these first frames.
    for (const PictureRule& rule : kRules) {
        frames_.push_back(firstFrame(rule));
        lamps_.push_back(lampSource(rule.window, rule.name));
    }
}

void PanelPictures::showAndLight(std::size_t index, int frame, OverheadState& s)
{
    // The hardware lamp follows every frame the rule gives, changed or not.
    if (const LampSource* lamp = lamps_[index]; lamp && frame >= 0 && frame < 4)
        s.LampTable[std::size_t(lamp->item)] = lamp->values[frame];
    // Comes after the lamp, so a listener called from here already finds the lamp value updated.
    // Frames outside 0 to 3 skip the lamp, whose values are indexed by frame, but are still shown.
    show(index, frame);
}

void PanelPictures::show(std::size_t index, int frame)
{
    // An unchanged frame ends here, so listeners hear only of real changes.
    if (frames_[index] == frame) return;
    // Stored before the callback, so a listener that asks frame() gets the new value.
    frames_[index] = frame;
    if (onChange_) onChange_(kRules[index].window, kRules[index].name);
}

void PanelPictures::runStep(PictureStep step, OverheadState& s, const PictureInputs& in)
{
    for (std::size_t i = 0; i < kRules.size(); ++i) {
        if (kRules[i].step != step) continue;
        // The condition asks whether the optional holds a value, not whether the frame is
        // non-zero, so frame 0 is shown like any other.
        if (const Frame f = kRules[i].rule(s, in)) showAndLight(i, *f, s);
    }
}

void PanelPictures::runUpper(OverheadState& s)
{
    // Default inputs are enough: the only rule that reads them, EMERgenFaultKorry, is in the lower
    // window.
    const PictureInputs in;
    // Goes by window and ignores the steps, so upper rules of all steps run in one pass.
    for (std::size_t i = 0; i < kRules.size(); ++i)
        if (kRules[i].window == W::Upper)
            if (const Frame f = kRules[i].rule(s, in)) showAndLight(i, *f, s);
}

int PanelPictures::frame(PanelWindow window, std::string_view name) const
{
    for (std::size_t i = 0; i < kRules.size(); ++i)
        if (kRules[i].window == window && kRules[i].name == name) return frames_[i];
    // No rule has this window and name; -1 is not a frame that any rule returns.
    return -1;
}

} // namespace overhead
