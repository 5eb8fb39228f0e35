/*
 * Draws the heading scale, the selected heading, the track mark and the ILS indications, turning
 * angles into sideways positions with HeadingUnitsPerDeg. drawHeadingScale also brings the stored
 * magnetic heading into one turn, and drawIlsScales uses it for the course mark. drawIlsDeviations
 * places the deviation symbols, and drawIlsScales then reads those positions to decide what stays
 * visible, so it has to run second.
 */
#include "clients/pfd/pfd_heading.h"

#include "common/geo/drift.h"
#include "common/pfd/pfd_steps.h"
#include "platform/text/numbers.h"

#include <string>

namespace pfd {

namespace {

constexpr float SelectedHeadingScaleEnd = 2.17f;

// Within (-180, 180) for headings already in [0, 360) or near it.
double wrapDifference(double d)
{
    // Corrects by one turn at most: a target of 10 with heading 350 gives -340, which becomes 20.
    // An exact half turn of either sign comes out as 180.
    if (d >= 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

void placeAcross(scene::Lines& tick, float x)
{
    // Only x changes; each end keeps its own y and z, so the tick's length and depth stay as
    // built.
    const auto& p = tick.nodes;
    tick.nodes.set(0, {x, p[0].y, p[0].z});
    tick.nodes.set(1, {x, p[1].y, p[1].z});
}

bool ilsReceived(const PfdSimValues& sim)
{
    return !sim.IlsNoSignal && sim.IlsIsLocaliser;
}

} // namespace

void drawHeadingScale(const PfdHandles& objects, const PfdPools& pools, PfdSimValues& sim,
                      const PfdFrameValues& frame)
{
    const float base = horizonTickBase(sim.MagneticHeading);
    for (std::size_t k = 0; k < pools.HorizonHeadingTicks.size(); ++k) {
        const auto n = static_cast<float>(k);
        // Tick 0 is the base, 1 to 15 go one way in steps of 0.85, and the rest go the other way:
        // tick 16 lies at base - 0.85.
        const float x = k == 0 ? base : k <= 15 ? base + 0.85f * n : base - 0.85f * (n - 15);
        placeAcross(*pools.HorizonHeadingTicks[k], x);
    }

    // A reference, so the corrected heading is written back to the simulator values. One turn is
    // enough for slight overshoot: -10 becomes 350 and 365 becomes 5.
    double& heading = sim.MagneticHeading;
    if (heading < 0)
        heading += 360;
    else if (heading >= 360)
        heading -= 360;
    const auto h = static_cast<float>(heading);
    placeHeadingLabels(pools.HeadingScaleLabels, h);
    const std::size_t setTicks = HeadingScaleSets * HeadingScaleSetSize;
    for (std::size_t set = 0; set < HeadingScaleSets; ++set)
        for (std::size_t i = 0; i < HeadingScaleSetSize; ++i) {
            const auto value = static_cast<float>(headingScaleValue(set, i));
            const std::size_t k = set * HeadingScaleSetSize + i;
            // The first half of the pool holds the ticks at the label values and the second half
            // those 5 degrees further on, hence the offset of setTicks.
            placeAcross(*pools.HeadingScaleTicks[k], (value - h) * HeadingUnitsPerDeg);
            placeAcross(*pools.HeadingScaleTicks[setTicks + k],
                        (value + 5 - h) * HeadingUnitsPerDeg);
        }

    // Negative z is to the right. Heading 350 with target 20 differs by 30 after wrapping, so z is
    // negative and, beyond the scale's end, the right-hand text shows the figure.
    const auto z =
        static_cast<float>(-wrapDifference(frame.ApHeadingTarget - heading) * HeadingUnitsPerDeg);
    scene::Polygon& mark = *objects.selectedHeading;
    mark.position.z = z;
    mark.visible = true;
    objects.selectedHeadingLeftText->visible = false;
    objects.selectedHeadingRightText->visible = false;
    if (z < -SelectedHeadingScaleEnd || z > SelectedHeadingScaleEnd) {
        scene::Text& end =
            z < 0 ? *objects.selectedHeadingRightText : *objects.selectedHeadingLeftText;
        mark.visible = false;
        end.text = std::to_string(text::roundHalfEven(frame.ApHeadingTarget));
        end.visible = true;
    }
}

void drawIlsDeviations(const PfdHandles& objects, const PfdSimValues& sim, bool lsOn)
{
    // A needle reading of 127 is full scale and moves the symbol 2 units.
    const auto loc = static_cast<float>(-sim.LocNeedle * 2 / 127);
    objects.locHalfRight->position.z = objects.locHalfLeft->position.z = loc;
    // Hidden here already without the LS, as drawIlsScales hides them: shown
    // then hidden in one pass would mark the picture changed.
    objects.locHalfLeft->visible = lsOn && loc < 2;
    objects.locHalfRight->visible = lsOn && loc > -2;
    const auto gs = static_cast<float>(-sim.GsNeedle * 2 / 127);
    objects.gsHalfLow->position.y = objects.gsHalfHigh->position.y = gs;
    const bool glideslope = lsOn && sim.GlideslopeAvailable;
    objects.gsHalfLow->visible = glideslope && gs > -2;
    objects.gsHalfHigh->visible = glideslope && gs < 2;
}

double drawTrackMark(const PfdHandles& objects, const PfdSimValues& sim)
{
    const auto drift = static_cast<double>(geo::driftAngle(sim.SideVelocity, sim.GroundSpeed));
    // drawFlightPath reads this position later to place the flight path vector sideways.
    objects.trackMark->position.z = static_cast<float>(drift * HeadingUnitsPerDeg);
    return drift;
}

void drawIlsScales(const PfdHandles& objects, const PfdSimValues& sim, bool lsOn)
{
    objects.ilsDme->text = dmeText(sim.DmeDistance);

    for (scene::Disk* dot : objects.locDots)
        dot->visible = lsOn;
    objects.locCentre->visible = lsOn;
    if (!lsOn) objects.locHalfRight->visible = objects.locHalfLeft->visible = false;

    // The ident, course mark and yaw bar depend on reception alone and not on lsOn.
    const bool received = ilsReceived(sim);
    objects.ilsIdent->visible = received;
    objects.ilsCourseMark->visible = received;
    if (received) {
        const float loc = objects.locHalfRight->position.z;
        objects.yawBar->visible = sim.RadioAltitude <= 30;
        objects.yawBar->position.z = loc;
        objects.ilsCourseMark->position.z = static_cast<float>(
            -wrapDifference(sim.LocalizerCourse - sim.MagneticHeading) * HeadingUnitsPerDeg);
        const float left = objects.locHalfLeft->position.z;
        // With a localiser received, the limit is 1.95 instead of the 2 used in drawIlsDeviations,
        // so a half goes slightly earlier: needle 124 gives about -1.953 and hides the right one.
        // The lsOn test keeps both hidden when the LS is off.
        if (left >= 1.95f)
            objects.locHalfLeft->visible = false;
        else if (lsOn)
            objects.locHalfLeft->visible = true;
        if (loc <= -1.95f)
            objects.locHalfRight->visible = false;
        else if (lsOn)
            objects.locHalfRight->visible = true;
    } else {
        objects.yawBar->visible = false;
    }

    const bool glideslope = lsOn && sim.GlideslopeAvailable;
    for (scene::Disk* dot : objects.gsDots)
        dot->visible = glideslope;
    objects.gsCentre->visible = glideslope;
    if (glideslope) {
        // Repeats the limits of drawIlsDeviations on the stored heights, so both steps reach the
        // same result.
        objects.gsHalfLow->visible = objects.gsHalfLow->position.y > -2;
        objects.gsHalfHigh->visible = objects.gsHalfHigh->position.y < 2;
    } else {
        objects.gsHalfLow->visible = objects.gsHalfHigh->visible = false;
    }
}

} // namespace pfd
