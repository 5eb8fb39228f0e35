#include "clients/pfd/redraw_pass.h"

#include "clients/pfd/pfd_attitude_step.h"
#include "clients/pfd/pfd_fma.h"
#include "clients/pfd/pfd_heading.h"

namespace pfd {

RedrawPass::RedrawPass(PfdScene& scene, const PfdFrameValues& frame, PfdSimValues& sim,
                       bool firstOfficerMode)
    : scene_(scene), frame_(frame), sim_(sim), firstOfficerMode_(firstOfficerMode)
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
    drawAttitude(scene_.objects, sim_, frame_);
}

void RedrawPass::drawSpeedScale() {}

void RedrawPass::drawFlightDirectorBars()
{
    pfd::drawFlightDirectorBars(scene_.objects, sim_, frame_, firstOfficerMode_);
}

void RedrawPass::drawHeadingScale()
{
    pfd::drawHeadingScale(scene_.objects, scene_.pools, sim_, frame_);
}

void RedrawPass::drawAltitudeAndVerticalSpeed() {}

void RedrawPass::drawIlsDeviations()
{
    pfd::drawIlsDeviations(scene_.objects, sim_);
}

void RedrawPass::drawMaxSpeedBaroAndRadioAltitude() {}

void RedrawPass::drawSpeedLimitBands() {}

void RedrawPass::drawTrackAndFlightPath()
{
    DriftAngle = drawTrackMark(scene_.objects, sim_);
    drawFlightPath(scene_.objects, sim_, frame_);
    // In first-officer mode the batch keeps the first officer's LS button here.
    drawIlsScales(scene_.objects, sim_, frame_.LsOn);
}

void RedrawPass::drawSpeedMarksAndFma()
{
    drawFlightModeAnnunciator(scene_.objects, sim_, frame_);
}

} // namespace pfd
