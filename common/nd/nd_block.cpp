/*
 * Draws the ND's mode picture, speed and wind texts and bearing pointers by changing scene objects
 * that were looked up beforehand. The binding functions run once and throw on a missing object, so
 * the drawing code follows their pointers without null tests. On each pass drawNdModes picks a
 * mode, rose modes first going through a common setup that the mode's own function then adjusts,
 * and drawNdTexts adds speeds and wind. drawBearingPointer comes last because it undoes pointer
 * visibility in PLAN mode. Objects keep their state between passes, so whatever one mode shows,
 * moves or colours, another has to hide, move back or recolour.
 */
#include "common/nd/nd_block.h"

#include "common/geo/geodesy.h"
#include "common/nd/nd_colours.h"
#include "common/nd/nd_scene.h"
#include "common/plan/kinds.h"
#include "platform/text/numbers.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace nd {

namespace {

// Turns a failed lookup into an exception that names the object, so binding stops at the first
// missing name instead of leaving a null pointer for a later draw.
template <class T> T* need(const scene::Node& root, const char* name)
{
    T* found = root.find<T>(name);
    if (!found) throw std::logic_error(std::string("ND object missing: ") + name);
    return found;
}

void show(scene::Node* node, bool shown)
{
    node->visible = shown;
}

// Stops at the shorter of count and the pool's size, so a count larger than the pool is harmless
// and marks past count keep their state.
template <class Pool> void showAll(const Pool& pool, bool shown, std::size_t count)
{
    for (std::size_t i = 0; i < count && i < pool.size(); ++i)
        pool[i]->visible = shown;
}

void setText(scene::Text* text, std::string_view value)
{
    text->text = std::string(value);
}

// Ties go to the even number: 2.5 shows as 2 and 3.5 as 4. The suffix is appended after rounding.
void setRoundedText(scene::Text* text, long double value, std::string_view suffix = {})
{
    std::string shown = text::formatInt(text::roundHalfEven(value));
    shown += suffix;
    text->text = std::move(shown);
}

float deg(long double value)
{
    return static_cast<float>(value);
}

// Null stands for an empty plan as well as an index below zero or past the end. The result points
// into the plan's vector, so it must not be kept once that vector can change.
const plan::TFPLN* elementAt(const NdPlan& plan, std::int32_t index)
{
    if (plan.empty() || index < 0 || static_cast<std::size_t>(index) >= plan.elements->size())
        return nullptr;
    return &(*plan.elements)[static_cast<std::size_t>(index)];
}

// Distance and magnetic bearing (corrected for the drift) to element E; an
// element the plan does not hold empties them, and the station text too
// unless it is the PLAN centre's.
void toWaypointTexts(const NdBlockObjects& o, const NdBlockInput& in, const plan::TFPLN* e,
                     bool setStation, bool keepBearing)
{
    if (!e) {
        setText(o.course, "");
        if (!keepBearing) setText(o.frequency, "");
        setText(o.navStation, "");
        return;
    }
    // planMode passes false because it writes the station itself when it searches the centre, and
    // otherwise leaves the text already there.
    if (setStation) setText(o.navStation, e->Ident);
    const long double distance =
        geo::GreatCircleDistance(in.AircraftLat, in.AircraftLon, e->Lat, e->Lon);
    setRoundedText(o.course, distance, " NM");
    // Subtracting the east-positive variation makes the true bearing magnetic, and the drift is
    // added on top: true 100, variation 5 and drift 3 give 98.
    const long double bearing =
        geo::InitialBearing(in.AircraftLat, in.AircraftLon, e->Lat, e->Lon) - in.MagVar +
        in.DriftAngle;
    // Rounding comes before wrapping, so 359.6 becomes 360 and then 0; wrapping first would let
    // 360 through. One turn either way covers sums from -360 up to 719.
    std::int64_t shown = text::roundHalfEven(bearing);
    if (shown < 0) shown += 360;
    if (shown >= 360) shown -= 360;
    o.frequency->text = text::formatInt(shown) + '\xB0';
}

// Used for the rose only. arcMode compares with NAV alone, so the arc keeps its track line in the
// LOC modes.
bool lateralModeHoldsTrackLine(std::string_view mode)
{
    return mode == "NAV" || mode == "LOC" || mode == "LOC*" || mode == "APP NAV";
}

// The track comes from the drift, which needs a ground speed: without one
// there is no track to mark.
bool trackValid(const NdBlockInput& in)
{
    return in.GroundSpeed > 0 && std::isfinite(in.DriftAngle);
}

// Common setup for ILS, VOR, NAV and PLAN. It also hides the arc's objects, since the previous
// pass may have been in ARC mode, and it must run before the mode's own function, which overrides
// parts of it.
void roseModes(const NdBlockObjects& o, const NdBlockInput& in)
{
    show(o.rose, true);
    show(o.arc, false);
    show(o.roseScaleTexts, true);
    show(o.irsRoseScaleTexts, true);
    show(o.arcScaleTexts, false);
    show(o.irsArcScaleTexts, false);
    // Held as a floating value so that the division keeps its fraction: a range of 10 gives labels
    // 5 and 2.5.
    const long double range = in.NdRange;
    for (int i = 0; i < 2; ++i) {
        o.roseScale[i]->text = text::formatFloat(range / (i == 0 ? 2 : 4), '.');
        o.irsRoseScale[i]->text = o.roseScale[i]->text;
    }
    show(o.selectedHeadingRose, in.NdMode != IlsMode);
    show(o.trackRose, true);
    show(o.trackLineRose, !lateralModeHoldsTrackLine(in.FmaLateralActive) && trackValid(in));
    show(o.whiteArrows, true);
    show(o.selectedHeadingArc, false);
    show(o.trackArc, false);
    show(o.trackLineArc, false);
    o.rose->setRollAngle(deg(in.Heading));
    // Only the target enters here, while the arc's mark in arcMode is turned by heading minus
    // target.
    o.selectedHeadingRose->setPitchAngle(deg(-in.ApHeadingTarget));
    show(o.roseMask, true);
    show(o.arcMask, false);
    show(o.arcLabelMasks[0], false);
    show(o.arcLabelMasks[1], false);
    show(o.arcGraduations, false);
    showAll(*o.roseRangeMarks, true, RoseRangeMarkCount);
    // These counts have to agree with those in arcMode, so that the marks shown there are the ones
    // hidden here.
    for (int ring = 0; ring < 3; ++ring)
        showAll(*o.arcRangeMarks[ring], false, ring == 1 ? 12 : ArcRangeMarkCounts[ring]);
    for (int n = 0; n < 2; ++n) {
        show(o.pointers[n].pointer, in.selectorPosition[n] != SelectorOff);
        show(o.pointers[n].arcPointer, false);
    }
    o.trackRose->setPitchAngle(deg(-in.DriftAngle));
    o.trackLineRose->setPitchAngle(deg(-in.DriftAngle));
    // Puts the symbol back at the centre after arcMode has lowered it to -2.
    o.aircraft->position.y = 0;
}

// Shared by ILS and VOR. The course line, its tail and the deviation bar take one colour, magenta
// for ILS and blue for VOR, and the course text follows it.
void radioModes(const NdBlockObjects& o, const NdBlockInput& in)
{
    const bool ils = in.NdMode == IlsMode;
    show(o.planGroup, false);
    show(o.aircraft, true);
    if (ils) {
        show(o.glideScale, true);
        // Full needle travel of 127 maps to 1.5 units with the sign turned over: 127 gives -1.5
        // and -127 gives 1.5.
        const float y = static_cast<float>(-in.GlideslopeNeedle * 1.5L / 127);
        o.glideHigh->position.y = y;
        o.glideLow->position.y = y;
        // Near either end of the travel one half of the mark is dropped. Needle 122 gives about
        // -1.44 and keeps the low half; 123 gives about -1.45 and, being just past the limit,
        // hides it.
        show(o.glideLow, y > -1.45f);
        show(o.glideHigh, y < 1.45f);
    }
    const scene::Rgba colour = ils ? Magenta : VorCourseBlue;
    show(o.courseLine, true);
    o.courseLine->lineColor = colour;
    o.courseLineTail->lineColor = colour;
    o.courseDeviationBar->lineColor = colour;
    show(o.toFromArrow, !ils);
    o.courseLine->setRollAngle(deg(-(ils ? in.IlsCourse : in.Nav1Course)));

    setText(o.navType, ils ? "ILS1" : "VOR1");
    o.navType->material.emission = White;
    setText(o.navStation, "");
    setText(o.navIdent, in.Nav1Ident);
    setText(o.courseLabel, ils ? "" : "CRS");
    // An ILS course is rounded to whole degrees, while a VOR course keeps its decimals and uses
    // the caller's separator.
    if (ils)
        setRoundedText(o.course, in.IlsCourse);
    else
        o.course->text = text::formatFloat(in.Nav1Course, in.separator);
    o.course->material.emission = colour;
    setText(o.frequency, in.IlsFrequencyText);
    // In VOR mode this reads back the white just given to navType, so that assignment has to come
    // first.
    const scene::Rgba labels = ils ? colour : o.navType->material.emission;
    o.navIdent->material.emission = labels;
    o.frequency->material.emission = labels;
}

// Copies the whole material of the ground speed text, which replaces the magenta, blue or white
// that radioModes leaves on these three texts.
void navTextsInGreen(const NdBlockObjects& o)
{
    o.frequency->material = o.groundSpeed->material;
    o.navIdent->material = o.groundSpeed->material;
    o.course->material = o.groundSpeed->material;
}

void navMode(const NdBlockObjects& o, const NdBlockInput& in)
{
    show(o.planGroup, false);
    show(o.aircraft, true);
    setText(o.navType, "");
    setText(o.navIdent, "");
    // The radio texts are reused here: the course object carries the distance and the frequency
    // object the bearing. An invalid TO index blanks them.
    toWaypointTexts(o, in, elementAt(in.active, in.active.toIndex), true, false);
    setText(o.courseLabel, "");
    navTextsInGreen(o);
}

// Runs after roseModes and hides much of what that has just shown. The centre indices in centres
// are both input and output: a search overwrites them, and without a search the active one is read
// as given.
void planMode(const NdBlockObjects& o, const NdBlockInput& in, NdPlanCentres& centres)
{
    navTextsInGreen(o);
    for (scene::Node* n :
         {static_cast<scene::Node*>(o.trackRose), static_cast<scene::Node*>(o.trackArc),
          static_cast<scene::Node*>(o.trackLineRose), static_cast<scene::Node*>(o.trackLineArc),
          o.whiteArrows, static_cast<scene::Node*>(o.rose),
          static_cast<scene::Node*>(o.pointers[0].type),
          static_cast<scene::Node*>(o.pointers[1].type), static_cast<scene::Node*>(o.aircraft)})
        show(n, false);
    show(o.planGroup, true);
    setText(o.navType, "");
    const plan::TFPLN* centre = nullptr;
    // With an empty plan the index is -1, so the stored centre is left alone and centre stays
    // null, which blanks the distance below.
    if (in.searchActivePlanCentre) {
        const std::int32_t index =
            in.active.empty() ? -1 : planCentreIndex(*in.active.elements, in.active.topLine);
        if (index >= 0) {
            centres.PlanPointIndex = index;
            centre = elementAt(in.active, index);
            setText(o.navStation, centre->Ident);
        }
    } else {
        centre = elementAt(in.active, centres.PlanPointIndex);
    }
    // The secondary centre is searched whatever searchActivePlanCentre says; an empty secondary
    // plan keeps the previous index.
    if (!in.secondary.empty())
        centres.SecPlanPointIndex = planCentreIndex(*in.secondary.elements, in.secondary.topLine);
    setText(o.navIdent, "");
    toWaypointTexts(o, in, centre, false, in.planKeepsBearingWhenEmpty);
    setText(o.courseLabel, "");
}

// ARC mode does not pass through roseModes, so this function has to hide the rose objects itself
// and set each arc counterpart.
void arcMode(const NdBlockObjects& o, const NdBlockInput& in)
{
    show(o.roseScaleTexts, false);
    show(o.arcScaleTexts, true);
    const long double range = in.NdRange;
    // Labels come in two equal pairs: a range of 40 puts 30 on the first and third and 20 on the
    // second and fourth.
    o.arcScale[0]->text = text::formatFloat(range * 3 / 4, '.');
    o.arcScale[1]->text = text::formatFloat(range / 2, '.');
    o.arcScale[2]->text = o.arcScale[0]->text;
    o.arcScale[3]->text = o.arcScale[1]->text;
    show(o.irsRoseScaleTexts, false);
    show(o.irsArcScaleTexts, true);
    for (int i = 0; i < 4; ++i)
        o.irsArcScale[i]->text = o.arcScale[i % 2]->text;
    navTextsInGreen(o);
    show(o.aircraft, true);
    // Lowers the aircraft symbol for the arc; roseModes sets it back to 0.
    o.aircraft->position.y = -2;
    for (scene::Node* n :
         {o.planGroup, static_cast<scene::Node*>(o.rose),
          static_cast<scene::Node*>(o.selectedHeadingRose), static_cast<scene::Node*>(o.trackRose),
          static_cast<scene::Node*>(o.trackLineRose), o.whiteArrows})
        show(n, false);
    for (scene::Node* n :
         {static_cast<scene::Node*>(o.arc), static_cast<scene::Node*>(o.selectedHeadingArc),
          static_cast<scene::Node*>(o.trackArc), static_cast<scene::Node*>(o.trackLineArc)})
        show(n, true);
    o.selectedHeadingArc->setPitchAngle(deg(in.Heading - in.ApHeadingTarget));
    o.arcGraduations->setRollAngle(deg(in.Heading));
    show(o.roseMask, false);
    show(o.arcMask, true);
    show(o.arcLabelMasks[0], true);
    show(o.arcLabelMasks[1], true);
    show(o.arcGraduations, true);
    showAll(*o.roseRangeMarks, false, RoseRangeMarkCount);
    for (int ring = 0; ring < 3; ++ring)
        showAll(*o.arcRangeMarks[ring], true, ring == 1 ? 12 : ArcRangeMarkCounts[ring]);
    for (int n = 0; n < 2; ++n) {
        show(o.pointers[n].arcPointer, in.selectorPosition[n] != SelectorOff);
        show(o.pointers[n].pointer, false);
    }
    o.trackArc->setPitchAngle(deg(-in.DriftAngle));
    o.trackLineArc->setPitchAngle(deg(-in.DriftAngle));
    show(o.trackRose, false);
    // Has to follow the loop above, which shows the track line unconditionally; here it is hidden
    // again in NAV or when no track can be computed.
    show(o.trackLineArc, in.FmaLateralActive != "NAV" && trackValid(in));
    setText(o.navType, "");
    toWaypointTexts(o, in, elementAt(in.active, in.active.toIndex), true, false);
    setText(o.courseLabel, "");
}

} // namespace

