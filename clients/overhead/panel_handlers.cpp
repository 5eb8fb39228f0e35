/*
 * Turns mouse actions on named controls into changes of the overhead state, calls to the system
 * models and writes to the simulator. One table maps window, control name and action to a small
 * function; mouse searches it, and hardwareKey translates a key code into the same kind of event,
 * so both inputs share one path. Simple entries set a state field directly, while those that also
 * need a simulator write or a timer go through the toggle methods. The constructor hooks the
 * object into the systems cycle and the destructor unhooks it, so the cycle must outlive the
 * object.
 */
#include "clients/overhead/panel_handlers.h"

#include "clients/overhead/brakes.h"
#include "clients/overhead/cabin_pressure.h"
#include "clients/overhead/engine_start.h"
#include "clients/overhead/hardware_bridge.h"
#include "clients/overhead/lights.h"
#include "clients/overhead/overhead_offsets.h"
#include "clients/overhead/packs.h"
#include "platform/simlink/exchange.h"

#include <cmath>
#include <vector>

namespace overhead {

namespace {

using W = PanelWindow;
using A = MouseAction;
using B = MouseButton;
using H = PanelHandlers;

// One table row. run is a plain function pointer, so the lambdas stored in it cannot capture
// anything and reach the state and the models only through the PanelHandlers reference they are
// given. The control name is a view, which is fine for the string literals of the table because
// they last as long as the program.
struct Handler
{
    PanelWindow window;
    std::string_view control;
    MouseAction action;
    void (*run)(H& h, B button);
};

void toggle(bool& b)
{
    b = !b;
}

// A temperature knob: the right button turns it up, the left one down.
void turnKnob(std::int32_t& sel, B button, std::int32_t lo, std::int32_t hi)
{
    // Any other button, such as the middle one, leaves the selection as it is.
    if (button == B::Right) turnSelector(sel, 1, lo, hi);
    if (button == B::Left) turnSelector(sel, -1, lo, hi);
}

// clang-format off
#define CLICK(window, name, body) Handler{window, name, A::Click, [](H& h, B) { body; }}
// UP and DOWN name the button b for the body, and the cast to void keeps bodies that ignore it
// free of unused-parameter warnings. CLICK leaves the button unnamed, so an entry that depends on
// it has to use one of these two. A comma in a body must stand inside parentheses, or the
// preprocessor takes it as the start of another macro argument.
#define UP(window, name, body) Handler{window, name, A::Release, [](H& h, B b) { (void)b; body; }}
#define DOWN(window, name, body) Handler{window, name, A::Press, [](H& h, B b) { (void)b; body; }}

// Names are compared exactly, including case, and belong to their window: ELECratGuardShape1 works
// EmerGenGuardClosed in the lower window but RatGuardClosed in the upper one. The button is not
// part of the match, so an UP entry that ignores b runs for a release of the right or middle
// button as well. Temperature knobs go up with the right button, whereas LDGelevShape and
// StartModeShape pass 1 for the left button and -1 for the right. A control held down, such as
// PressManShapeUp, needs both a DOWN and an UP entry. RatDeployed is only set here, not cleared.
const std::vector<Handler> kHandlers = {
    // Lower overhead push-buttons.
    CLICK(W::Lower, "APUmasterSWkorry", h.toggleApuMaster()),
    CLICK(W::Lower, "APUstartKorry", h.toggleApuStart()),
    CLICK(W::Lower, "APUbleedKorry", toggle(h.state().ApuBleedOn)),
    CLICK(W::Lower, "ENG1BleedKorry", toggle(h.state().Eng1BleedOn)),
    CLICK(W::Lower, "ENG2bleedKorry", toggle(h.state().Eng2BleedOn)),
    CLICK(W::Lower, "Pack1Korry", h.cycle().engineStart().clickPack(1)),
    CLICK(W::Lower, "PACK2Korry", h.cycle().engineStart().clickPack(2)),
    CLICK(W::Lower, "WingAIkorry", h.toggleWingAntiIce()),
    CLICK(W::Lower, "ENG1AIkorry", h.toggleEngineAntiIce(1)),
    CLICK(W::Lower, "ENG2AIkorry", h.toggleEngineAntiIce(2)),
    CLICK(W::Lower, "ElecGEN1Korry", h.toggleGenerator(1)),
    CLICK(W::Lower, "ElecGEN2Korry", h.toggleGenerator(2)),
    CLICK(W::Lower, "ElecAPUgenKorry", h.toggleApuGenerator()),
    CLICK(W::Lower, "ElecExtPwrKorry", h.toggleExtPwr()),
    CLICK(W::Lower, "BusTieKorry", toggle(h.state().BusTieOn)),
    CLICK(W::Lower, "GalleyKorry", toggle(h.state().GalleyOn)),
    CLICK(W::Lower, "ACessFeedKorry", toggle(h.state().AcEssFeedAltn)),
    CLICK(W::Lower, "BAT1OnOffKorry", toggle(h.state().Bat1On)),
    CLICK(W::Lower, "BAT2OnOffKorry", toggle(h.state().Bat2On)),
    CLICK(W::Lower, "ElecRATautoKorry", h.state().RatDeployed = true),
    CLICK(W::Lower, "EMERgenFaultKorry", h.state().RatDeployed = true),
    CLICK(W::Lower, "SYSkorry", toggle(h.state().GpwsSysOn)),
    CLICK(W::Lower, "GSmodeKorry", toggle(h.state().GpwsGsModeOn)),
    CLICK(W::Lower, "FlapModeKorry", toggle(h.state().GpwsFlapModeOn)),
    CLICK(W::Lower, "LDGf3Korry", toggle(h.state().LdgFlap3On)),
    CLICK(W::Lower, "HotAirKorry", toggle(h.state().HotAirOn)),
    CLICK(W::Lower, "RamAirCondKorry", toggle(h.state().RamAirOn)),
    CLICK(W::Lower, "DitchingOnKorry", toggle(h.state().DitchingOn)),
    CLICK(W::Lower, "CargoHotAirKorry", toggle(h.state().CargoHotAirOn)),
    CLICK(W::Lower, "FWDisolValveKorry", toggle(h.state().FwdIsolOn)),
    CLICK(W::Lower, "AFTisolValveKorry", toggle(h.state().AftIsolOn)),
    CLICK(W::Lower, "KorryManStart1", h.cycle().engineStart().clickManStart(1)),
    CLICK(W::Lower, "KorryManStart2", h.cycle().engineStart().clickManStart(2)),
    DOWN(W::Lower, "PressModeSelAutoKorry", h.cycle().cabinPressure().pressModeSel()),
    UP(W::Lower, "PressModeSelAutoKorry", h.cycle().cabinPressure().releaseModeSel()),

    // Switch detents.
    UP(W::Lower, "StrobeONshape", h.state().StrobeSw = 0),
    UP(W::Lower, "StrobeAutoShape", h.state().StrobeSw = 1),
    UP(W::Lower, "StrobeOFFshape", h.state().StrobeSw = 2),
    UP(W::Lower, "BeaconONshape", h.state().BeaconSw = 0),
    UP(W::Lower, "BeaconOffShape", h.state().BeaconSw = 1),
    UP(W::Lower, "WingLtONShape", h.state().WingLightSw = 0),
    UP(W::Lower, "WingLtOffShape", h.state().WingLightSw = 1),
    UP(W::Lower, "NavLTshapeON", h.state().NavLogoSw = 0),
    UP(W::Lower, "NavLtShapeOFF", h.state().NavLogoSw = 1),
    UP(W::Lower, "RWYtOffShapeON", h.state().RwyTurnOffSw = 0),
    UP(W::Lower, "RWYtOffShapeOFF", h.state().RwyTurnOffSw = 1),
    UP(W::Lower, "LDGltLShapeON", h.state().LandLeftSw = 0),
    UP(W::Lower, "LDGltLShapeOFF", h.state().LandLeftSw = 1),
    UP(W::Lower, "LDGltLShapeRETRACT", h.state().LandLeftSw = 2),
    UP(W::Lower, "LDGltRShapeON", h.state().LandRightSw = 0),
    UP(W::Lower, "LDGltRShapeOFF", h.state().LandRightSw = 1),
    UP(W::Lower, "LDGltRShapeRETRACT", h.state().LandRightSw = 2),
    UP(W::Lower, "NoseLTshapeTO", h.state().NoseSw = 0),
    UP(W::Lower, "NoseLTshapeTAXI", h.state().NoseSw = 1),
    UP(W::Lower, "NoseLTshapeOFF", h.state().NoseSw = 2),
    UP(W::Lower, "SeatBeltSignShapeOn", h.state().SeatBeltsSw = 0),
    UP(W::Lower, "SeatBeltSignShapeOFF", h.state().SeatBeltsSw = 1),
    UP(W::Lower, "NoSmokingSignShapeOn", h.state().NoSmokingSw = 0),
    UP(W::Lower, "NoSmokingSignShapeAuto", h.state().NoSmokingSw = 1),
    UP(W::Lower, "NoSmokingSignShapeOFF", h.state().NoSmokingSw = 2),
    DOWN(W::Lower, "PressManShapeUp", h.cycle().cabinPressure().holdCabinVsSwitch(kCabinVsUp)),
    DOWN(W::Lower, "PressManShapeDN", h.cycle().cabinPressure().holdCabinVsSwitch(kCabinVsDown)),
    UP(W::Lower, "PressManShapeUp", h.cycle().cabinPressure().releaseCabinVsSwitch()),
    UP(W::Lower, "PressManShapeDN", h.cycle().cabinPressure().releaseCabinVsSwitch()),

    // Guards: the top strip toggles, the rest opens.
    UP(W::Lower, "ELECratGuardShape1", toggle(h.state().EmerGenGuardClosed)),
    UP(W::Lower, "ELECratGuardShape2", toggle(h.state().EmerGenGuardClosed)),
    UP(W::Lower, "ELECratGuardShape", h.state().EmerGenGuardClosed = false),
    UP(W::Lower, "ELECratGuardShape3", h.state().EmerGenGuardClosed = false),
    UP(W::Lower, "RamAirCondShape1", toggle(h.state().RamAirGuardClosed)),
    UP(W::Lower, "RamAirCondShape2", toggle(h.state().RamAirGuardClosed)),
    UP(W::Lower, "RamAirCondShape", h.state().RamAirGuardClosed = false),
    UP(W::Lower, "RamAirCondShape3", h.state().RamAirGuardClosed = false),
    UP(W::Lower, "RamAirCondShape4", h.state().RamAirGuardClosed = false),
    UP(W::Lower, "DitchingShape1", toggle(h.state().DitchingGuardClosed)),
    UP(W::Lower, "DitchingShape", h.state().DitchingGuardClosed = false),
    UP(W::Lower, "ManStartShape1", toggle(h.state().ManStart1GuardClosed)),
    UP(W::Lower, "ManStartShape", h.state().ManStart1GuardClosed = false),
    UP(W::Lower, "ManStartShape2", h.state().ManStart1GuardClosed = false),
    UP(W::Lower, "ManStartShape3", h.state().ManStart1GuardClosed = false),
    UP(W::Lower, "ManStartShape4", h.state().ManStart1GuardClosed = false),
    UP(W::Lower, "ManStartShape5", h.state().ManStart1GuardClosed = false),
    UP(W::Lower, "ManStartShape6", h.state().ManStart1GuardClosed = false),
    UP(W::Lower, "ManStart2Shape1", toggle(h.state().ManStart2GuardClosed)),
    UP(W::Lower, "ManStart2Shape", h.state().ManStart2GuardClosed = false),
    UP(W::Lower, "ManStart2Shape2", h.state().ManStart2GuardClosed = false),
    UP(W::Lower, "ManStart2Shape3", h.state().ManStart2GuardClosed = false),
    UP(W::Lower, "ManStart2Shape4", h.state().ManStart2GuardClosed = false),
    UP(W::Lower, "ManStart2Shape5", h.state().ManStart2GuardClosed = false),
    UP(W::Lower, "ManStart2Shape6", h.state().ManStart2GuardClosed = false),

    // Air conditioning and pressurisation knobs.
    UP(W::Lower, "CockPitTempShape1", turnKnob(h.state().CockpitTempSel, b, kZoneTempMin, kZoneTempMax)),
    UP(W::Lower, "CockPitTempShape2", h.state().CockpitTempSel = 18),
    UP(W::Lower, "CockPitTempShape3", h.state().CockpitTempSel = 24),
    UP(W::Lower, "CockPitTempShape4", h.state().CockpitTempSel = 30),
    UP(W::Lower, "FWDTempShape1", turnKnob(h.state().FwdCabinTempSel, b, kZoneTempMin, kZoneTempMax)),
    UP(W::Lower, "FWDTempShape2", h.state().FwdCabinTempSel = 18),
    UP(W::Lower, "FWDTempShape3", h.state().FwdCabinTempSel = 24),
    UP(W::Lower, "FWDTempShape4", h.state().FwdCabinTempSel = 30),
    UP(W::Lower, "AFTTempShape1", turnKnob(h.state().AftCabinTempSel, b, kZoneTempMin, kZoneTempMax)),
    UP(W::Lower, "AFTTempShape2", h.state().AftCabinTempSel = 18),
    UP(W::Lower, "AFTTempShape3", h.state().AftCabinTempSel = 24),
    UP(W::Lower, "AFTTempShape4", h.state().AftCabinTempSel = 30),
    UP(W::Lower, "CargoFWDTempShape1", turnKnob(h.state().CargoFwdTempSel, b, kCargoTempMin, kCargoTempMax)),
    UP(W::Lower, "CargoFWDTempShape2", h.state().CargoFwdTempSel = 5),
    UP(W::Lower, "CargoFWDTempShape3", h.state().CargoFwdTempSel = 15),
    UP(W::Lower, "CargoFWDTempShape4", h.state().CargoFwdTempSel = 26),
    UP(W::Lower, "CargoAFTTempShape1", turnKnob(h.state().CargoAftTempSel, b, kCargoTempMin, kCargoTempMax)),
    UP(W::Lower, "CargoAFTTempShape2", h.state().CargoAftTempSel = 5),
    UP(W::Lower, "CargoAFTTempShape3", h.state().CargoAftTempSel = 15),
    UP(W::Lower, "CargoAFTTempShape4", h.state().CargoAftTempSel = 26),
    UP(W::Lower, "PackFlowShape", turnKnob(h.state().PackFlowSel, b, kPackFlowLo, kPackFlowHi)),
    UP(W::Lower, "PackFlowShape1", h.state().PackFlowSel = kPackFlowLo),
    UP(W::Lower, "PackFlowShape2", h.state().PackFlowSel = kPackFlowNorm),
    UP(W::Lower, "PackFlowShape3", h.state().PackFlowSel = kPackFlowHi),
    DOWN(W::Lower, "XbleedROTSHAPE1", turnKnob(h.state().XbleedSel, b, kXbleedShut, kXbleedOpen)),
    UP(W::Lower, "XBLEEDrotShape2", h.state().XbleedSel = kXbleedShut),
    UP(W::Lower, "XbleedShape3", h.state().XbleedSel = kXbleedAuto),
    UP(W::Lower, "XbleedRotShape4", h.state().XbleedSel = kXbleedOpen),
    CLICK(W::Lower, "GndHPconnect", clickGndHpConnect(h.state())),
    UP(W::Lower, "LDGelevShape",
       if (b == B::Left) h.cycle().cabinPressure().turnLdgElevKnob(1);
       if (b == B::Right) h.cycle().cabinPressure().turnLdgElevKnob(-1)),
    UP(W::Lower, "LDGelevAutoShape", h.cycle().cabinPressure().selectLdgElevAuto()),

    // Upper overhead.
    CLICK(W::Upper, "fuelXfeedKorry", h.fuelXfeed().click()),
    CLICK(W::Upper, "CenterTankpump1Korry", toggle(h.state().CtrPump1Sw)),
    CLICK(W::Upper, "CenterTankPump2Korry", toggle(h.state().CtrPump2Sw)),
    CLICK(W::Upper, "LtkPump1Korry", toggle(h.state().LtkPump1Sw)),
    CLICK(W::Upper, "LtkPump2Korry", toggle(h.state().LtkPump2Sw)),
    CLICK(W::Upper, "RtkPump1Korry", toggle(h.state().RtkPump1Sw)),
    CLICK(W::Upper, "RtkPump2Korry", toggle(h.state().RtkPump2Sw)),
    CLICK(W::Upper, "ModeSelKorry", toggle(h.state().FuelModeAuto)),
    CLICK(W::Upper, "ENG1hydPumpKorry", toggle(h.state().Eng1PumpSw)),
    CLICK(W::Upper, "ENG2hydPumpKorry", toggle(h.state().Eng2PumpSw)),
    CLICK(W::Upper, "BlueHydPumpKorry", toggle(h.state().BluePumpSw)),
    CLICK(W::Upper, "PTUkorry", toggle(h.state().PtuSw)),
    CLICK(W::Upper, "YellowHydPumpKorry", toggle(h.state().YellowElecPumpSw)),
    UP(W::Upper, "ElecRATkorry", h.state().RatDeployed = true),
    UP(W::Upper, "ELECratGuardShape1", toggle(h.state().RatGuardClosed)),
    UP(W::Upper, "ELECratGuardShape2", toggle(h.state().RatGuardClosed)),
    UP(W::Upper, "ELECratGuardShape", h.state().RatGuardClosed = false),
    UP(W::Upper, "ELECratGuardShape3", h.state().RatGuardClosed = false),
    UP(W::Upper, "ELECbluePumGuardShape1", toggle(h.state().BluePumpGuardClosed)),
    UP(W::Upper, "ELECbluePumGuardShape", h.state().BluePumpGuardClosed = false),
    CLICK(W::Upper, "AUTObrkLOkorry", h.cycle().autobrake().pressButton(kAutoBrakeLo)),
    CLICK(W::Upper, "AUTObrkMEDkorry", h.cycle().autobrake().pressButton(kAutoBrakeMed)),
    CLICK(W::Upper, "AUTObrkMAXkorry", h.cycle().autobrake().pressButton(kAutoBrakeMax)),
    UP(W::Upper, "AskidShape", h.cycle().autobrake().toggleAntiSkid()),
    UP(W::Upper, "AskidONshape", h.cycle().autobrake().setAntiSkid(true)),
    UP(W::Upper, "AskidOFFshape", h.cycle().autobrake().setAntiSkid(false)),
    UP(W::Upper, "ENG1masterSWPic", h.cycle().engineStart().toggleMaster(1)),
    UP(W::Upper, "ENG2masterSWPic", h.cycle().engineStart().toggleMaster(2)),
    UP(W::Upper, "ENG1masterSWshapeOn", h.cycle().engineStart().setMaster(1, true)),
    UP(W::Upper, "ENG1masterSWshapeOff", h.cycle().engineStart().setMaster(1, false)),
    UP(W::Upper, "ENG2masterSWshapeOn", h.cycle().engineStart().setMaster(2, true)),
    UP(W::Upper, "ENG2masterSWshapeOff", h.cycle().engineStart().setMaster(2, false)),
    UP(W::Upper, "CrankShape", h.cycle().engineStart().selectCrank()),
    UP(W::Upper, "NormShape", h.cycle().engineStart().selectNorm()),
    UP(W::Upper, "IGNshape", h.cycle().engineStart().selectIgnStart()),
    UP(W::Upper, "StartModeShape",
       if (b == B::Left) h.cycle().engineStart().turnModeKnob(1);
       if (b == B::Right) h.cycle().engineStart().turnModeKnob(-1)),
};
#undef CLICK
#undef UP
#undef DOWN
// clang-format on

std::string degrees(std::int32_t sel)
{
    // The u escape takes exactly four hex digits, so the C after it stays a letter of its own.
    return std::to_string(sel) + "\u00B0C";
}

} // namespace

// The anti-ice timer is only built here; toggleWingAntiIce starts it. Its callback and the hook
// set below both capture this, so the object has to stay at one address for its whole life, in
// keeping with the deleted copy operations. State, link, cycle and valve are held by reference and
// must outlive it.
PanelHandlers::PanelHandlers(timing::Clock& clock, OverheadState& state, simlink::Link& link,
                             SystemsCycle& cycle, FuelXfeedValve& fuelXfeed)
    : state_(state), link_(link), cycle_(cycle), fuelXfeed_(fuelXfeed),
      wingAntiIceGndTimer_(
          clock, kWingAntiIceGroundMs, [this] { wingAntiIceGroundEvent(); }, "wingAntiIceGndTimer")
{
    // The hook has no use for the result, so a code without a control is dropped silently here.
    cycle_.setOnHardwareKey([this](int code) { hardwareKey(code); });
}

PanelHandlers::~PanelHandlers()
{
    // The hook captured this. Replacing it with an empty function keeps the cycle, which lives on,
    // from calling into a destroyed object.
    cycle_.setOnHardwareKey({});
}

bool PanelHandlers::hardwareKey(int code)
{
    // The qualifier is needed: inside the class, the member of the same name hides the free
    // function that looks up the code.
    const std::optional<HardwareKey> key = overhead::hardwareKey(code);
    if (!key) return false;
    // A key action that is neither Press nor Release counts as a Click.
    const MouseAction action = key->action == HardwareKey::Press     ? A::Press
                               : key->action == HardwareKey::Release ? A::Release
                                                                     : A::Click;
    // The result can still be false for a known code, namely when the table has no entry for this
    // control with this action. A code mapped to Click on a control that has only an UP entry
    // would do nothing.
    return mouse(key->window, key->control, action, key->rightButton ? B::Right : B::Left);
}

// Searches the whole table for rows that match window, action and control, and runs them in table
// order. The search is linear, which suits events arriving at the pace of a hand on the mouse.
bool PanelHandlers::mouse(PanelWindow window, std::string_view control, MouseAction action,
                          MouseButton button)
{
    bool ran = false;
    // There is no early exit, so if two rows share window, control and action, both run. A
    // duplicated toggle row would therefore cancel itself out: the flag flips twice and ends where
    // it began.
    for (const Handler& h : kHandlers)
        if (h.window == window && h.action == action && h.control == control) {
            h.run(*this, button);
            ran = true;
        }
    return ran;
}

// Ignores the action, unlike mouse: a control with only a release entry counts as handled,
// although mouse returns false for a press on it.
bool PanelHandlers::handles(PanelWindow window, std::string_view control)
{
    for (const Handler& h : kHandlers)
        if (h.window == window && h.control == control) return true;
    return false;
}

std::string PanelHandlers::hint(PanelWindow window, std::string_view control) const
{
    // The knobs with hints are all in the lower window, so a control of the same name in the upper
    // one gets an empty hint.
    if (window != W::Lower) return {};
    const OverheadState& s = state_;
    // The knob value is rounded to the nearest whole number, halves away from zero, so 1999.6
    // reads as 2000ft. While LdgElevAuto is set the knob value is not shown at all.
    if (control == "LDGelevShape")
        return s.LdgElevAuto ? "Auto" : std::to_string(std::lround(s.LdgElevKnob)) + "ft";
    // These hints give the selected temperature, not the one the zone or compartment has reached,
    // which runPacks keeps in separate fields.
    if (control == "CockPitTempShape1") return degrees(s.CockpitTempSel);
    if (control == "FWDTempShape1") return degrees(s.FwdCabinTempSel);
    if (control == "AFTTempShape1") return degrees(s.AftCabinTempSel);
    if (control == "CargoFWDTempShape1") return degrees(s.CargoFwdTempSel);
    if (control == "CargoAFTTempShape1") return degrees(s.CargoAftTempSel);
    return {};
}

// Flips the master switch and tells the simulator only about switching off.
void PanelHandlers::toggleApuMaster()
{
    toggle(state_.ApuMasterOn);
    // Tested after the toggle, so the shutdown control goes out on the change from on to off.
    // Switching on sends nothing here; the start value is sent by toggleApuStart.
    if (!state_.ApuMasterOn)
        simlink::writeNow(link_, kSimControlOffset, simControlWord(kApuShutDownControl, 0));
}

void PanelHandlers::toggleApuStart()
{
    // Without the master switch the press is ignored and the start flag keeps its value.
    if (!state_.ApuMasterOn) return;
    toggle(state_.ApuStartOn);
    // Only the press that sets the flag writes the start value; a second press clears the flag
    // without a write. The flag is also cleared by the picture rule for APUstartKorry, once the
    // master is on and ApuN has reached 95.
    if (state_.ApuStartOn) simlink::writeNow(link_, kApuStartOffset, kApuStartValue);
}

// Flips the wing anti-ice, sets the ground timer to match and passes the new value to the
// simulator. The flag has to be flipped first, because both the timer decision and the write read
// it.
void PanelHandlers::toggleWingAntiIce()
{
    toggle(state_.WingAntiIceOn);
    // OnGround is looked at only here, at the moment of the press. Switching on in the air, or
    // switching off anywhere, stops the timer.
    if (state_.WingAntiIceOn && state_.OnGround)
        wingAntiIceGndTimer_.start();
    else
        wingAntiIceGndTimer_.stop();
    // Written for both directions, so the simulator follows the push-button whether or not the
    // timer runs.
    simlink::writeNow(link_, kWingAntiIceOffset, std::uint8_t(state_.WingAntiIceOn ? 1 : 0));
}

void PanelHandlers::wingAntiIceGroundEvent()
{
    // Sets the flag to false instead of toggling it, so the repeated events of a timer that is
    // still running leave the anti-ice off and cannot switch it back on.
    state_.WingAntiIceOn = false;
    simlink::writeNow(link_, kWingAntiIceOffset, std::uint8_t(0));
}

void PanelHandlers::toggleEngineAntiIce(int engine)
{
    // Engine 1 selects the first flag and any other number the second. This must be a reference:
    // the toggle below changes the state itself, and the write then reads the new value through
    // it.
    bool& on = engine == 1 ? state_.Eng1AntiIceOn : state_.Eng2AntiIceOn;
    toggle(on);
    // The cast decides the type handed to writeNow, and it differs between these methods: 16 bits
    // here, 32 for the engine generators, 8 for the APU generator and the wing anti-ice. Keep each
    // one with its offset.
    simlink::writeNow(link_, engine == 1 ? kEng1AntiIceOffset : kEng2AntiIceOffset,
                      std::uint16_t(on ? 1 : 0));
}

void PanelHandlers::toggleGenerator(int engine)
{
    // Any number other than 1 means generator 2, as in toggleEngineAntiIce, and the same test
    // below picks the offset, so flag and offset have to be chosen alike.
    bool& on = engine == 1 ? state_.Gen1On : state_.Gen2On;
    toggle(on);
    simlink::writeNow(link_, engine == 1 ? kGen1Offset : kGen2Offset, std::int32_t(on ? 1 : 0));
}

void PanelHandlers::toggleApuGenerator()
{
    toggle(state_.ApuGenOn);
    // Sends the flag after the flip, as an explicit 1 or 0.
    simlink::writeNow(link_, kApuGenOffset, std::uint8_t(state_.ApuGenOn ? 1 : 0));
}

void PanelHandlers::toggleExtPwr()
{
    // A press without available external power forces the flag off instead of flipping it, so it
    // cannot be switched on ahead of time. Nothing is written to the simulator from here.
    if (state_.ExtPwrAvailable)
        toggle(state_.ExtPwrOn);
    else
        state_.ExtPwrOn = false;
}

} // namespace overhead
