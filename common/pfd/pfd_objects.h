#pragma once
// The PFD picture's declared objects under the PFD root, group by group: the
// red failure flags, the roll scale and aircraft symbol, the speed, altitude,
// vertical speed and heading scales with their marks, the ILS scales; and the
// places of the annunciator and radio texts declared elsewhere. Masks in front
// of the scales hide what scrolls beyond their ends. The start-up's pools
// (pfd_pools.h) come on top of these.
//
// Frame as under the PFD root (pfd_attitude.h): x depth, y up, z across,
// positive to the left. Children of the speed, altitude and heading tapes sit
// in their tape's own frame: x to the right, y up, z towards the viewer.
//
// Three names of the picture are other objects of the server's one scene (the
// ND root and two ND planes); the server leaves their PFD counterparts
// unnamed (PfdSceneVariant).

#include "platform/scene/objects.h"

#include <array>
#include <string>

namespace pfd {

// Flags, shown until the IRS are aligned.
inline constexpr const char* PfdIrsFlagsName = "DummyIRSpfd";

// Roll scale, aircraft symbol, flight director and ground-roll cross.
inline constexpr const char* RollPointerGroupName = "GLDummyCubeflecheRoll";
inline constexpr const char* SlipIndexName = "sideslip";
inline constexpr const char* FdVerticalBarName = "FDvertical";
inline constexpr const char* FdHorizontalBarName = "FDhoriz";
inline constexpr const char* GroundControlGroupName = "dummygndcontrol";
inline constexpr const char* GroundControlCrossName = "croixgndctl";
inline constexpr const char* FlightPathDirectorName = "FPAdiretcorline";

// Speed scale.
inline constexpr const char* SpeedTapeName = "speedtape";
inline constexpr const char* SpeedTrendName = "speedtrend";
inline constexpr const char* AccelArrowName = "flecheaccel";
inline constexpr const char* DecelArrowName = "flechedeccel";
inline constexpr const char* SelectedSpeedName = "APselIAS";
inline constexpr const char* SelectedSpeedLowTextName = "APiasSelTxtB";
inline constexpr const char* SelectedSpeedHighTextName = "APiasSelTxtH";
inline constexpr const char* ManagedSpeedHighName = "APIASdesmax";
inline constexpr const char* ManagedSpeedLowName = "APIASdesmin";
inline constexpr const char* VrMarkName = "Vrdisk";
inline constexpr const char* V1MarkName = "V1text";
inline constexpr const char* GreenDotName = "finessemax";
inline constexpr const char* MachTextName = "machtxt";
// Altitude scale.
inline constexpr const char* AltitudeHundredsName = "actualAlti";
inline constexpr const char* SelectedAltitudeName = "APselALTI";
inline constexpr const char* SelectedAltitudeTextName = "APselAltiTXT";
inline constexpr const char* SelectedAltitudeBackName = "APselAltiTXTfond";
inline constexpr const char* SelectedAltitudeEndTextName = "apselaltitxt2";
inline constexpr const char* RadioAltitudeTextName = "radioAltiTxt";
inline constexpr const char* GroundLineName = "lignesol";
inline constexpr const char* VerticalDeviationDiskName = "VDEVdisk1";
inline constexpr const char* BaroLabelName = "baro";
inline constexpr const char* BaroSettingName = "QNH";

// Vertical speed.
inline constexpr const char* VsNeedleName = "VSline";
inline constexpr const char* VsTextName = "VStext";
inline constexpr const char* VsTextBackName = "VStxtfond";
inline constexpr const char* TcasGreenSectorName = "GreenTCAS";
inline constexpr const char* TcasRedSectorName = "RedTCAS";
inline constexpr const char* TcasTextName = "TCASpfdText";

// Heading.
inline constexpr const char* SelectedHeadingName = "APselHDG";
inline constexpr const char* SelectedHeadingLeftTextName = "hdgseltxt1";
inline constexpr const char* SelectedHeadingRightTextName = "hdgseltxt2";
inline constexpr const char* TrackMarkName = "MagTrack";
inline constexpr const char* IlsCourseMarkName = "ILScoursesigne";

// ILS deviation scales: the diamond halves, the scale dots and centre marks.
inline constexpr const char* LocHalfRightName = "LLZ";
inline constexpr const char* LocHalfLeftName = "LLZ2";
inline constexpr const char* GsHalfLowName = "GP";
inline constexpr const char* GsHalfHighName = "GP2";
inline constexpr std::array<const char*, 4> LocScaleDotNames{"GLDisk4", "GLDisk5", "GLDisk6",
                                                             "GLDisk7"};
inline constexpr std::array<const char*, 4> GsScaleDotNames{"GLDisk8", "GLDisk9", "GLDisk10",
                                                            "GLDisk11"};
inline constexpr const char* LocCentreMarkName = "ligneLLZ";
inline constexpr const char* GsCentreMarkName = "lignGP";

// Where the server's picture and the display's own differ; each program
// passes its own.
struct PfdSceneVariant
{
    // The maximum and stall speed bands, spelt apart by the two programs.
    std::string maxSpeedBandName;
    std::string stallSpeedBandName;
    // Names the server's scene gives to other objects (the ND root, ND
    // planes): empty leaves the PFD's objects unnamed.
    std::string stallSquaresName;    // the group of squares on the stall band
    std::string speedIndexLeftName;  // the speed reference left of the tape
    std::string speedIndexRightName; // the speed reference right of the tape
    // The start places (y, scene units) of the altitude scale labels, in
    // creation order, with their start texts.
    std::array<float, 5> altitudeLabelHeights{};
    std::array<const char*, 5> altitudeLabelTexts{};
};

// Adds the objects above, and the rest of their groups, under the PFD root
// (after the attitude, radio and annunciator objects, which it places).
void buildPfdInstruments(scene::Node& pfdRoot, const PfdSceneVariant& variant);

// The whole declared picture under the PFD root, as both programs build it:
// the attitude objects (pfd_attitude.h), the radio texts, the annunciator and
// the instruments above. Returns the sky plane, which holds part of the pools.
scene::Plane& buildPfdPicture(scene::Node& pfdRoot, const PfdSceneVariant& variant);

} // namespace pfd
