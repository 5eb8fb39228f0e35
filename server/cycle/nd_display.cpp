/*
 * Feeds the shared ND drawing code from the server's context and sets the cross-track texts.
 * drawModes refills the kept input and draws the mode picture; drawTail draws the texts from that
 * same input without refilling it, so it has to come after drawModes. crossTrack does not use the
 * input: it works straight from the active plan and the aircraft position.
 */
#include "server/cycle/nd_display.h"

#include "common/nd/nd_scene.h"
#include "common/pfd/pfd_radio_objects.h"
#include "server/model/scene_roots.h"

#include <cmath>

namespace cycle {

// The objects looked up with find may be null, and each use below tests for that.
NdDisplay::NdDisplay(model::Fmgs& fmgs)
    : fmgs_(fmgs), objects_(nd::bindNdBlock(model::sceneRoot(fmgs.scene, model::NdRootName),
                                            model::sceneRoot(fmgs.scene, model::NdArcRootName),
                                            fmgs.ndmap.Pools)),
      ilsFrequency_(fmgs.scene.find<scene::Text>(pfd::IlsFrequencyTextName)),
      crossTrackText_(fmgs.scene.find<scene::Text>("XTKtext")),
      crossTrackArcText_(fmgs.scene.find<scene::Text>("XTKtxt2")),
      terrainGroup_(fmgs.scene.find(nd::TerrainGroupName))
{
}

void NdDisplay::fillInput()
{
    const core::State& s = fmgs_.core;
    const State& c = fmgs_.cycle;
    const fpln::State& f = fmgs_.fpln;
    nd::NdBlockInput& in = input_;
    in.NdMode = c.NdMode;
    in.NdRange = c.NdRange;
    in.selectorPosition[0] = checkedPosition(c.NavSelector1);
    in.selectorPosition[1] = checkedPosition(c.NavSelector2);
    in.Heading = s.Heading;
    in.ApHeadingTarget = s.ApHeadingTarget;
    in.MagVar = s.MagVar;
    in.GroundSpeed = s.GroundSpeed;
    in.DriftAngle = c.DriftAngle;
    in.FmaLateralActive = c.FmaLateralActive;
    in.GlideslopeNeedle = s.GsDeviation;
    in.IlsCourse = s.LocCourse;
    in.Nav1Course = s.Nav1Course;
    in.Nav1Ident = s.Nav1Ident;
    in.TrueAirspeed = s.TrueAirspeed;
    in.WindDirection = s.AmbientWindDirection;
    in.WindSpeed = s.AmbientWindSpeed;
    // Without the text object the input keeps its earlier frequency text.
    if (ilsFrequency_) in.IlsFrequencyText = ilsFrequency_->text;
    in.AircraftLat = c.AircraftLat;
    in.AircraftLon = c.AircraftLon;
    // The plans are handed over by address, so they must outlive the input; both belong to the
    // context that fmgs_ refers to.
    in.active = {&f.ActiveFpln, f.ActiveFplnCursor.toIndex, f.ActiveFplnCursor.firstLine};
    in.secondary = {&f.SecondaryFpln, f.SecondaryFplnCursor.toIndex,
                    f.SecondaryFplnCursor.firstLine};
}

void NdDisplay::drawModes()
{
    State& c = fmgs_.cycle;
    // The centres start from the stored indexes and are stored back after drawing, so a change
    // made by drawNdModes carries over to the next pass.
    nd::NdPlanCentres centres{c.PlanPointIndex, c.SecPlanPointIndex};
    fillInput();
    nd::drawNdModes(objects_, input_, centres);
    c.PlanPointIndex = centres.PlanPointIndex;
    c.SecPlanPointIndex = centres.SecPlanPointIndex;
    // Terrain is shown while it is selected; the last picture stays under
    // the group meanwhile.
    if (terrainGroup_) terrainGroup_->visible = c.TerrainOnNd;
}

void NdDisplay::drawTail()
{
    nd::drawNdTexts(objects_, input_);
}

void NdDisplay::crossTrack()
{
    const fpln::State& f = fmgs_.fpln;
    const std::int32_t to = f.ActiveFplnCursor.toIndex;
    const auto size = static_cast<std::int64_t>(f.ActiveFpln.size());
    // The leg needs both to - 1 and to, so to must lie from 1 to size - 1: a plan of 3 elements
    // allows 1 or 2. Returning here leaves both texts as they were.
    if (size <= 2 || to <= 0 || to >= size || !crossTrackText_ || !crossTrackArcText_) return;
    const plan::TFPLN& p = f.ActiveFpln[static_cast<std::size_t>(to - 1)];
    const plan::TFPLN& t = f.ActiveFpln[static_cast<std::size_t>(to)];
    const State& c = fmgs_.cycle;
    const long double x =
        nd::crossTrackNm(p.Lat, p.Lon, t.Lat, t.Lon, c.AircraftLat, c.AircraftLon);
    crossTrackText_->text = nd::crossTrackText(x);
    // Both texts get the same string, but only crossTrackText_ has its position and visibility set
    // here.
    crossTrackArcText_->text = crossTrackText_->text;
    // Across the picture: positive z is the viewer's left.
    crossTrackText_->position.z = x > 0 ? -0.5f : 0.5f;
    // The sign picks the side and the size decides visibility: x = 0.5 shows at z = -0.5, the
    // viewer's right, x = -0.5 shows on the left, and x = 0.2 is hidden. In PLAN mode the text is
    // hidden whatever x is.
    crossTrackText_->visible = std::fabs(x) > 0.3L && c.NdMode != nd::PlanMode;
}

} // namespace cycle
