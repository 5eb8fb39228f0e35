/*
 * Places the attitude sphere, the flight director bars and the flight path symbols from the
 * simulator values. The steps read each other's results from the scene: the bars use the sky's
 * height, and the flight path vector uses the sphere's pitch angle and the track mark's position.
 * HdgVsMode picks the bars or the flight path symbols, so the two sets don't show together.
 */
#include "clients/pfd/pfd_attitude_step.h"

#include "common/pfd/pfd_steps.h"

#include <algorithm>

namespace pfd {

namespace {

// Axis reading for full travel, which moves the cross 2 units sideways or 1.5 units up or down.
constexpr double AxisFull = 16383;

} // namespace

void drawAttitude(const PfdHandles& objects, const PfdSimValues& sim, const PfdFrameValues& frame)
{
    objects.irsFlags->visible = !frame.IrsAligned;

    objects.groundControl->visible = sim.OnGround && (sim.Engine1N1 > 10 || sim.Engine2N1 > 10);
    scene::Node& cross = *objects.groundControlCross;
    cross.position.z = static_cast<float>(-sim.AileronAxis * 2 / AxisFull);
    cross.position.y = static_cast<float>(sim.ElevatorAxis * 1.5 / AxisFull);

    placeAttitude({*objects.attitude, *objects.rollPointer, *objects.sky, *objects.slipIndex},
                  sim.AttitudeBank, sim.AttitudePitch, sim.SlipBall);
}

void drawFlightDirectorBars(const PfdHandles& objects, const PfdSimValues& sim,
                            const PfdFrameValues& frame, bool firstOfficerMode)
{
    const bool enabled = firstOfficerMode ? sim.FoFdOn : frame.FdOn;
    if (!enabled) {
        objects.fdVertical->visible = objects.fdHorizontal->visible = false;
        return;
    }
    objects.fdVertical->visible = objects.fdHorizontal->visible = frame.HdgVsMode;
    // The sky is one of the nodes drawAttitude hands to placeAttitude, so that step goes first.
    // With the sky at 0, a pitch command of 5 gives -0.5, and -10 gives 1.0, held at 0.8.
    const double bar = -sim.FdPitch / 10 + objects.sky->position.y;
    objects.fdHorizontal->position.y = static_cast<float>(std::clamp(bar, -0.8, 0.8));
    objects.fdVertical->position.z = static_cast<float>(sim.FdBank / 270);
}

void drawFlightPath(const PfdHandles& objects, const PfdSimValues& sim, const PfdFrameValues& frame)
{
    scene::Node& fpv = *objects.flightPathVector;
    if (frame.HdgVsMode) {
        fpv.visible = false;
    } else {
        // Uses the track mark as drawTrackMark left it, so that step must come earlier in the
        // pass.
        fpv.position.x = -objects.trackMark->position.z * 0.85f;
        fpv.position.y = static_cast<float>(-(sim.AttitudePitch + sim.AngleOfAttack) / 10);
        // Its declared orientation makes this roll undo the sphere's turn.
        fpv.setRollAngle(objects.attitude->pitchAngle());
        fpv.visible = true;
    }

    scene::Node& fpd = *objects.flightPathDirector;
    fpd.visible = frame.FdOn && !frame.HdgVsMode;
    // In HDG-V/S mode the vector's x isn't refreshed, but the director is hidden then too.
    fpd.position.x = fpv.position.x;
    // The server's formula, so both PFDs put it in the same place.
    fpd.position.y = flightPathDirectorHeight(sim.FdPitch, sim.AngleOfAttack);
    fpd.setRollAngle(static_cast<float>(sim.FdBank));
}

} // namespace pfd