// Index 0 holds the NAV1 objects and index 1 those of NAV2. The braces fill the struct by
// position, so their order must follow the fields: four neighbours share the Lines type and a swap
// would still compile.
void bindBearingPointers(scene::Node& roseRoot, scene::Node& arcRoot,
                         BearingPointerObjects (&pointers)[2])
{
    const scene::Node& r = roseRoot;
    const scene::Node& a = arcRoot;
    pointers[0] = {need<scene::Lines>(r, "pointerNAV1"),    need<scene::Lines>(r, "GLLines30"),
                   need<scene::Lines>(a, "ARCpointerNAV1"), need<scene::Lines>(a, "GLLines35"),
                   need<scene::Text>(r, "NAV1typetxt"),     need<scene::Text>(r, "NAV1idTxt"),
                   need<scene::Text>(r, "NAV1DMEtxt")};
    pointers[1] = {need<scene::Lines>(r, "PointerNAV2"),    need<scene::Lines>(r, "GLLines33"),
                   need<scene::Lines>(a, "ARCpointerNAV2"), need<scene::Lines>(a, "GLLines50"),
                   need<scene::Text>(r, "NAV2typetxt"),     need<scene::Text>(r, "NAV2idtxt"),
                   need<scene::Text>(r, "NAV2DMEtxt")};
}

