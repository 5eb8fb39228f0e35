/*
 * Turns each hold into a closed track of 22 points on the Earth and projects them onto the ND.
 * Ground speed sets the turn radius and, for timed legs, the leg length; the corners follow from
 * the fix and the inbound course, and the two turns are filled in around their centres.
 * HoldRacetrack also writes the corners into the hold it is given, so the hold lists are changed
 * while they are drawn.
 */
#include "common/nd/hold_racetracks.h"

#include "common/geo/magnetic.h"
#include "common/nd/drawn_circle.h"
#include "common/nd/run_projection.h"

#include <cmath>
#include <vector>

namespace nd {

namespace {

constexpr long double GravityKt2PerNm = 68625.37L;
constexpr long double BankDeg = 27;
constexpr long double MinimumTurnSpeedKt = 140;

// A ground speed that is not a number fails the comparison and gives the minimum as well.
long double turnSpeed(long double groundSpeedKt)
{
    return groundSpeedKt > MinimumTurnSpeedKt ? groundSpeedKt : MinimumTurnSpeedKt;
}

// A place for magnetic courses: its trigonometry and the model's variation
// there, worked once for every course flown from it.
struct MagneticPlace
{
    explicit MagneticPlace(geo::TLatLon p)
        : place(geo::PlaceOf(p)), variationDeg(geo::MagneticVariation(p.lat, p.lon))
    {
    }
    geo::TLatLon along(long double courseMagDeg, long double distanceNm) const
    {
        return geo::SafeDestinationPoint(place, geo::CourseAngle(courseMagDeg, variationDeg),
                                         geo::DistanceArc(distanceNm));
    }

    geo::TPlace place;
    long double variationDeg;
};

plan::PatternPoint corner(geo::TLatLon p)
{
    return {p.lat, p.lon};
}

void placeHolds(const MapRun& run, std::vector<plan::THold>& holds,
                std::vector<std::array<long double, HoldPointCount>>& xs,
                std::vector<std::array<long double, HoldPointCount>>& ys)
{
    xs.resize(holds.size());
    ys.resize(holds.size());
    const NdProjector project = runProjector(run.fields, run.state);
    for (std::size_t h = 0; h < holds.size(); ++h) {
        const auto points = HoldRacetrack(holds[h], run.fields.Gs);
        for (std::size_t k = 0; k < HoldPointCount; ++k) {
            const NdXY p = project(points[k]);
            xs[h][k] = p.x;
            ys[h][k] = p.y;
        }
    }
}

} // namespace

long double TurnRadius(long double groundSpeedKt)
{
    const long double v = turnSpeed(groundSpeedKt);
    static const long double tanBank = std::tan(geo::degToRad(BankDeg));
    // The radius is v squared over g times the tangent of the bank, in NM: 140 kt gives 19600 /
    // 34966, about 0.56 NM.
    return v * v / (GravityKt2PerNm * tanBank);
}

long double HoldLegLength(const plan::THold& hold, long double groundSpeedKt)
{
    // The leg time is in minutes: 180 kt for 1 minute is 3 NM, while 100 kt is raised to 140 and
    // gives 2.33 NM.
    if (hold.LegIsTime) return turnSpeed(groundSpeedKt) * hold.LegTime / 60;
    return hold.HoldLegDistance;
}

std::array<geo::TLatLon, HoldPointCount> HoldRacetrack(plan::THold& hold, long double groundSpeedKt)
{
    const long double r = TurnRadius(groundSpeedKt);
    const long double legNm = HoldLegLength(hold, groundSpeedKt);
    const long double c = hold.InboundCourse;
    const bool right = hold.Turn == "R";
    // The pattern lies on the side of the turn: inbound course 90 with right turns puts P1 due
    // south of the fix, at 180.
    const long double side = right ? 90 : -90;

    const geo::TLatLon fix{hold.FixLat, hold.FixLon};
    const MagneticPlace fromFix(fix);
    const geo::TLatLon p1 = fromFix.along(c + side, 2 * r);
    const geo::TLatLon p3 = fromFix.along(c + 180, legNm);
    const geo::TLatLon p2 = MagneticPlace(p1).along(c + 180, legNm);
    hold.PatternPoints = {corner(p1), corner(p2), corner(p3)};

    std::array<geo::TLatLon, HoldPointCount> pts{};
    pts[0] = fix;
    // First turn, fix side to P1, in 20-degree steps.
    const MagneticPlace c1(fromFix.along(c + side, r));
    const DrawnCircle turn1(c1.place, r);
    // Bearings from the centre run from c + 70 down to c - 90. A right turn sweeps them upwards,
    // so the index is reversed: k = 9 fills point 1, at the fix, and k = 1 fills point 9. A left
    // turn takes them as they come and reaches P1 at point 9. The variation is added because
    // DrawnCircle expects true bearings.
    for (int k = 1; k <= 9; ++k)
        pts[right ? 10 - k : k] = turn1.at(c + 90 - 20 * k + c1.variationDeg);
    pts[10] = p1;
    pts[11] = p2;
    // Second turn, P2 to P3.
    const MagneticPlace c2(MagneticPlace(p3).along(c + side, r));
    const DrawnCircle turn2(c2.place, r);
    // Here the bearings rise from c + 110 to c + 270, so the right turn takes them in order,
    // ending on P3 at point 20, and the left turn is reversed, starting on P2 at point 12.
    for (int m = 1; m <= 9; ++m)
        pts[right ? 11 + m : 21 - m] = turn2.at(c + 90 + 20 * m + c2.variationDeg);
    pts[21] = p3;
    return pts;
}

void drawHoldRacetracks(MapRun& run)
{
    MapWorkerState& s = run.state;
    placeHolds(run, s.MapActiveHolds, s.MapHoldX, s.MapHoldY);
    s.MapActiveHoldsComputed = !s.MapActiveHolds.empty();
    s.MapSecHoldsComputed = false;
    // The secondary copies are only fresh while the secondary plan is edited.
    if (run.fields.EditingSec) {
        placeHolds(run, s.MapSecondaryHolds, s.MapSecHoldX, s.MapSecHoldY);
        s.MapSecHoldsComputed = !s.MapSecondaryHolds.empty();
    } else {
        // Nothing is placed, but the lists still match the hold list in length.
        s.MapSecHoldX.resize(s.MapSecondaryHolds.size());
        s.MapSecHoldY.resize(s.MapSecondaryHolds.size());
    }
}

} // namespace nd
