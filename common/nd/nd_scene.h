#pragma once
// The ND branch of a scene, as fmgs-server and nd-display both build it: the
// declared objects under the two roots (the rose modes and the arc mode) and
// the camera that frames them. The pools are nd_pools.h.
//
// Frame of the picture: the selected range spans 4 units, the rose has radius
// 2 round the root's origin and the arc's reference sits 2 units below it. In
// a root's frame Y is up, Z across (positive to the viewer's left) and X toward
// the viewer, who looks from +X; X only orders the drawing:
//   -0.1   the terrain plane
//   -0.05  map symbols, path lines and traffic (placed by the map publish)
//   -0.03  black masks that end the map at the rose or the arc
//    0     the rose, the arc, pointers and texts
//   +0.01  the ADIRU-fault picture, over everything else
// Objects turned by a pitch angle are declared so that the angles the ND
// block gives read right on screen: a positive pitch turns `trackND`,
// `LineTK` and `windarrowND` clockwise, and `hdgselrose`, `HDGselARC` and
// `AvionPlan` counter-clockwise; rolls (rose, pointers, course line, arc
// graduations, terrain plane) turn counter-clockwise for a positive change.

#include "platform/scene/camera.h"
#include "platform/scene/node.h"

#include <optional>
#include <string>

namespace nd {

inline constexpr const char* RoseRootName = "GLDummyCube2"; // rose modes, PLAN, pools
inline constexpr const char* ArcRootName = "NDmodeARC";     // arc mode

// Objects other code reaches by name.
inline constexpr const char* RoseName = "rose";
inline constexpr const char* IrsRoseName = "rose2";
inline constexpr const char* ArcName = "ARCarc";
inline constexpr const char* ArcGraduationsName = "dummyarcc";
inline constexpr const char* IrsRoseGroupName = "IRSNDrose";
inline constexpr const char* IrsArcGroupName = "IRSNDarc";
inline constexpr const char* CourseLineName = "NAV1OBSline";
inline constexpr const char* CourseDeviationBarName = "VOR1devline";
inline constexpr const char* ApproachTextName = "APPtext";
inline constexpr const char* TerrainGroupName = "DummyEGPWS";
inline constexpr const char* TerrainPlaneName = "GLPlane11";
inline constexpr const char* PlanAircraftName = "AvionPlan";
inline constexpr const char* ClimbArrowTemplateName = "TCASvsUPsample";
inline constexpr const char* DescentArrowTemplateName = "TCASvsDWNsample";
inline constexpr const char* TrafficTextTemplateName = "TcasTxtsample";
inline constexpr const char* TaTemplateName = "TAsample";
inline constexpr const char* RaTemplateName = "RAsample";
inline constexpr const char* IntruderTemplateName = "intrudersample";
inline constexpr const char* ProximateTemplateName = "proximatesample";

// Where the two programs' branches differ.
struct SceneVariant
{
    scene::Vec3f rootPosition;                // both roots
    std::string navFrequencyText;             // `NAVfreqtxt` at start
    std::string navStationText;               // `NAVNAVtext` at start
    std::optional<scene::Rgba> terrainColour; // `GLPlane11` before any picture
};

SceneVariant serverSceneVariant();
SceneVariant clientSceneVariant();

// Places the root and adds its declared objects (the rose modes' root also
// holds the templates the pools copy, the PLAN items, the terrain plane and
// the ADIRU-fault picture). Start visibility is that of the NAV mode before
// the ND block's first pass, with both bearing selectors off.
void buildRoseObjects(scene::Node& roseRoot, const SceneVariant& variant);
void buildArcObjects(scene::Node& arcRoot, const SceneVariant& variant);

// The ND camera: 10 units in front of the rose root on +X, Y up, focal length
// 80, scene scale 1.5, so one unit spans 90.7 pixels.
scene::Camera ndCamera(const scene::Node& roseRoot);

} // namespace nd