// The result holds bare pointers into the scene and into pools, so both must outlive it, and pools
// must stay at the same address afterwards.
NdBlockObjects bindNdBlock(scene::Node& roseRoot, scene::Node& arcRoot, const NdPools& pools)
{
    const scene::Node& r = roseRoot;
    const scene::Node& a = arcRoot;
    NdBlockObjects o{};
    o.rose = need<scene::Disk>(r, RoseName);
    o.arc = need<scene::Disk>(a, ArcName);
    o.aircraft = need<scene::Lines>(r, "avionRose");
    o.planGroup = need<scene::Node>(r, "DummyPlanND");
    o.roseScaleTexts = need<scene::Node>(r, "NDroseScaleTexts");
    o.arcScaleTexts = need<scene::Node>(a, "NDArcScaleTexts");
    o.irsRoseScaleTexts = need<scene::Node>(r, "IRSscaleRoseText");
    // The IRS arc texts are looked up under the rose root, unlike the ordinary arc scale, which
    // lives under the arc root.
    o.irsArcScaleTexts = need<scene::Node>(r, "IRSscaleArctext");
    o.roseScale[0] = need<scene::Text>(r, "rosescale1");
    o.roseScale[1] = need<scene::Text>(r, "rosescale2");
    o.irsRoseScale[0] = need<scene::Text>(r, "IRSroseScaletext1");
    o.irsRoseScale[1] = need<scene::Text>(r, "IRSroseScaletext2");
    const char* arcScales[] = {"ArcScale1", "ArcScale2", "ArcScale3", "ArcScale4"};
    const char* irsArcScales[] = {"IRSarcScaletext1", "IRSarcScaletext2", "IRSarcScaletext3",
                                  "IRSarcScaletext4"};
    for (int i = 0; i < 4; ++i) {
        o.arcScale[i] = need<scene::Text>(a, arcScales[i]);
        o.irsArcScale[i] = need<scene::Text>(r, irsArcScales[i]);
    }
    o.selectedHeadingRose = need<scene::Lines>(r, "hdgselrose");
    o.selectedHeadingArc = need<scene::Lines>(a, "HDGselARC");
    o.trackRose = need<scene::Lines>(r, "trackND");
    o.trackArc = need<scene::Lines>(a, "TrackNDarc");
    o.trackLineRose = need<scene::Lines>(r, "LineTK");
    o.trackLineArc = need<scene::Lines>(a, "lineTKarc");
    o.whiteArrows = need<scene::Node>(r, "whitearrows");
    o.arcGraduations = need<scene::Node>(a, ArcGraduationsName);
    o.roseMask = need<scene::Disk>(r, "GLDisk19");
    o.arcMask = need<scene::Disk>(a, "GLDisk20");
    o.arcLabelMasks[0] = need<scene::Plane>(a, "GLPlane1");
    o.arcLabelMasks[1] = need<scene::Plane>(a, "GLPlane4");
    bindBearingPointers(roseRoot, arcRoot, o.pointers);
    o.courseLine = need<scene::Lines>(r, CourseLineName);
    o.courseLineTail = need<scene::Lines>(r, "GLLines29");
    o.courseDeviationBar = need<scene::Lines>(r, CourseDeviationBarName);
    o.toFromArrow = need<scene::Lines>(r, "TOfromline");
    o.glideScale = need<scene::Lines>(r, "GlideRoseLine");
    o.glideHigh = need<scene::Lines>(r, "GPNDh");
    o.glideLow = need<scene::Lines>(r, "GPNDb");
    o.navType = need<scene::Text>(r, "NAVtypeTxt");
    o.navStation = need<scene::Text>(r, "NAVNAVtext");
    o.navIdent = need<scene::Text>(r, "NAVidTxt");
    o.courseLabel = need<scene::Text>(r, "CRStxt");
    o.course = need<scene::Text>(r, "Navcoursetxt");
    o.frequency = need<scene::Text>(r, "NAVfreqtxt");
    o.trueAirspeed = need<scene::Text>(r, "TAStxt");
    o.groundSpeed = need<scene::Text>(r, "GStxt");
    o.wind = need<scene::Text>(r, "WindND");
    o.windArrow = need<scene::Lines>(r, "windarrowND");
    // Stores the addresses of the vectors, not copies, so marks added to a pool later are seen by
    // the mode switch.
    o.roseRangeMarks = &pools.RoseRangeMarks;
    o.arcRangeMarks[0] = &pools.ArcRangeMarks1;
    o.arcRangeMarks[1] = &pools.ArcRangeMarks2;
    o.arcRangeMarks[2] = &pools.ArcRangeMarks3;
    return o;
}

