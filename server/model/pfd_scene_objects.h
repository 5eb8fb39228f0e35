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
// Three names of the picture are other objects of the one scene (the ND root
// and two ND planes); their PFD counterparts are left unnamed here.

#include "platform/scene/camera.h"
#include "platform/scene/node.h"

#include <array>

namespace model {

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
// The server's spellings of the maximum and stall speed bands.
inline constexpr const char* MaxSpeedBandName = "vitesseMax";
inline constexpr const char* StallSpeedBandName = "Vstall";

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

// The PFD's camera for a viewer of that size: on the root's +X axis at 10
// units, focal length 20, scene scale 5 at 761 pixels high (75.6 pixels per
// unit), scaled with the viewer's height, or with its width while the root is
// turned a quarter or three quarters round.
scene::Camera pfdCamera(const scene::Node& pfdRoot, double widthPx, double heightPx);

// Adds the objects above, and the rest of their groups, under the PFD root
// (after the attitude objects), then places the annunciator and radio texts.
void buildPfdInstruments(scene::Node& pfdRoot);

} // namespace model
