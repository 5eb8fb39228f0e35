#pragma once
// The FCU and EFIS control panel of the server, without widgets: every
// control's handler, the simulator and user-area writes each makes, and the
// three 10 s preselection timers of the speed, heading and V/S windows.
//
// Knobs: a "+"/"-" step while the value is not selected shows a preselection
// for 10 s, then the window falls back to the target; while selected a step
// changes the target at once. Pushing a knob (managed) is refused in
// "TOYMODE". Every write goes out in its own exchange at once; a failed one
// is not reported.
//
// The window, the client key records and outside FCU hardware all come in
// through pressFcuKey; the window's own controls that have no key (AP2, the
// knobs' direct calls) are public members too.

#include "common/nd/nd_block.h"
#include "platform/simlink/link.h"
#include "platform/timing/timer.h"
#include "server/model/fcu_key.h"
#include "server/model/fmgs.h"

#include <array>
#include <cstdint>
#include <vector>

namespace cycle {

// The push-button lamps of the FCU window, lit while their flag is true; the
// main cycle sets them on every pass.
struct FcuLamps
{
    bool fd = false, ils = false, athr = false, loc = false, appr = false, ap1 = false;
    bool operator==(const FcuLamps&) const = default;
};

class FcuPanel
{
public:
    static constexpr int PreselectionMs = 10000;
    // ND ranges in the order of the range selector (NM).
    static constexpr std::array<std::int32_t, 6> NdRanges{10, 20, 40, 80, 160, 320};

    // Makes the window's start state: HDG-V/S, both VOR/ADF selectors OFF, ND
    // range 10 NM, mode NAV, the heading knob pulled, no lateral mode.
    FcuPanel(model::Fmgs& fmgs, simlink::Link& link, timing::Clock& clock);
    FcuPanel(const FcuPanel&) = delete;
    FcuPanel& operator=(const FcuPanel&) = delete;

    // The one entry for a key: a click, a radio check or a selector position.
    void pressFcuKey(FcuKey key);

    // Autoflight and EFIS push-buttons.
    void clickAp1();
    void clickAp2() { clickAp1(); } // the same autopilot
    void clickAthr();
    void clickLoc();
    void clickAppr();
    void clickFd();
    void clickLs();
    void clickStd();
    void clickQnh();
    // 0 CSTR, 1 WPT, 2 NDB, 3 VOR, 4 ARPT.
    void clickFilter(int filter);

    // Radio groups: checking the checked button does nothing.
    void checkNdMode(std::int32_t mode);   // 1 ILS .. 5 PLAN
    void checkNdRange(std::int32_t range); // one of NdRanges
    void checkAltStep(bool thousand);      // "100" / "1000"
    // The mode button checked: NdMode while it is 1 .. 5, else 0 (none).
    std::int32_t checkedNdMode() const;
    // Index in NdRanges of the range checked, -1 for none.
    int checkedNdRangeIndex() const;
    bool altStepThousand() const { return altStepThousand_; }

    // VOR/ADF selectors 1 and 2, positions 0 ADF, 1 OFF, 2 VOR: a new
    // position runs the change handler.
    void setSelectorPosition(int selector, int position);
    int selectorPosition(int selector) const;
    // The change handler itself, also run by the ND block on every pass:
    // the selector byte of the user area, and the ND's bearing pointer with
    // its labels.
    void selectorChanged(int selector);

    // Speed.
    void pushSpeedKnob();
    void pullSpeedKnob();
    void stepSpeed(int direction); // +1 / -1
    void toggleSpeedMach();
    // Heading or track.
    void pushHeadingKnob();
    void pullHeadingKnob();
    void stepHeading(int direction);
    void toggleHdgTrk();
    // Altitude.
    void pushAltitudeKnob();
    void pullAltitudeKnob();
    void stepAltitude(int direction);
    // Vertical speed.
    void stepVs(int direction);
    void pullVsKnob();
    void pushVsKnob(); // level off

    FcuLamps& lamps() { return lamps_; }
    const FcuLamps& lamps() const { return lamps_; }

    timing::Timer& speedTimer() { return speedTimer_; }
    timing::Timer& headingTimer() { return headingTimer_; }
    timing::Timer& vsTimer() { return vsTimer_; }
    const timing::Timer& speedTimer() const { return speedTimer_; }
    const timing::Timer& headingTimer() const { return headingTimer_; }
    const timing::Timer& vsTimer() const { return vsTimer_; }

    // The main cycle's FCU block: takes the four window words from outside
    // hardware (values, or step codes that press the knobs), redraws the
    // window texts and dots, and writes the shown values back.
    void UpdateFcuPanel();
    // Its second half: the texts and dots, and the four words written with
    // what the windows show. Run after the windows are set from outside the
    // panel (a loaded situation), so the next pass reads them back as set.
    void showWindows();

private:
    void speedTimeout();
    void headingTimeout();
    void vsTimeout();
    // The altitude knob's phase and level changes, push and pull alike.
    void cruiseLevelChange();
    void takeHardwareWords();
    void drawBearingPointer(int selector, int position);

    model::Fmgs& fmgs_;
    simlink::Link& link_;
    timing::Timer speedTimer_;
    timing::Timer headingTimer_;
    timing::Timer vsTimer_;
    bool altStepThousand_ = true;
    FcuLamps lamps_;
    nd::BearingPointerObjects pointers_[2];
    // The PFD's ILS frequency and DME texts, which selector 1 shows.
    const scene::Text* ilsFrequency_;
    const scene::Text* ilsDme_;
};

// Plan distance (NM) from element `active` to element `last`: the sum of the
// great-circle legs i - 1 -> i for i = active + 1 .. last; 0 when active + 1 >
// last. Indices outside the plan add nothing.
long double RemainingFplnDistance(const std::vector<plan::TFPLN>& plan, std::int32_t active,
                                  std::int32_t last);

} // namespace cycle
