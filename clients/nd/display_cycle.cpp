/*
 * Runs one tick of the navigation display: it copies the client state into the input structs of
 * the shared drawing functions and sets some scene objects itself. The objects are looked up once
 * at construction, so a tick works through stored pointers. The tick also writes to the state: the
 * drift angle, the map counters and the secondary plan index. Pointers are drawn before the mode
 * picture, which hides those whose selector is off.
 */
#include "clients/nd/display_cycle.h"

#include "common/nd/nd_colours.h"
#include "common/nd/nd_scene.h"
#include "common/text/frequency_text.h"
#include "platform/text/numbers.h"

#include <stdexcept>

namespace ndclient {

namespace {

// Height of the TO/FROM arrow on the course line.
constexpr float kToFromHeight = 0.8f;

// Throws instead of returning null, so tick() can use the stored pointers without testing them.
template <class T> T* need(const scene::Scene& s, const char* name)
{
    T* found = s.find<T>(name);
    if (!found) throw std::logic_error(std::string("ND object missing: ") + name);
    return found;
}

} // namespace

void terrainAlertRecord(bool warning, bool caution, bool tooLow, std::string& record)
{
    // Assignment replaces the previous tick's text, and the flags are then appended. Warning and
    // tooLow without caution give "#EGPWS@-1@0@-1@fin#".
    record = "#EGPWS@";
    for (bool flag : {warning, caution, tooLow}) {
        record += flag ? "-1" : "0";
        record += '@';
    }
    record += "fin#";
}

NdDisplayCycle::NdDisplayCycle(NdClientScene& scene)
    : scene_(scene), objects_(nd::bindNdBlock(scene.GLDummyCube2, scene.NDmodeARC, scene.pools)),
      fault_(need<scene::Node>(scene.scene, "ADIRUfaultND")),
      faultRose_(need<scene::Node>(scene.scene, nd::IrsRoseGroupName)),
      faultArc_(need<scene::Node>(scene.scene, nd::IrsArcGroupName)),
      dmeLines_{need<scene::Lines>(scene.scene, "GLLines31"),
                need<scene::Lines>(scene.scene, "GLLines32")}
{
}

void NdDisplayCycle::tick(NdClientState& s, bool firstOfficerMode, const Send& send,
                          const StartMap& startMap)
{
    // The result of send is dropped; the next tick sends a full record again.
    if (!firstOfficerMode && send) {
        terrainAlertRecord(s.TerrainWarning, s.TerrainCaution, s.TooLowTerrain, record_);
        send(record_);
    }

    // The conditional binds last: the captain's cover shows without side power or in electrical
    // state 4, while the first officer's follows its own power flag alone.
    scene_.NOELEC.visible =
        firstOfficerMode ? !s.FoSidePowered : !s.CaptainSidePowered || s.ElectricalState == 4;

    // Must come before drawModePicture(), which passes the stored angle on; set later, the picture
    // would lag one tick behind.
    s.DriftAngle = driftAngle(s.LateralVelocity, s.GroundSpeed);

    s.MapPassCounter += 1;
    // The pass counter runs on past 3 while the worker is busy, so the next launch comes on the
    // first tick that finds it done, not three ticks later. The run counter moves before the
    // launch: from 0 the worker gets 1, from 15 it gets 0.
    if (s.MapPassCounter >= kMapLaunchTicks && s.MapThreadDone) {
        s.MapRunCounter += 1;
        if (s.MapRunCounter >= kMapRunCounterWrap) s.MapRunCounter = 0;
        if (startMap) startMap(s.MapRunCounter);
        s.MapPassCounter = 0;
    }

    fault_->visible = !s.IrsAligned;
    // While the IRS is aligned, both groups keep the flags they last had.
    if (!s.IrsAligned) {
        faultArc_->visible = s.NdMode == nd::ArcMode;
        faultRose_->visible = s.NdMode != nd::ArcMode;
    }

    objects_.toFromArrow->visible = s.Nav1ToFrom != 0;
    // Any value other than 1 puts the arrow at -0.8; for 0 that has no effect, as the arrow is
    // hidden.
    objects_.toFromArrow->position.y = s.Nav1ToFrom == 1 ? kToFromHeight : -kToFromHeight;

    drawPointer(s, 2);
    drawPointer(s, 1);
    drawModePicture(s);
}

void NdDisplayCycle::drawPointer(const NdClientState& s, int selector)
{
    const bool first = selector == 1;
    nd::BearingPointerInput in;
    in.selector = selector;
    in.position = first ? s.Selector1Position : s.Selector2Position;
    in.NdMode = s.NdMode;
    in.Heading = s.MagneticHeading;
    in.VorBearing = first ? s.Nav1BearingTo : s.Nav2BearingTo;
    in.AdfRelativeBearing = first ? s.Adf1RelativeBearing : s.Adf2RelativeBearing;
    in.VorIdent = first ? s.Nav1Ident : s.Nav2Ident;
    in.DmeAvailable = first ? s.Vor1DmeAvailable : s.Vor2DmeAvailable;
    in.AdfIdent = first ? s.Adf1Ident : s.Adf2Ident;
    in.AdfFrequencyKhz = first ? s.Adf1Freq : s.Adf2Freq;
    // Receiver 1 has its texts ready in the state. Those of receiver 2 are made here from numbers
    // and kept in members, which outlive the draw call that uses them.
    if (first) {
        in.VorFrequencyText = s.Nav1FreqText;
        in.DmeText = s.Vor1DmeText;
    } else {
        frequency_ = text::frequencyText(s.Nav2Freq);
        dme_ = text::formatTruncated(s.Vor2Dme, 1, '.');
        in.VorFrequencyText = frequency_;
        in.DmeText = dme_;
    }
    nd::drawBearingPointer(objects_.pointers, in);

    // The labels take the pointer's colour, which the shared block leaves to
    // each program.
    const nd::BearingPointerObjects& o = objects_.pointers[first ? 0 : 1];
    // Only the ADF position gives green. In a position that is neither VOR nor ADF the labels and
    // lines keep their last colour.
    const scene::Rgba colour = in.position == nd::SelectorAdf ? nd::Green : nd::White;
    if (in.position == nd::SelectorVor || in.position == nd::SelectorAdf) {
        o.type->material.emission = colour;
        o.ident->material.emission = colour;
        o.dme->material.emission = nd::White;
        dmeLines_[first ? 0 : 1]->lineColor = colour;
    }
}

void NdDisplayCycle::drawModePicture(NdClientState& s)
{
    nd::NdBlockInput in;
    in.NdMode = s.NdMode;
    in.NdRange = s.NdRange;
    in.selectorPosition[0] = s.Selector1Position;
    in.selectorPosition[1] = s.Selector2Position;
    in.Heading = s.MagneticHeading;
    in.ApHeadingTarget = s.SelectedHeading;
    in.MagVar = s.SimMagneticVariation;
    in.GroundSpeed = s.GroundSpeed;
    in.DriftAngle = s.DriftAngle;
    in.FmaLateralActive = s.LateralModeText;
    in.GlideslopeNeedle = s.GlideslopeNeedle;
    in.IlsCourse = s.IlsCourse;
    in.Nav1Course = s.Nav1Course;
    in.Nav1Ident = s.Nav1Ident;
    in.TrueAirspeed = s.TrueAirspeed;
    in.WindDirection = s.WindDirection;
    in.WindSpeed = s.WindSpeed;
    in.IlsFrequencyText = s.Nav1FreqText;
    in.AircraftLat = s.AircraftLat;
    in.AircraftLon = s.AircraftLon;
    in.active = {&s.ActiveFpln, s.FplnAct, s.FplnShown};
    in.secondary = {&s.SecondaryFpln, s.SecFplnAct, s.SecFplnShown};
    // The active PLAN centre is the one the server sent.
    in.searchActivePlanCentre = false;
    in.planKeepsBearingWhenEmpty = true;
    in.separator = '.';

    // Hides the label and pointer of a switched-off selector, whatever drawPointer() left visible
    // earlier in the tick.
    for (int n = 0; n < 2; ++n)
        if (in.selectorPosition[n] == nd::SelectorOff) {
            objects_.pointers[n].type->visible = false;
            objects_.pointers[n].pointer->visible = false;
        }

    nd::NdPlanCentres centres{s.PlanPti, s.SecPlanPti};
    nd::drawNdModes(objects_, in, centres);
    // Only the secondary index is taken back from the drawing call; PlanPti stays as it was for
    // the text lookup below.
    s.SecPlanPti = centres.SecPlanPointIndex;
    // The PLAN texts describe the centre element, as the server's do.
    if (s.NdMode == nd::PlanMode && s.PlanPti >= 0 &&
        static_cast<std::size_t>(s.PlanPti) < s.ActiveFpln.size())
        objects_.navStation->text = s.ActiveFpln[static_cast<std::size_t>(s.PlanPti)].Ident;
    nd::drawNdTexts(objects_, in);
}

} // namespace ndclient