std::int32_t planCentreIndex(const std::vector<plan::TFPLN>& elements, std::int32_t topLine)
{
    const auto size = static_cast<std::int64_t>(elements.size());
    if (size == 0) return -1;
    for (std::int64_t i = std::max<std::int64_t>(topLine + std::int64_t{1}, 0); i < size; ++i)
        if (elements[static_cast<std::size_t>(i)].Ident != plan::DiscontinuityIdent)
            return static_cast<std::int32_t>(i);
    // Nothing suitable follows, so the top line is clamped into the plan: -1 gives 0, and 9 in a
    // plan of five gives 4.
    return static_cast<std::int32_t>(std::min<std::int64_t>(std::max(topLine, 0), size - 1));
}

void drawNdModes(const NdBlockObjects& o, const NdBlockInput& in, NdPlanCentres& centres)
{
    // Hidden on every pass and shown again only by radioModes, so leaving ILS or VOR needs no
    // cleanup elsewhere. A mode outside the known five changes nothing more than these two.
    show(o.courseLine, false);
    show(o.glideScale, false);
    const std::int32_t mode = in.NdMode;
    const bool roseMode = mode == IlsMode || mode == VorMode || mode == NavMode || mode == PlanMode;
    if (roseMode) roseModes(o, in);
    // Covers modes 1 to 4, leaving PLAN out. It must precede the switch, because in ARC mode it
    // shows the rose pointer that arcMode then hides in favour of the arc one.
    if (mode >= IlsMode && mode <= ArcMode)
        for (int n = 0; n < 2; ++n)
            if (in.selectorPosition[n] != SelectorOff) {
                show(o.pointers[n].type, true);
                show(o.pointers[n].pointer, true);
            }
    switch (mode) {
    case IlsMode:
    case VorMode:
        radioModes(o, in);
        break;
    case NavMode:
        navMode(o, in);
        break;
    case PlanMode:
        planMode(o, in, centres);
        break;
    case ArcMode:
        arcMode(o, in);
        break;
    default:
        break;
    }
}

