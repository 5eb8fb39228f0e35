#pragma once
// One redraw of the PFD, every 50 ms once the simulator link is open: ten
// steps in a fixed order, each reading the values of the latest simulator
// batch and of the latest frame and moving, renaming, colouring, showing or
// hiding the scene's objects. It never creates or deletes objects.

#include "clients/pfd/pfd_frame_values.h"
#include "clients/pfd/pfd_scene.h"
#include "clients/pfd/pfd_sim_values.h"
#include "clients/pfd/pfd_speed_tape.h"
#include "platform/timing/timer.h"

#include <cstdint>

namespace pfd {

class RedrawPass
{
public:
    // The pass brings `sim.MagneticHeading` into [0, 360) (step 4);
    // `baroBlink` is the baro label's 500 ms timer, switched by step 7.
    RedrawPass(PfdScene& scene, const PfdFrameValues& frame, PfdSimValues& sim,
               bool firstOfficerMode, timing::Timer& baroBlink);

    // The ten steps in order.
    void run();

    // 1. Power cover and attitude flag; vertical deviation dot; ground-control
    //    cross, attitude and pitch scale position.
    void drawCoverAndAttitude();
    // 2. Speed scale, speed trend, V1 and VR marks, speed target, Mach text.
    void drawSpeedScale();
    // 3. Flight director bars.
    void drawFlightDirectorBars();
    // 4. Horizon heading ticks, heading scale and selected-heading mark.
    void drawHeadingScale();
    // 5. Altitude scale, rolling digits, selected altitude, vertical speed,
    //    collision-avoidance advisory band.
    void drawAltitudeAndVerticalSpeed();
    // 6. Localiser and glideslope deviation marks.
    void drawIlsDeviations();
    // 7. Maximum-speed band, baro reference and its blink, radio altitude,
    //    ground line.
    void drawMaxSpeedBaroAndRadioAltitude();
    // 8. Green dot, stall, alpha-protection and VLS bands, F and S marks, next
    //    flap limit.
    void drawSpeedLimitBands();
    // 9. Track mark, flight path vector and flight path director, DME text and
    //    localiser and glideslope scales.
    void drawTrackAndFlightPath();
    // 10. V1 and VR visibility, vertical speed target text and the flight mode
    //     annunciator.
    void drawSpeedMarksAndFma();

    // The baro label's blink tick (`Timer5`), every 500 ms while enabled.
    void baroBlinkTick();

    // The speeds the bands follow, smoothed from pass to pass; 0 at start-up.
    SpeedBandState Bands;
    // The phase of the baro blink; never reset by the pass.
    std::int32_t BlinkCount = 0;
    // Degrees between heading and track, worked out at step 9.
    double DriftAngle = 0;

private:
    PfdScene& scene_;
    const PfdFrameValues& frame_;
    PfdSimValues& sim_;
    const bool firstOfficerMode_;
    timing::Timer& baroBlink_;
};

} // namespace pfd
