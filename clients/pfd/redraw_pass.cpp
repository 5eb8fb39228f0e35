#include "clients/pfd/redraw_pass.h"

namespace pfd {

RedrawPass::RedrawPass(PfdScene& scene, const PfdFrameValues& frame, bool firstOfficerMode)
    : scene_(scene), frame_(frame), firstOfficerMode_(firstOfficerMode)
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
}

void RedrawPass::drawSpeedScale() {}

void RedrawPass::drawFlightDirectorBars() {}

void RedrawPass::drawHeadingScale() {}

void RedrawPass::drawAltitudeAndVerticalSpeed() {}

void RedrawPass::drawIlsDeviations() {}

void RedrawPass::drawMaxSpeedBaroAndRadioAltitude() {}

void RedrawPass::drawSpeedLimitBands() {}

void RedrawPass::drawTrackAndFlightPath() {}

void RedrawPass::drawSpeedMarksAndFma() {}

} // namespace pfd
