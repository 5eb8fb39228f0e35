/*
 * Turns FCU and EFIS key presses into changes of the shared Fmgs state and, where a control has a
 * simulator or user-area offset, into writes over the link. A key enters through pressFcuKey,
 * which first marks the four window words as pending and then runs one handler. The handlers here
 * flip or set a flag, store the value and only then send it, so the state holds even when a write
 * fails. The pending mark stays until showWindows gets its exchange through, and takeHardwareWords
 * reads nothing meanwhile. Step codes from the hardware also arrive through pressFcuKey, so the
 * step handlers run in the middle of a cycle pass too.
 */
#include "server/cycle/fcu_panel.h"

#include "common/pfd/pfd_attitude.h"
#include "common/pfd/pfd_radio_objects.h"
#include "common/text/frequency_text.h"
#include "platform/simlink/exchange.h"
#include "platform/text/numbers.h"
#include "server/cycle/attitude_hold.h"
#include "server/model/autopilot_offsets.h"
#include "server/model/fcu_offsets.h"
#include "server/model/flight_offsets.h"
#include "server/model/scene_roots.h"
#include "server/model/start_values.h"

#include <algorithm>

namespace cycle {

using model::ApMasterOffset;
using model::AthrArmOffset;
using simlink::readNow;
using simlink::writeNow;

namespace {

// 1013.2 hPa x 16, rounded.
constexpr std::uint16_t StdAltimeterWord = 16211;
// Scene lookup key: a spelling that matches no node makes setVisible do nothing, with no error to
// show for it.
constexpr const char* FlightPathDirectorName = "FPAdiretcorline";

// A scene without the named node is accepted and left as it is.
void setVisible(scene::Scene& scene, const char* name, bool visible)
{
    if (scene::Node* node = scene.find(name)) node->visible = visible;
}

} // namespace

// The two PFD texts are looked up once, here, so the scene must already hold them when the panel
// is built. A text not found stays null, and drawBearingPointer tests for that before reading it.
// The timers call back through this, which is one reason the panel must not be copied or moved.
FcuPanel::FcuPanel(model::Fmgs& fmgs, simlink::Link& link, timing::Clock& clock)
    : fmgs_(fmgs), link_(link),
      speedTimer_(
          clock, PreselectionMs, [this] { speedTimeout(); }, "FCUspdTimer"),
      headingTimer_(
          clock, PreselectionMs, [this] { headingTimeout(); }, "FCUhdgTimer"),
      vsTimer_(
          clock, PreselectionMs, [this] { vsTimeout(); }, "FCUvsTimer"),
      ilsFrequency_(fmgs.scene.find<scene::Text>(pfd::IlsFrequencyTextName)),
      ilsDme_(fmgs.scene.find<scene::Text>(pfd::IlsDmeTextName))
{
    nd::bindBearingPointers(model::sceneRoot(fmgs.scene, model::NdRootName),
                            model::sceneRoot(fmgs.scene, model::NdArcRootName), pointers_);
    State& c = fmgs_.cycle;
    // The start values go in first, so that the flags below and the knob pull have the last word
    // over them.
    model::setFcuWindowStartValues(c);
    c.HdgSelected = false;
    c.HdgManaged = false;
    c.SpdSelected = false;
    pullHeadingKnob();
    // Cleared after the knob pull, so the panel starts without a lateral mode whatever the pull
    // has set.
    c.FmaLateralActive.clear();
    c.FmaLateralArmed.clear();
}

void FcuPanel::pressFcuKey(FcuKey key)
{
    // A key may change a window, and its word's write may fail (a held
    // lock): until the FCU block's write goes through, the space still holds
    // the word of before, which must not take the window back.
    fmgs_.cycle.FcuWordsPending = true;
    using K = FcuKey;
    // There is no default: a key without a case changes nothing, yet the window words stay pending
    // until the next successful write.
    switch (key) {
    case K::IASplus:
        return stepSpeed(+1);
    case K::IASminus:
        return stepSpeed(-1);
    case K::SPDMANAGED:
        return pushSpeedKnob();
    case K::SPDSEL:
        return pullSpeedKnob();
    case K::HDGplus:
        return stepHeading(+1);
    case K::HDGminus:
        return stepHeading(-1);
    case K::HDGMANAGED:
        return pushHeadingKnob();
    case K::HDGSEL:
        return pullHeadingKnob();
    case K::ALTplus:
        return stepAltitude(+1);
    case K::ALTminus:
        return stepAltitude(-1);
    case K::ALTMANAGED:
        return pushAltitudeKnob();
    case K::ALTSEL:
        return pullAltitudeKnob();
    case K::ALTcent:
        return checkAltStep(false);
    case K::ALTmill:
        return checkAltStep(true);
    case K::VSplus:
        return stepVs(+1);
    case K::VSminus:
        return stepVs(-1);
    case K::VSpush:
        return pushVsKnob();
    case K::VSpull:
        return pullVsKnob();
    case K::HDGTK:
        return toggleHdgTrk();
    case K::SPDMACH:
        return toggleSpeedMach();
    case K::AP1:
        return clickAp1();
    case K::ATHR:
        return clickAthr();
    case K::APPR:
        return clickAppr();
    case K::LOC:
        return clickLoc();
    case K::ILSmode:
        return checkNdMode(1);
    case K::VORmode:
        return checkNdMode(2);
    case K::NAVmode:
        return checkNdMode(3);
    case K::ARCmode:
        return checkNdMode(4);
    case K::PLANmode:
        return checkNdMode(5);
    case K::NDmodePlus:
    case K::NDmodeMinus: {
        const std::int32_t mode = checkedNdMode();
        // With no mode button checked there is nothing to step from. The ends do not wrap: plus at
        // 5 gives 6, which the test below drops.
        if (mode == 0) return;
        const std::int32_t next = mode + (key == K::NDmodePlus ? 1 : -1);
        if (next >= 1 && next <= 5) checkNdMode(next);
        return;
    }
    case K::NDscale10:
        return checkNdRange(10);
    case K::NDscale20:
        return checkNdRange(20);
    case K::NDscale40:
        return checkNdRange(40);
    case K::NDscale80:
        return checkNdRange(80);
    case K::NDscale160:
        return checkNdRange(160);
    case K::NDscale320:
        return checkNdRange(320);
    case K::NDscalePlus:
    case K::NDscaleMinus: {
        // Steps by index, not by distance: 40 NM is index 2, so plus gives index 3, 80 NM. At 320
        // NM, index 5, plus gives 6, the array's size, and is dropped.
        const int index = checkedNdRangeIndex();
        if (index < 0) return;
        const int next = index + (key == K::NDscalePlus ? 1 : -1);
        if (next >= 0 && next < static_cast<int>(NdRanges.size()))
            checkNdRange(NdRanges[static_cast<std::size_t>(next)]);
        return;
    }
    case K::QNHqnh:
        return clickQnh();
    case K::QNHstd:
        return clickStd();
    case K::CSTR:
        return clickFilter(0);
    case K::WPT:
        return clickFilter(1);
    case K::NDB:
        return clickFilter(2);
    case K::VOR:
        return clickFilter(3);
    case K::ARPT:
        return clickFilter(4);
    case K::FD:
        return clickFd();
    case K::ILS:
        return clickLs();
    case K::Sel1ADF:
        return setSelectorPosition(1, 0);
    case K::Sel1OFF:
        return setSelectorPosition(1, 1);
    case K::Sel1VOR:
        return setSelectorPosition(1, 2);
    case K::Sel2ADF:
        return setSelectorPosition(2, 0);
    case K::Sel2OFF:
        return setSelectorPosition(2, 1);
    case K::Sel2VOR:
        return setSelectorPosition(2, 2);
    case K::inhg:
        // Changes only the unit of the baro text; AltimeterSetting and SavedQnh stay in hPa.
        fmgs_.core.CaptBaroInHg = true;
        return;
    case K::mb:
        fmgs_.core.CaptBaroInHg = false;
        return;
    }
}

// --- Autoflight and EFIS push-buttons ------------------------------------

void FcuPanel::clickAp1()
{
    State& c = fmgs_.cycle;
    c.Ap1Engaged = !c.Ap1Engaged;
    // Runs for both directions of the toggle, after the flag has flipped.
    holdPresentAttitude(fmgs_.core);
    // The simulator's own autopilot stays off whatever the new state: the
    // input/output pass flies the modes itself.
    std::uint8_t zero4[4]{};
    std::uint8_t zero2[2]{};
    // The three writes are queued and share the one exchange that process() runs. Its result is
    // not looked at, so Ap1Engaged keeps its new value either way.
    link_.write(ApMasterOffset, 4, zero4);
    link_.write(model::ApHeadingHoldOffset, 2, zero2);
    link_.write(model::ApAltitudeHoldOffset, 4, zero4);
    link_.process();
}

void FcuPanel::clickAthr()
{
    core::State& s = fmgs_.core;
    if (s.AthrArmed) {
        s.AthrArmed = false;
        // Disarming also ends the active state, while arming leaves AthrActive alone.
        s.AthrActive = false;
    } else {
        s.AthrArmed = true;
    }
    writeNow<std::int32_t>(link_, AthrArmOffset, s.AthrArmed ? 1 : 0);
}

void FcuPanel::clickLoc()
{
    State& c = fmgs_.cycle;
    c.LocArmed = !c.LocArmed;
    // Tested after the toggle, so a click under the inhibit ends disarmed whatever the flag was
    // before.
    if (fmgs_.core.LocApprArmInhibit) c.LocArmed = false;
}

void FcuPanel::clickAppr()
{
    State& c = fmgs_.cycle;
    c.ApprArmed = !c.ApprArmed;
    // LOC follows APPR both ways: switching APPR off also drops a LOC that was armed by its own
    // button.
    c.LocArmed = c.ApprArmed;
    if (fmgs_.core.LocApprArmInhibit) {
        c.ApprArmed = false;
        c.LocArmed = false;
    }
}

void FcuPanel::clickFd()
{
    fmgs_.cycle.FdOn = !fmgs_.cycle.FdOn;
}

void FcuPanel::clickLs()
{
    fmgs_.cycle.LsOn = !fmgs_.cycle.LsOn;
}

void FcuPanel::clickStd()
{
    State& c = fmgs_.cycle;
    // A second STD keeps the QNH saved by the first (the setting now reads
    // the standard one).
    if (!c.BaroStd) c.SavedQnh = fmgs_.core.AltimeterSetting;
    // Must follow the save above, which tests the old flag; set earlier, it would keep the QNH
    // from ever being saved.
    c.BaroStd = true;
    writeNow<std::uint16_t>(link_, model::AltimeterSettingOffset, StdAltimeterWord);
}

void FcuPanel::clickQnh()
{
    State& c = fmgs_.cycle;
    // Without an STD before, the QNH to give back is the present setting.
    if (!c.BaroStd) c.SavedQnh = fmgs_.core.AltimeterSetting;
    c.BaroStd = false;
    // Stored at once, so the baro text shows the restored QNH without waiting for the simulator to
    // report it.
    fmgs_.core.AltimeterSetting = c.SavedQnh;
    // The word is hPa x 16: 1013.25 gives 16212. The clamp keeps a setting outside the 16-bit
    // range from wrapping round to a wrong pressure.
    writeNow<std::uint16_t>(link_, model::AltimeterSettingOffset,
                            static_cast<std::uint16_t>(std::clamp<std::int64_t>(
                                text::roundHalfEven(c.SavedQnh * 16), 0, 0xFFFF)));
}

void FcuPanel::clickFilter(int filter)
{
    State& c = fmgs_.cycle;
    c.EfisFilter = filter;
    // One bit for the filter, plus 32 for terrain: VOR (3) with terrain on gives 8 + 32 = 40. The
    // filter must be 0 to 4, since 5 would land on the terrain bit. A repeated click selects the
    // same filter again and does not switch it off.
    const unsigned bits = (1u << filter) | (c.TerrainOnNd ? 32u : 0u);
    writeNow<std::uint8_t>(link_, model::EfisFilterOffset, static_cast<std::uint8_t>(bits));
}

// --- ND mode and range, altitude step ------------------------------------

std::int32_t FcuPanel::checkedNdMode() const
{
    const std::int32_t mode = fmgs_.cycle.NdMode;
    return mode >= 1 && mode <= 5 ? mode : 0;
}

int FcuPanel::checkedNdRangeIndex() const
{
    const auto at = std::find(NdRanges.begin(), NdRanges.end(), fmgs_.cycle.NdRange);
    return at == NdRanges.end() ? -1 : static_cast<int>(at - NdRanges.begin());
}

void FcuPanel::checkNdMode(std::int32_t mode)
{
    // A stored mode outside 1 to 5 counts as 0 here, so the first valid button always gets
    // through.
    if (mode < 1 || mode > 5 || mode == checkedNdMode()) return;
    fmgs_.cycle.NdMode = mode;
    // The byte counts from 0 while NdMode counts from 1: ARC, 4, goes out as 3.
    writeNow<std::uint8_t>(link_, model::NdModeOffset, static_cast<std::uint8_t>(mode - 1));
    model::Hooks::call(fmgs_.hooks.startTerrainWorker);
}

void FcuPanel::checkNdRange(std::int32_t range)
{
    const auto at = std::find(NdRanges.begin(), NdRanges.end(), range);
    if (at == NdRanges.end() || range == fmgs_.cycle.NdRange) return;
    fmgs_.cycle.NdRange = range;
    // The byte carries the index in NdRanges, not the distance: 80 NM goes out as 3. Reordering
    // the array would therefore change what is written.
    writeNow<std::uint8_t>(link_, model::NdRangeOffset,
                           static_cast<std::uint8_t>(at - NdRanges.begin()));
    model::Hooks::call(fmgs_.hooks.startTerrainWorker);
}

void FcuPanel::checkAltStep(bool thousand)
{
    // Kept in the panel alone; nothing is written to the link.
    altStepThousand_ = thousand;
}

// --- VOR/ADF selectors ---------------------------------------------------

namespace {

// Returns a reference, so the caller changes the state itself. Every number but 1 means selector
// 2, which is why setSelectorPosition rejects other numbers first.
NavSelectorFlags& selectorFlags(State& c, int selector)
{
    return selector == 1 ? c.NavSelector1 : c.NavSelector2;
}

} // namespace

// Collects one receiver set's values for the ND pointer: selector 1 takes the first VOR, ADF and
// DME, selector 2 the second.
void FcuPanel::drawBearingPointer(int selector, int position)
{
    const core::State& s = fmgs_.core;
    const bool first = selector == 1;
    nd::BearingPointerInput in;
    in.selector = selector;
    in.position = position;
    in.NdMode = fmgs_.cycle.NdMode;
    in.Heading = s.Heading;
    in.VorBearing = first ? s.Vor1Bearing : s.Vor2Bearing;
    in.AdfRelativeBearing = first ? s.Adf1Bearing : s.Adf2Bearing;
    in.VorIdent = first ? s.Nav1Ident : s.Nav2Ident;
    in.DmeAvailable = first ? s.Dme1Available : s.Dme2Available;
    in.AdfIdent = first ? s.Adf1Ident : s.Adf2Ident;
    in.AdfFrequencyKhz = first ? s.Adf1Frequency : s.Adf2Frequency;
    if (first) {
        // If the PFD text was not found, the input keeps its default.
        if (ilsFrequency_) in.VorFrequencyText = ilsFrequency_->text;
        if (ilsDme_) in.DmeText = ilsDme_->text;
        nd::drawBearingPointer(pointers_, in);
        return;
    }
    // Selector 2 has no PFD texts of its own: whole MHz or NM, ".", and
    // the hundredths or tenths.
    const std::string frequency = text::frequencyText(s.Nav2Frequency);
    const std::string dme = text::formatTruncated(s.Dme2Distance, 1, '.');
    in.VorFrequencyText = frequency;
    in.DmeText = dme;
    nd::drawBearingPointer(pointers_, in);
}

int FcuPanel::selectorPosition(int selector) const
{
    return checkedPosition(selector == 1 ? fmgs_.cycle.NavSelector1 : fmgs_.cycle.NavSelector2);
}

void FcuPanel::setSelectorPosition(int selector, int position)
{
    if (selector != 1 && selector != 2) return;
    position = std::min(std::max(position, 0), 2);
    // An unchanged position ends here, without a redraw or a write; the ND block's regular refresh
    // calls selectorChanged directly instead.
    if (position == selectorPosition(selector)) return;
    NavSelectorFlags& flags = selectorFlags(fmgs_.cycle, selector);
    // Clearing all flags first leaves exactly one set.
    flags = {};
    flags[static_cast<std::size_t>(position)] = true;
    // Comes last because selectorChanged reads the position back from the flags.
    selectorChanged(selector);
}

void FcuPanel::selectorChanged(int selector)
{
    const int position = selectorPosition(selector);
    // Drawn before the link is used, so the pointer follows the selector even when the read below
    // fails.
    drawBearingPointer(selector, position);
    std::uint8_t byte = 0;
    // The byte's other bits belong to the other selector and the TCAS page:
    // without a good read it is left alone.
    if (!readNow(link_, model::NavSelectorOffset, byte)) return;
    // Each selector owns two neighbouring bits: 1 and 2 for selector 1, 4 and 8 for selector 2.
    const unsigned low = selector == 1 ? 1u : 4u;
    const unsigned high = low << 1;
    switch (static_cast<NavSelectorPosition>(position)) {
    case NavSelectorPosition::Vor:
        byte = static_cast<std::uint8_t>(byte | low | high);
        break;
    case NavSelectorPosition::Off:
        // OFF clears only the high bit and keeps the low one, so the low bit has meaning only
        // while the high one is set. For selector 2, VOR sets 4 and 8; OFF after that leaves 4,
        // while OFF after ADF leaves neither.
        byte = static_cast<std::uint8_t>(byte & ~high);
        break;
    case NavSelectorPosition::Adf:
        byte = static_cast<std::uint8_t>((byte & ~low) | high);
        break;
    }
    writeNow<std::uint8_t>(link_, model::NavSelectorOffset, byte);
}

// --- HDG-V/S / TRK-FPA and SPD/MACH --------------------------------------

void FcuPanel::toggleHdgTrk()
{
    State& c = fmgs_.cycle;
    c.HdgVsMode = !c.HdgVsMode;
    const bool trackFpa = !c.HdgVsMode;
    setVisible(fmgs_.scene, pfd::FlightPathVectorName, trackFpa);
    // The director line needs FdOn as well as TRK-FPA; going back to HDG-V/S hides both symbols in
    // any case.
    setVisible(fmgs_.scene, FlightPathDirectorName, trackFpa && c.FdOn);
}

void FcuPanel::toggleSpeedMach()
{
    // Nothing is converted here. The flag decides which window is shown and how the speed word is
    // read: 78 is Mach 0.78 with it set and 78 kt without.
    fmgs_.cycle.MachMode = !fmgs_.cycle.MachMode;
}

} // namespace cycle