void drawNdTexts(const NdBlockObjects& o, const NdBlockInput& in)
{
    setRoundedText(o.trueAirspeed, in.TrueAirspeed);
    setRoundedText(o.groundSpeed, in.GroundSpeed);
    // Direction and speed are rounded separately, so 270.4 and 14.6 read 270/15.
    o.wind->text = text::formatInt(text::roundHalfEven(in.WindDirection)) + '/' +
                   text::formatInt(text::roundHalfEven(in.WindSpeed));
    // The PLAN picture is north-up, so the arrow takes the wind direction as it is; elsewhere it
    // is relative to the heading, so wind 270 on heading 90 gives 180.
    o.windArrow->setPitchAngle(
        deg(in.NdMode == PlanMode ? in.WindDirection : in.WindDirection - in.Heading));
}

// Updates one pointer per call, the first for selector 1 and the second for any other value. Rose
// and arc versions are turned alike, so either is ready when the mode switch shows it.
void drawBearingPointer(const BearingPointerObjects (&pointers)[2], const BearingPointerInput& in)
{
    const bool first = in.selector == 1;
    const BearingPointerObjects& o = pointers[first ? 0 : 1];
    switch (in.position) {
    case SelectorVor: {
        setText(o.type, first ? "VOR1" : "VOR2");
        show(o.type, true);
        for (scene::Lines* l : {o.pointer, o.tail, o.arcPointer, o.arcTail})
            l->lineColor = White;
        o.type->material.emission = White;
        // Heading 90 with the station at 120 gives -30, a turn to the right of the nose.
        const float roll = deg(in.Heading - in.VorBearing);
        o.pointer->setRollAngle(roll);
        o.arcPointer->setRollAngle(roll);
        setText(o.ident, in.VorIdent.empty() ? in.VorFrequencyText : in.VorIdent);
        show(o.dme, true);
        setText(o.dme, in.DmeAvailable ? in.DmeText : std::string_view("---NM"));
        break;
    }
    case SelectorAdf: {
        setText(o.type, first ? "ADF1" : "ADF2");
        show(o.type, true);
        for (scene::Lines* l : {o.pointer, o.tail, o.arcPointer, o.arcTail})
            l->lineColor = Green;
        // The ADF bearing is already relative to the nose, so the heading must not enter: 30 gives
        // the same -30 as the VOR case.
        const float roll = deg(-in.AdfRelativeBearing);
        o.pointer->setRollAngle(roll);
        o.arcPointer->setRollAngle(roll);
        if (in.AdfIdent.empty())
            o.ident->text = text::formatTruncated(in.AdfFrequencyKhz, 1, '.');
        else
            setText(o.ident, in.AdfIdent);
        show(o.dme, false);
        break;
    }
    default:
        show(o.type, false);
        break;
    }
    // Comes after the switch, which may have shown the type text. The arc pointers need no hiding
    // here, as roseModes has done it for PLAN.
    if (in.NdMode == PlanMode)
        for (const BearingPointerObjects& p : pointers) {
            show(p.type, false);
            show(p.pointer, false);
        }
}

