#pragma once
// The ND picture that is not searched or projected: the mode switch between
// the rose modes (ILS, VOR, NAV, PLAN) and the arc, the range labels, the
// heading, track and selected-heading marks, the navigation source texts
// (ILS, VOR, the TO waypoint or the PLAN centre), the speeds and the wind,
// and the two bearing pointers with their labels. fmgs-server runs it from
// its main cycle, nd-display from its own display cycle; each fills the
// inputs from its own values. Objects are bound once (bindNdBlock) and kept.

#include "common/nd/nd_pools.h"
#include "common/plan/records.h"
#include "platform/scene/objects.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nd {

// ND modes (`NdMode`).
inline constexpr std::int32_t IlsMode = 1;
inline constexpr std::int32_t VorMode = 2;
inline constexpr std::int32_t NavMode = 3;
inline constexpr std::int32_t ArcMode = 4;
inline constexpr std::int32_t PlanMode = 5;

// Positions of a VOR/ADF selector.
inline constexpr int SelectorAdf = 0;
inline constexpr int SelectorOff = 1;
inline constexpr int SelectorVor = 2;

inline constexpr scene::Rgba VorCourseBlue{0, 0.498039f, 1, 1};

struct BearingPointerObjects
{
    scene::Lines* pointer;    // pointerNAV1 / PointerNAV2
    scene::Lines* tail;       // GLLines30 / GLLines33
    scene::Lines* arcPointer; // ARCpointerNAV1 / ARCpointerNAV2
    scene::Lines* arcTail;    // GLLines35 / GLLines50
    scene::Text* type;        // NAV1typetxt / NAV2typetxt
    scene::Text* ident;       // NAV1idTxt / NAV2idtxt
    scene::Text* dme;         // NAV1DMEtxt / NAV2DMEtxt
};

struct NdBlockObjects
{
    scene::Disk* rose;
    scene::Disk* arc;
    scene::Lines* aircraft; // avionRose
    scene::Node* planGroup; // DummyPlanND
    scene::Node* roseScaleTexts;
    scene::Node* arcScaleTexts;
    scene::Node* irsRoseScaleTexts;
    scene::Node* irsArcScaleTexts;
    scene::Text* roseScale[2];
    scene::Text* irsRoseScale[2];
    scene::Text* arcScale[4];
    scene::Text* irsArcScale[4];
    scene::Lines* selectedHeadingRose; // hdgselrose
    scene::Lines* selectedHeadingArc;  // HDGselARC
    scene::Lines* trackRose;           // trackND
    scene::Lines* trackArc;            // TrackNDarc
    scene::Lines* trackLineRose;       // LineTK
    scene::Lines* trackLineArc;        // lineTKarc
    scene::Node* whiteArrows;
    scene::Node* arcGraduations; // dummyarcc
    scene::Disk* roseMask;       // GLDisk19
    scene::Disk* arcMask;        // GLDisk20
    scene::Plane* arcLabelMasks[2];
    BearingPointerObjects pointers[2];
    scene::Lines* courseLine; // NAV1OBSline
    scene::Lines* courseLineTail;
    scene::Lines* courseDeviationBar;
    scene::Lines* toFromArrow;
    scene::Lines* glideScale; // GlideRoseLine
    scene::Lines* glideHigh;  // GPNDh
    scene::Lines* glideLow;   // GPNDb
    scene::Text* navType;     // NAVtypeTxt
    scene::Text* navStation;  // NAVNAVtext
    scene::Text* navIdent;    // NAVidTxt
    scene::Text* courseLabel; // CRStxt
    scene::Text* course;      // Navcoursetxt
    scene::Text* frequency;   // NAVfreqtxt
    scene::Text* trueAirspeed;
    scene::Text* groundSpeed;
    scene::Text* wind;
    scene::Lines* windArrow;
    // The range marks the mode switch shows and hides.
    const std::vector<scene::Disk*>* roseRangeMarks;
    const std::vector<scene::Disk*>* arcRangeMarks[3];
};

// Throw std::logic_error naming an object missing under the two roots.
void bindBearingPointers(scene::Node& roseRoot, scene::Node& arcRoot,
                         BearingPointerObjects (&pointers)[2]);
