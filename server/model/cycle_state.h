#pragma once
// State of the main cycle: flight phase, modes, FCU targets, display flags.
// Members come with the features that need them.

#include "common/nd/traffic.h"
#include "platform/scene/objects.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace cycle {

// A VOR/ADF selector of the FCU window: exactly one entry is true once the
// window exists (all false before).
enum class NavSelectorPosition { Adf = 0, Off = 1, Vor = 2 };
using NavSelectorFlags = std::array<bool, 3>; // indexed by NavSelectorPosition

// The position whose entry is true; OFF while none is.
inline int checkedPosition(const NavSelectorFlags& flags)
{
    for (int p = 0; p < 3; ++p)
        if (flags[static_cast<std::size_t>(p)]) return p;
    return static_cast<int>(NavSelectorPosition::Off);
}

struct State
{
    // "PREFLIGHT", "TAKEOFF", "CLIMB", "CRZ2", "CRZ", "DES", "APPR", "TOYMODE";
    // empty at start.
    std::string FlightPhase;
    // ft: the highest radio altitude seen; a new origin/destination resets it.
    long double GpwsMaxRadioAltitude = 0;

    // --- Values the program starts from (the rest start at zero) ---------
    // The system display page, chosen by the flight phase while SdPageAuto.
    bool SdPageAuto = true;
    std::string SdPage = "DOOR";
    // Aural ground-proximity alert being called, 0 = none.
    std::int32_t GpwsAlertState = 0;
    // Where the aircraft is in the hold it flies.
    std::int32_t HoldState = 0;

    // FCU window. Speed and altitude start managed, heading selected; the
    // window's own creation then picks HDG-V/S, ND mode NAV and 10 NM.
    bool MachMode = false; // the speed window shows Mach
    bool SpdSelected = false;
    bool HdgSelected = true;
    bool AltSelected = false;
    bool HdgVsMode = false; // true: HDG-V/S, false: TRK-FPA
    bool BaroStd = false;
    bool LsOn = false;
    bool FdOn = false; // FCU FD push-button on (captain's flight director)
    // Heading knob pushed: managed lateral guidance.
    bool HdgManaged = false;
    // hPa: the setting the QNH button gives back after STD.
    long double SavedQnh = 0;
    long double FcuSpeedWindow = 0;   // kt
    long double FcuMachWindow = 0;    // Mach
    long double FcuHdgWindow = 0;     // degrees, HDG-V/S
    long double FcuTrkWindow = 0;     // degrees, TRK-FPA
    std::int32_t FcuAltWindow = 5000; // ft
    std::int32_t FcuVsWindow = 0;     // ft/min
    std::int32_t FcuVsTarget = 0;     // ft/min
    // The windows changed (the start's selection, an FCU key or knob, a
    // loaded situation) and their words have not gone out yet: the words in
    // the space are older than the windows and are not taken.
    bool FcuWordsPending = false;
    // What the FCU window shows, redrawn by every pass: baro, speed (or Mach),
    // heading (or track), altitude and V/S texts ("---" and "-----" for
    // dashes), and the managed dots of speed, heading and altitude.
    std::string FcuBaroText;
    std::string FcuSpeedText;
    std::string FcuHeadingText;
    std::string FcuAltitudeText;
    std::string FcuVsText;
    bool SpdManagedDot = true;
    bool HdgManagedDot = false;
    bool AltManagedDot = true;
    // ND mode 1 ILS, 2 VOR, 3 NAV, 4 ARC, 5 PLAN; range 10 .. 320 NM.
    std::int32_t NdMode = 2;
    std::int32_t NdRange = 0;
    // EFIS filter 0 CSTR, 1 WPT, 2 NDB, 3 VOR, 4 ARPT, and terrain on the ND.
    std::int32_t EfisFilter = 1;
    bool TerrainOnNd = false;
    // TCAS choices of the panel: 0 transponder in mode C, 1 ALL, 2 TA,
    // 3 TA/RA, 4 THREAT, 5 STBY, 6 BELOW, 7 ABOVE.
    std::array<bool, 8> NdOptionFlags{};
    NavSelectorFlags NavSelector1{};
    NavSelectorFlags NavSelector2{};
    // The four mode strings of the annunciator, empty = no mode ("NAV",
    // "HDG", "CLB", "V/S", ...).
    std::string FmaLateralActive;
    std::string FmaLateralArmed;
    std::string FmaVerticalActive;
    std::string FmaVerticalArmed;

    // Vertical guidance: profile altitude minus altitude (ft, positive below
    // the profile; kept outside descent), and the constraint altitude that
    // limits the autopilot altitude this pass (ft, 0 = none).
    long double VerticalDeviation = 0;
    std::int32_t AltConstraintTarget = 0;

    // Aircraft position (degrees, north and east positive), converted from
    // the simulator's raw values once per pass.
    long double AircraftLat = 0;
    long double AircraftLon = 0;

    // Targets (kt, ft). ApSpeedTarget is a simulator value (core::State).
    long double SpeedTarget = 0;
    long double MachTarget = 0;    // Mach
    long double HeadingTarget = 0; // degrees magnetic, HDG-V/S
    long double TrackTarget = 0;   // degrees magnetic, TRK-FPA
    long double ManagedSpeed = 0;
    std::int32_t FcuAltTarget = 0;
    bool LocArmed = false; // FCU LOC push-button on

    // Guidance. The radial of the direct-to leg can be intercepted.
    bool RadialInterceptable = false;
    // Sequencing would have passed the last element: no NAV heading is written.
    bool PlanEndReached = false;
    // A descent just started on the idle path, and the passes counted since.
    bool DescentPathPending = false;
    std::int32_t DescentPathCounter = 0;