// Measures from the whole great circle through P and T, not from the stretch between them, so an
// aircraft behind P or beyond T still gets a value.
long double crossTrackNm(long double pLat, long double pLon, long double tLat, long double tLon,
                         long double aLat, long double aLon)
{
    // One nautical mile is a minute of arc and half a circle has 10800 of them, so 60 NM becomes
    // one degree, about 0.01745 radians.
    const long double d = geo::GreatCircleDistance(pLat, pLon, aLat, aLon) * geo::Pi / 10800;
    const long double leg = geo::degToRad(geo::InitialBearing(pLat, pLon, tLat, tLon));
    const long double toAircraft = geo::degToRad(geo::InitialBearing(pLat, pLon, aLat, aLon));
    // The factor is 10800 / pi and turns radians back into miles. An aircraft 60 NM from P, at
    // right angles to the right of the leg, gives 60. The sine takes care of bearings on either
    // side of north, such as 359 and 1.
    return std::asin(std::sin(d) * std::sin(toAircraft - leg)) * 3437.746770784939L;
}

std::string crossTrackText(long double crossTrackNm)
{
    std::string t = text::formatTruncated(std::fabs(crossTrackNm), 1, '.');
    // The sign was dropped from the number and returns as the letter; exactly zero takes L.
    t.push_back(crossTrackNm > 0 ? 'R' : 'L');
    return t;
}

} // namespace nd