NdBlockObjects bindNdBlock(scene::Node& roseRoot, scene::Node& arcRoot, const NdPools& pools);

// A flight plan as the ND block reads it. Indices outside the plan read as
// an empty plan.
struct NdPlan
{
    const std::vector<plan::TFPLN>* elements = nullptr;
    std::int32_t toIndex = 0; // the active element
    std::int32_t topLine = 0; // the F-PLN page's first line, -1 = the origin
    bool empty() const { return !elements || elements->empty(); }
};

struct NdBlockInput
{
    std::int32_t NdMode = NavMode;
    std::int32_t NdRange = 10; // NM
    int selectorPosition[2] = {SelectorOff, SelectorOff};
    long double Heading = 0; // magnetic, degrees
    long double ApHeadingTarget = 0;
    long double MagVar = 0; // east positive
    long double GroundSpeed = 0;
    long double DriftAngle = 0; // heading minus track
    std::string_view FmaLateralActive;
    std::int32_t GlideslopeNeedle = 0; // -127..127
    long double IlsCourse = 0;
    long double Nav1Course = 0;
    std::string_view Nav1Ident;
    long double TrueAirspeed = 0;
    long double WindDirection = 0;
    long double WindSpeed = 0;
    std::string_view IlsFrequencyText;
    long double AircraftLat = 0;
    long double AircraftLon = 0;
    NdPlan active;
    NdPlan secondary;
    // Where the two programs differ: the server searches the PLAN centre of
    // both plans, nd-display only that of the secondary one and takes the
    // active centre as the server sent it; nd-display's PLAN mode keeps the
    // bearing text when the active plan is empty.
    bool searchActivePlanCentre = true;
    bool planKeepsBearingWhenEmpty = false;
    // Separator of the general-format VOR course text.
    char separator = ',';
};

// PLAN centres: element indices of the active and secondary plans. A plan
// without elements leaves its index as it was.
struct NdPlanCentres
{
    std::int32_t PlanPointIndex = 0;
    std::int32_t SecPlanPointIndex = 0;
};

// One pass of the ND block in two parts: the mode picture with its PLAN
// centres, then the speed and wind texts; the server launches its map worker
// in between. The bearing pointers' colours, turns and labels are drawn by
// drawBearingPointer, which the caller runs after both.
void drawNdModes(const NdBlockObjects& objects, const NdBlockInput& input, NdPlanCentres& centres);
void drawNdTexts(const NdBlockObjects& objects, const NdBlockInput& input);

// The PLAN centre of a plan: the first element after the page top line that
// is not a discontinuity; when there is none, the page top element itself
// (element 0 for the origin line), kept inside the plan. -1 for an empty plan.
std::int32_t planCentreIndex(const std::vector<plan::TFPLN>& elements, std::int32_t topLine);

// A bearing pointer and its labels for a selector position.
struct BearingPointerInput
{
    int selector = 1; // 1 or 2
    int position = SelectorOff;
    std::int32_t NdMode = NavMode;
    long double Heading = 0;
    long double VorBearing = 0;         // bearing to the station, degrees
    long double AdfRelativeBearing = 0; // degrees
    std::string_view VorIdent;
    std::string_view VorFrequencyText; // shown without an ident
    bool DmeAvailable = false;
    std::string_view DmeText; // shown while DmeAvailable
    std::string_view AdfIdent;
    long double AdfFrequencyKhz = 0; // shown as kHz "." tenths without an ident
};

// In PLAN mode both pointers and both type texts are then hidden.
void drawBearingPointer(const BearingPointerObjects (&pointers)[2],
                        const BearingPointerInput& input);

// Signed cross-track distance (NM, positive right of the leg P -> T) of the
// aircraft A, on the sphere.
long double crossTrackNm(long double pLat, long double pLon, long double tLat, long double tLon,
                         long double aLat, long double aLon);
// "1.2L", "0.4R": the tenth cut, never rounded, from the distance's text.
std::string crossTrackText(long double crossTrackNm);

} // namespace nd
