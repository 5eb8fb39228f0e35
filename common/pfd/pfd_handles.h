#pragma once
// The objects of the PFD picture that the redraw steps move, rename, colour,
// show or hide, bound once after the picture is built, so a step never looks
// a name up. Grouped by instrument; the pools are pfd_pools.h.

#include "common/pfd/pfd_objects.h"
#include "platform/scene/objects.h"

#include <array>

namespace pfd {

struct PfdHandles
{
    // Attitude, flight director and flags.
    scene::Node* attitude = nullptr;           // `DummyPFD`, turned by the bank
    scene::Plane* sky = nullptr;               // `cielPFD`, moved by the pitch
    scene::Node* flightPathVector = nullptr;   // `FPVcercle`
    scene::Node* flightPathDirector = nullptr; // `FPAdiretcorline`
    scene::Node* rollPointer = nullptr;        // `GLDummyCubeflecheRoll`
    scene::Node* slipIndex = nullptr;          // `sideslip`
    scene::Lines* fdVertical = nullptr;        // `FDvertical`
    scene::Lines* fdHorizontal = nullptr;      // `FDhoriz`
    scene::Lines* yawBar = nullptr;            // `YawBar`
    scene::Node* groundControl = nullptr;      // `dummygndcontrol`
    scene::Node* groundControlCross = nullptr; // `croixgndctl`
    scene::Node* irsFlags = nullptr;           // `DummyIRSpfd`

    // Speed scale.
    scene::Plane* speedTape = nullptr;            // `speedtape`
    scene::Lines* speedTrend = nullptr;           // `speedtrend`
    scene::Lines* accelArrow = nullptr;           // `flecheaccel`
    scene::Lines* decelArrow = nullptr;           // `flechedeccel`
    scene::Lines* speedTrendRed = nullptr;        // `spdtrend2`
    scene::Lines* maxSpeedBand = nullptr;         // `Vitessemax` / `vitesseMax`
    scene::Lines* stallBand = nullptr;            // `VStall` / `Vstall`
    scene::Lines* alphaProtBand = nullptr;        // `AlphaProtLine`
    scene::Lines* vlsBand = nullptr;              // `VLSline`
    scene::Polygon* selectedSpeed = nullptr;      // `APselIAS`
    scene::Polygon* managedSpeedHigh = nullptr;   // `APIASdesmax`
    scene::Polygon* managedSpeedLow = nullptr;    // `APIASdesmin`
    scene::Text* selectedSpeedHighText = nullptr; // `APiasSelTxtH`
    scene::Text* selectedSpeedLowText = nullptr;  // `APiasSelTxtB`
    scene::Text* machText = nullptr;              // `machtxt`
    scene::Disk* greenDot = nullptr;              // `finessemax`
    scene::Text* flapsMark = nullptr;             // `FlapsF`
    scene::Text* slatsMark = nullptr;             // `SlatsS`
    scene::Text* nextFlapLimit = nullptr;         // `VFEnext`
    scene::Disk* vrMark = nullptr;                // `Vrdisk`
    scene::Text* v1Mark = nullptr;                // `V1text`

    // Altitude scale, baro reference and vertical speed.
    scene::Text* altitudeHundreds = nullptr;        // `actualAlti`
    scene::Polygon* selectedAltitude = nullptr;     // `APselALTI`
    scene::Text* selectedAltitudeText = nullptr;    // `APselAltiTXT`
    scene::Plane* selectedAltitudeBack = nullptr;   // `APselAltiTXTfond`
    scene::Text* selectedAltitudeEndText = nullptr; // `apselaltitxt2`
    scene::Text* baroLabel = nullptr;               // `baro`
    scene::Text* baroSetting = nullptr;             // `QNH`
    scene::Text* radioAltitudeText = nullptr;       // `radioAltiTxt`
    scene::Lines* groundLine = nullptr;             // `lignesol`
    scene::Disk* verticalDeviation = nullptr;       // `VDEVdisk1`
    scene::Lines* vsNeedle = nullptr;               // `VSline`
    scene::Text* vsText = nullptr;                  // `VStext`
    scene::Plane* vsTextBack = nullptr;             // `VStxtfond`
    scene::Polygon* tcasGreen = nullptr;            // `GreenTCAS`
    scene::Polygon* tcasRed = nullptr;              // `RedTCAS`
    scene::Text* tcasText = nullptr;                // `TCASpfdText`

    // Heading scale, track and ILS.
    scene::Polygon* selectedHeading = nullptr;       // `APselHDG`
    scene::Text* selectedHeadingLeftText = nullptr;  // `hdgseltxt1`
    scene::Text* selectedHeadingRightText = nullptr; // `hdgseltxt2`
    scene::Lines* trackMark = nullptr;               // `MagTrack`
    scene::Lines* ilsCourseMark = nullptr;           // `ILScoursesigne`
    scene::Polygon* locHalfRight = nullptr;          // `LLZ`
    scene::Polygon* locHalfLeft = nullptr;           // `LLZ2`
    scene::Polygon* gsHalfLow = nullptr;             // `GP`
    scene::Polygon* gsHalfHigh = nullptr;            // `GP2`
    std::array<scene::Disk*, 4> locDots{};           // `GLDisk4` .. `GLDisk7`
    std::array<scene::Disk*, 4> gsDots{};            // `GLDisk8` .. `GLDisk11`
    scene::Lines* locCentre = nullptr;               // `ligneLLZ`
    scene::Lines* gsCentre = nullptr;                // `lignGP`
    scene::Text* ilsIdent = nullptr;                 // `ILSID`
    scene::Text* ilsFrequency = nullptr;             // `ILSfreq`
    scene::Text* ilsDme = nullptr;                   // `ILSDME`

    // Flight mode annunciator, by [line][column].
    std::array<std::array<scene::Text*, 5>, 3> fmaTexts{};
    scene::Lines* fmaTogaBox = nullptr;     // `mantogawhitebox`
    scene::Lines* fmaFloorBox = nullptr;    // `AfloorBox`
    scene::Lines* fmaSeparator = nullptr;   // `linecommon`
    scene::Text* fmaCommonText = nullptr;   // `APFDcommonText`
    scene::Text* fmaMinimumValue = nullptr; // `datext`
    scene::Text* fmaVsValue = nullptr;      // `VSfmaText`
};

// Finds every object above under `pfdRoot`, built with `variant`. Throws
// std::logic_error naming the first one missing.
PfdHandles bindPfdHandles(scene::Node& pfdRoot, const PfdSceneVariant& variant);

} // namespace pfd
