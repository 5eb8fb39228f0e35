#include "clients/pfd/redraw_pass.h"

#include "clients/pfd/pfd_altitude_tape.h"
#include "clients/pfd/pfd_attitude_step.h"
#include "clients/pfd/pfd_fma.h"
#include "clients/pfd/pfd_heading.h"

namespace pfd {

RedrawPass::RedrawPass(PfdScene& scene, const PfdFrameValues& frame, PfdSimValues& sim,
                       bool firstOfficerMode, timing::Timer& baroBlink)
    : scene_(scene), frame_(frame), sim_(sim), firstOfficerMode_(firstOfficerMode),
      baroBlink_(baroBlink)
{
}

void RedrawPass::run()
{
    drawCoverAndAttitude();
    drawSpeedScale();
    drawFlightDirectorBars();
    drawHeadingScale();
    drawAltitudeAndVerticalSpeed();
    drawIlsDeviations();
    drawMaxSpeedBaroAndRadioAltitude();
    drawSpeedLimitBands();
    drawTrackAndFlightPath();
    drawSpeedMarksAndFma();
}

void RedrawPass::drawCoverAndAttitude()
{
    // The cover hides everything while this side's displays have no power;
    // only the overhead panel's record tells, so without it the cover stays.
    const bool powered = firstOfficerMode_ ? frame_.FoDisplayPower : frame_.CaptainDisplayPower;
    scene_.NOELEC->visible = !powered;
    // The flags, the dot and the sphere touch different objects: their order
    // within the step does not show.
    drawVerticalDeviation(scene_.objects, frame_);
    drawAttitude(scene_.objects, sim_, frame_);
}

void RedrawPass::drawSpeedScale()
{
    pfd::drawSpeedScale(scene_.objects, scene_.pools, frame_, sim_);
}

void RedrawPass::drawFlightDirectorBars()
{
    pfd::drawFlightDirectorBars(scene_.objects, sim_, frame_, firstOfficerMode_);
}

void RedrawPass::drawHeadingScale()
{
    pfd::drawHeadingScale(scene_.objects, scene_.pools, sim_, frame_);
}

void RedrawPass::drawAltitudeAndVerticalSpeed()
{
    pfd::drawAltitudeAndVerticalSpeed(scene_.objects, scene_.pools, frame_, sim_);
}

void RedrawPass::drawIlsDeviations()
{
    pfd::drawIlsDeviations(scene_.objects, sim_, frame_.LsOn);
}

void RedrawPass::drawMaxSpeedBaroAndRadioAltitude()
{
    drawMaxSpeedBand(scene_.objects, frame_, sim_, Bands);
    // Enabling a running timer keeps its count, so the blink keeps its pace.
    if (drawBaroAndRadioAltitude(scene_.objects, frame_, sim_, firstOfficerMode_))
        baroBlink_.start();
    else
        baroBlink_.stop();
}

void RedrawPass::drawSpeedLimitBands()
{
    pfd::drawSpeedLimitBands(scene_.objects, frame_, sim_, Bands);
}

void RedrawPass::drawTrackAndFlightPath()
{
    DriftAngle = drawTrackMark(scene_.objects, sim_);
    drawFlightPath(scene_.objects, sim_, frame_);
    // In first-officer mode the batch keeps the first officer's LS button here.
    drawIlsScales(scene_.objects, sim_, frame_.LsOn);
}

void RedrawPass::drawSpeedMarksAndFma()
{
    showTakeoffSpeeds(scene_.objects, frame_);
    drawFlightModeAnnunciator(scene_.objects, sim_, frame_);
}

void RedrawPass::baroBlinkTick()
{
    pfd::baroBlinkTick(*scene_.objects.baroLabel, BlinkCount);
}

} // namespace pfd