    // The simulator's traffic table, one slot per entry, refreshed every 2 s.
    // A slot whose entry empties keeps its values; only TrafficUsed clears.
    nd::TrafficSlots<bool> TrafficUsed{};
    nd::TrafficSlots<long double> TrafficLat{}; // degrees
    nd::TrafficSlots<long double> TrafficLon{};
    nd::TrafficSlots<long double> TrafficAlt{};     // ft
    nd::TrafficSlots<long double> TrafficHeading{}; // degrees
    nd::TrafficSlots<long double> TrafficGs{};      // kt
    nd::TrafficSlots<long double> TrafficVs{};      // ft/min

    // Speed limits of the speed tape (kt), from the speed-limit block.
    long double VsReference = 0;
    long double SpeedLowerLimit = 0;
    long double SpeedUpperLimit = 0;
    // Heading minus track (degrees), from the PFD block.
    long double DriftAngle = 0;
    // PLAN mode: the elements of the active and secondary plans at the ND's
    // centre, from the ND block.
    std::int32_t PlanPointIndex = 0;
    std::int32_t SecPlanPointIndex = 0;

    // PFD block. Height of the first speed graduation (scene units): the
    // speed tape's place, to which a mark for speed S adds (S - 38) x 0.035.
    float SpeedScaleBase = 0;
    // Flight-director commands (degrees) after their rate limit.
    long double FdPitchFiltered = 0;
    long double FdBankFiltered = 0;
    // Altitude = 100 x AltitudeHundreds + AltitudeRemainder (ft).
    std::int32_t AltitudeHundreds = 0;
    std::int32_t AltitudeRemainder = 0;
    // Phase of the baro reference blink, counted by its 500 ms timer.
    std::int32_t QnhBlinkCounter = 0;

    // --- Call-outs and ground-proximity modes, chosen by every pass ------
    // 2500 .. 10 ft, -100 hundred above, -200 minimum, 0 none; frozen while
    // a call-out cycle runs.
    std::int32_t CalloutValue = 0;
    // "retard" is due with the next "20" (or "10" at 15 ft) announced.
    bool RetardPending = false;
    // GpwsAlertState 1: 0 sink rate, 1 pull up; 4: 0 gear, 1 flaps,
    // 2 terrain.
    std::int32_t GpwsAlertVariant = 0;
    // The radio altitude (ft) and tick (ms) of the last mode evaluation.
    long double PrevRadioAltitude = 0;
    std::uint32_t PrevSampleTick = 0;

    // --- Aural alert scheduler -------------------------------------------
    // A GPWS, terrain or TCAS cycle / a call-out cycle runs.
    bool AlertCycleActive = false;
    bool CalloutCycleActive = false;
    // Step inside the several-sample alerts.
    std::int32_t AlertStep = 0;
    // The call-out last announced, and when (tick count, ms).
    std::int32_t LastCallout = 0;
    std::uint32_t LastCalloutTick = 0;
    // Set 11 s after the first call-out: an unchanged call-out may be
    // announced again.
    bool CalloutRepeatEnabled = false;
    std::int32_t RetardCount = 0;
    // A traffic or resolution advisory was announced; clear of conflict is due.
    bool TcasAuralLatch = false;

    // --- Scene objects built at start, moved and relabelled every pass ---
    // Pointers into the context's scene; the objects live as long as it.
    // MCDU amber entry boxes, in the order of the frame's box flags.
    std::vector<scene::Lines*> McduBoxes;
    // PFD pools, each in creation order (see pfd_pools.h for the layout).
    std::vector<scene::Text*> AltitudeDrumLabels;
    std::vector<scene::Lines*> AltitudeScaleTicks;
    std::vector<scene::Text*> AltitudeScaleLabels;
    std::vector<scene::Text*> SpeedScaleLabels;
    std::vector<scene::Lines*> SpeedScaleTicks;
    std::vector<scene::Lines*> HeadingScaleTicks;
    std::vector<scene::Text*> HeadingScaleLabels;
    std::vector<scene::Lines*> HorizonHeadingTicks;
    std::vector<scene::Node*> PitchLadder; // lines and texts

    // --- Read and set by the input/output pass ---------------------------
    // FCU push-buttons: autopilot 1 engaged, approach armed.
    bool Ap1Engaged = false;
    bool ApprArmed = false;
    // Descent path kinds; both cleared while on the ground.
    bool IdlePath = false;
    bool GeomPath = false;
    // ECAM flight phase number, 1 and up.
    std::int32_t EcamPhase = 1;
    // Below this IAS (kt) an armed autothrust goes to alpha floor.
    long double AlphaFloorSpeed = 0;
    // The speed-tape marker at DesignSpeedA is hidden; the input/output pass
    // clears it on every pass.
    bool DesignSpeedAMarkerOff = false;

    // --- E/WD memos, ground spoilers, flight-warning phase ----------------
    // The memo items the frame sends, in index order.
    std::array<bool, 12> EwdMemoFlags{};
    // Set by the take-off memo timer, cleared on every pass whose conditions
    // do not hold.
    bool TakeoffMemoDue = false;
    // Ground spoilers armed by the panel; extended by the cycle (or the panel).
    bool GroundSpoilersArmed = false;
    bool GroundSpoilersExtended = false;
    // The take-off configuration test of the panel passed.
    bool ToConfigNormal = false;
    // 60 s spent in flight-warning phase 6 (EcamPhase).
    bool Phase6Elapsed = false;
};

} // namespace cycle
