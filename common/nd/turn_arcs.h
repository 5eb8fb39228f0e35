#pragma once
// Step 10 of the map run, second half: the turn arc at every active-plan
// point, so that the ND path turns at the waypoints instead of at a corner.
// A fly-by arc cuts the corner between the legs; at a point to be flown over
// the turn starts at the point and swings toward the next one. Points 0, 10
// and 20 of an arc are its start, middle and end.

#include "common/geo/geodesy.h"
#include "common/nd/map_run.h"
#include "common/nd/map_worker_state.h"

#include <array>
#include <optional>

namespace nd {

using TurnArc = std::array<geo::TLatLon, TurnArcPointCount>;

enum class TurnDirection { Unknown, Right, Left };

// Right or left from the inbound to the outbound true course; Unknown when
// they are equal.
TurnDirection turnDirection(long double inDeg, long double outDeg);

struct FlyByArc
{
    TurnArc points; // tangent point on the inbound leg to the one on the outbound leg
    geo::TLatLon centre;
};

// The arc of radius r (NM) between the legs previous -> waypoint -> next.
// nullopt when the tangent points would lie beyond either leg (or the angle
// is not a number), or when the direction is Unknown both from the courses
// and from `lastDirection`. `lastDirection` is the direction of the previous
// turn of the run and is updated.
std::optional<FlyByArc> flyByArc(geo::TLatLon previous, geo::TLatLon waypoint, geo::TLatLon next,
                                 long double r, TurnDirection& lastDirection);

// The turn after flying over `waypoint`, as the aircraft flies it: point 0
// the waypoint, 1-19 on the circle of radius r (on the side of the turn
// direction, right when the courses are equal), swept in the turn direction
// to the point 20 where the tangent to `next` leaves the circle. When `next`
// lies inside the circle the sweep ends at its bearing and point 20 is
// `next`. Updates `lastDirection`.
TurnArc overflyTurn(geo::TLatLon previous, geo::TLatLon waypoint, geo::TLatLon next, long double r,
                    TurnDirection& lastDirection);

// MapTurnArcX/Y and MapTurnArcShown sized to the active copy, every point
// not shown, then the arc of every point from the second to the
// second-to-last, placed with the fixed-centre projection. MapTurnCentre
// holds the centre of the last fly-by arc.
void drawTurnArcs(MapRun& run);

} // namespace nd
