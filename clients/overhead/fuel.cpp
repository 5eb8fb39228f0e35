/*
 * Decides which fuel pumps deliver, which tank feeds each engine, and how the crossfeed valve
 * travels. runFuelPumps() must come before engineFeed(), which reads the run flags it sets and
 * returns its answer without changing the state. FuelXfeedValve moves FuelXfeedOpen on its own
 * timer, and both functions use that flag to join the two sides.
 */
#include "clients/overhead/fuel.h"

namespace overhead {

namespace {

constexpr double kAutoCentrePumpKg = 500;
// Below these a tank counts as empty for the feed.
constexpr double kCentreFeedKg = 100;
constexpr double kWingFeedKg = 10;

} // namespace

void runFuelPumps(OverheadState& s)
{
    // A centre pump on an empty tank delivers nothing, so it must not keep
    // the wing pumps of its side from feeding.
    const bool enough =
        s.CtrTankKg >= kAutoCentrePumpKg || (!s.FuelModeAuto && s.CtrTankKg > kCentreFeedKg);
    // With 300 kg in the centre tank, the centre pumps run in MAN but not in AUTO, where the wing
    // pumps then feed.
    s.CtrPump1Run = enough && s.CtrPump1Sw;
    s.CtrPump2Run = enough && s.CtrPump2Sw;
    // With the crossfeed open, one centre pump is enough to stop the wing pumps on both sides.
    const bool leftFedByCentre = s.CtrPump1Run || (s.CtrPump2Run && s.FuelXfeedOpen);
    const bool rightFedByCentre = s.CtrPump2Run || (s.CtrPump1Run && s.FuelXfeedOpen);
    s.LtkPump1Run = s.LtkPump1Sw && !leftFedByCentre;
    s.LtkPump2Run = s.LtkPump2Sw && !leftFedByCentre;
    s.RtkPump1Run = s.RtkPump1Sw && !rightFedByCentre;
    s.RtkPump2Run = s.RtkPump2Sw && !rightFedByCentre;
}

EngineFeed engineFeed(const OverheadState& s)
{
    EngineFeed f;
    const bool leftPump = s.LtkPump1Run || s.LtkPump2Run;
    const bool rightPump = s.RtkPump1Run || s.RtkPump2Run;
    const bool centreFuel = s.CtrTankKg > kCentreFeedKg;
    // A main tank at 10 kg or less hands over to the auxiliary tank of the same wing.
    const std::int32_t leftWing = s.LeftMainKg > kWingFeedKg ? kFeedLeftMain : kFeedLeftAux;
    const std::int32_t rightWing = s.RightMainKg > kWingFeedKg ? kFeedRightMain : kFeedRightAux;

    if (!s.FuelXfeedOpen) {
        if (s.CtrPump1Run && centreFuel)
            f.eng1 = kFeedCentre;
        else if (leftPump)
            f.eng1 = leftWing;
        if (s.CtrPump2Run && centreFuel)
            f.eng2 = kFeedCentre;
        else if (rightPump)
            f.eng2 = rightWing;
    } else if ((s.CtrPump1Run || s.CtrPump2Run) && centreFuel) {
        f.eng1 = f.eng2 = kFeedCentre;
    } else if (s.LtkPump1Run ||
               (s.LtkPump2Run && (s.LeftMainKg > kWingFeedKg || s.LeftAuxKg > kWingFeedKg))) {
        // The left wing is tried first. Engine 2 keeps its own wing while a right pump runs and a
        // right tank holds over 10 kg; otherwise it shares engine 1's tank.
        f.eng1 = leftWing;
        if (rightPump && s.RightMainKg > kWingFeedKg)
            f.eng2 = kFeedRightMain;
        else if (rightPump && s.RightAuxKg > kWingFeedKg)
            f.eng2 = kFeedRightAux;
        else
            f.eng2 = f.eng1;
    } else if (s.RtkPump1Run ||
               (s.RtkPump2Run && (s.RightMainKg > kWingFeedKg || s.RightAuxKg > kWingFeedKg))) {
        f.eng2 = rightWing;
        f.eng1 = f.eng2;
    }
    f.apuStarved = f.eng1 == kFeedNone;
    return f;
}

FuelXfeedValve::FuelXfeedValve(timing::Clock& clock, OverheadState& state)
    : state_(state), timer_(
                         clock, kPeriodMs, [this] { step(); }, "fuelXfeedTimer")
{
}

void FuelXfeedValve::click()
{
    OverheadState& s = state_;
    s.FuelXfeedSw = !s.FuelXfeedSw;
    if (!(s.FuelXfeedSw && s.FuelXfeedOpen && s.XfeedInTransit)) timer_.restart();
}

void FuelXfeedValve::step()
{
    OverheadState& s = state_;
    if (s.FuelXfeedSw == s.FuelXfeedOpen) return;
    // The first expiry only marks transit and the second moves the valve: after a click from rest,
    // transit shows at 500 ms and the new position at 1000 ms.
    if (!s.XfeedInTransit) {
        s.XfeedInTransit = true;
    } else {
        s.XfeedInTransit = false;
        s.FuelXfeedOpen = s.FuelXfeedSw;
        timer_.stop();
    }
}

} // namespace overhead
