#pragma once
// The server's own PFD, drawn into the shared scene by four blocks of the
// main cycle: the IRS flags (and the ND's alignment marks), the vertical
// deviation disk, the ground-roll cross, and the picture itself (speed scale,
// attitude, flight directors and flight path, then heading, altitude,
// vertical speed, ILS, radio texts and the baro reference). The objects are
// found once, when the display is made; the baro blink has its own 500 ms
// timer on the cycle's clock, enabled from the start.

#include "platform/scene/objects.h"
#include "platform/timing/timer.h"
#include "server/model/fmgs.h"

#include <array>
#include <vector>

namespace cycle {

class PfdDisplay
{
public:
    static constexpr int BlinkIntervalMs = 500;

    // Throws std::logic_error when an object is missing from the scene.
    PfdDisplay(model::Fmgs& fmgs, timing::Clock& clock);
    PfdDisplay(const PfdDisplay&) = delete;
    PfdDisplay& operator=(const PfdDisplay&) = delete;

    void irsAlignment();
    void verticalDeviationDisk();
    void groundRollCross();
    // Speed and attitude first, then heading and altitude; the drift angle
    // is computed in between, before the flight path symbols use it.
    void draw();
    // The V1 and VR marks of the speed tape belong to the take-off; right
    // after the mode logic, which moves the phase.
    void vSpeedMarks();

    // The ND's approach message, which the NAV heading reads.
    const scene::Text& approachText() const { return *radio_.approachText; }

    const timing::Timer& blinkTimer() const { return blinkTimer_; }

private:
    struct SpeedObjects
    {
        scene::Lines* trend;
        scene::Lines* accelArrow;
        scene::Lines* decelArrow;
        scene::Node* selected;
        scene::Text* selectedLowText;
        scene::Text* selectedHighText;
        scene::Node* managedHigh;
        scene::Node* vr;
        scene::Node* v1;
        scene::Lines* maxBand;
        scene::Node* greenDot;
        scene::Lines* stallBand;
        scene::Text* mach;
    };
    struct AttitudeObjects
    {
        scene::Node* attitude;
        scene::Node* rollPointer;
        scene::Node* sky;
        scene::Node* slip;
        scene::Node* fdVertical;
        scene::Node* fdHorizontal;
        scene::Node* track;
        scene::Node* flightPathVector;
        scene::Node* flightPathDirector;
    };
    struct HeadingObjects
    {
        scene::Node* selected;
        scene::Text* selectedLeftText;
        scene::Text* selectedRightText;
        scene::Node* ilsIdent;
        scene::Node* ilsCourse;
    };
    struct AltitudeObjects
    {
        scene::Text* hundreds;
        scene::Node* selected;
        scene::Text* selectedText;
        scene::Node* selectedBack;
        scene::Text* selectedEndText;
        scene::Text* radioAltitude;
        scene::Lines* groundLine;
        scene::Lines* vsNeedle;
        scene::Text* vsText;
        scene::Node* vsTextBack;
        scene::Polygon* tcasGreen;
        scene::Polygon* tcasRed;
        scene::Node* tcasText;
    };
    struct RadioObjects
    {
        scene::Node* locRight; // LLZ
        scene::Node* locLeft;  // LLZ2
        scene::Node* gsLow;    // GP
        scene::Node* gsHigh;   // GP2
        std::array<scene::Node*, 4> locDots;
        std::array<scene::Node*, 4> gsDots;
        scene::Node* locCentre;
        scene::Node* gsCentre;
        scene::Node* toFrom;
        scene::Text* dme;
        scene::Text* approachText;
        scene::Text* baroLabel;
        scene::Text* baroSetting;
    };
    struct FlagObjects
    {
        scene::Node* pfdFlags;
        scene::Node* ndFault;
        scene::Node* ndRose;
        scene::Node* ndArc;
        scene::Node* deviationDisk;
        scene::Node* groundControl;
        scene::Node* groundCross;
    };

    void speedScale();
    void speedSymbols();
    void attitude();
    void flightDirector();
    void computeDriftAngle();
    void flightPath();
    void headingScales();
    void selectedHeadingAndCourse();
    void altitudeScale();
    void verticalSpeed();
    void deviationScales();
    void radioTexts();
    void baroReference();
    void blinkTick();

    model::Fmgs& fmgs_;
    SpeedObjects speed_;
    AttitudeObjects att_;
    HeadingObjects hdg_;
    AltitudeObjects alt_;
    RadioObjects radio_;
    FlagObjects flags_;
    // Start-up heights of the altitude scale's pools, moved from there.
    std::vector<float> altitudeTickHeights_;
    std::vector<float> drumHeights_;
    timing::Timer blinkTimer_;
};

} // namespace cycle
