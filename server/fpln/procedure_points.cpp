/*
 * Converts procedure points into plan elements in three steps. The leg kind and the surrounding
 * legs give a position, if there is one; that position and the point's own data are written into
 * an element; a hold is then derived from the point and the finished element. The functions share
 * no state, so the caller passes each result on to the next.
 */
#include "server/fpln/procedure_points.h"

#include "common/geo/magnetic.h"
#include "platform/text/numbers.h"
#include "server/fpln/radial_intercept.h"

namespace fpln {

namespace {

constexpr std::int64_t AltitudeMultiplier = 160;
constexpr long double ClimbScale = 0.0001646L;
constexpr long double ClimbDivisor = 19.7494L;

// Where the heading flown from `from` meets the radial of the station: of the
// two crossings of the great circles, the one nearer the reference airport
// (the first on a tie). The far one keeps its longitude past 180. nullopt when
// the heading lies on the radial's own great circle.
std::optional<geo::TLatLon> radialInterceptPoint(geo::TLatLon from, long double heading,
                                                 geo::TLatLon station, long double radial,
                                                 geo::TLatLon reference)
{
    // A great circle needs two points, so each line gets a second one InterceptLineNm along its
    // course, with the magnetic variation taken at that line's own start.
    const geo::TLatLon from2 = geo::DestinationPoint(from.lat, from.lon, heading, InterceptLineNm,
                                                     geo::MagneticVariation(from.lat, from.lon));
    const geo::TLatLon station2 =
        geo::DestinationPoint(station.lat, station.lon, radial, InterceptLineNm,
                              geo::MagneticVariation(station.lat, station.lon));
    const std::optional<geo::TLatLon> crossing =
        geo::GreatCircleCrossing(from, from2, station, station2);
    if (!crossing) return std::nullopt;
    const geo::TLatLon c1 = *crossing;
    // Not geo::Antipode: the far crossing's longitude is left unwrapped.
    const geo::TLatLon c2{-c1.lat, c1.lon + 180};
    const long double d1 = geo::GreatCircleDistance(c1.lat, c1.lon, reference.lat, reference.lon);
    const long double d2 = geo::GreatCircleDistance(c2.lat, c2.lon, reference.lat, reference.lon);
    return d1 <= d2 ? c1 : c2;
}

// Later tests overwrite earlier ones, so min and max together leave "MAX".
void constraintKind(bool min, bool max, bool exact, std::string& kind)
{
    if (min) kind = "MIN";
    if (max) kind = "MAX";
    if (exact) kind = "EXACT";
}

} // namespace

long double runwayHeadingDistanceNm(std::int32_t altitudeFt)
{
    // Multiplied in 64 bits because a 32-bit product would overflow above about 13.4 million feet.
    // For 3000 ft the product is 480000, which gives about 4.0 NM.
    const std::int64_t product = std::int64_t{altitudeFt} * AltitudeMultiplier;
    return static_cast<long double>(product) * ClimbScale / ClimbDivisor;
}

std::optional<geo::TLatLon> procedurePointPosition(const model::TSIDPoints& p,
                                                   const PointLegs& legs)
{
    // The kinds are tested in a fixed order and the first flag set decides. These two already
    // carry their final position.
    if (p.IsLatLon || p.IsRdlDme) return geo::TLatLon{p.Lat, p.Lon};
    if (p.IsRwyHdg) {
        const geo::TLatLon s = legs.rwyHdgStart;
        const geo::TLatLon v = legs.rwyHdgVariationAt.value_or(s);
        // The altitude constraint sets the length of the leg; with a constraint of 0 only the
        // extra distance remains.
        return geo::DestinationPoint(s.lat, s.lon, legs.rwyHdgCourse,
                                     runwayHeadingDistanceNm(p.AltCstr) + legs.rwyHdgExtraNm,
                                     geo::MagneticVariation(v.lat, v.lon));
    }
    // Here the point's own coordinates are the centre of the DME circle, not the result. The
    // course is rounded to a whole degree, ties to even, so 92.5 becomes 92.
    if (p.IsDmeIntcpt)
        return geo::CourseDmeIntercept({p.Lat, p.Lon}, legs.previous,
                                       text::roundHalfEven32(p.CourseBefore), p.DmeDistance);
    // The point's coordinates are the station the radial starts from, and the course keeps its
    // fraction.
    if (p.IsIntcpt)
        return radialInterceptPoint(legs.previous, p.CourseBefore, {p.Lat, p.Lon}, p.Radial,
                                    legs.reference);
    return std::nullopt;
}

void writeProcedurePoint(const model::TSIDPoints& p, geo::TLatLon position, ProcedureSource source,
                         plan::TFPLN& e)
{
    e.Lat = position.lat;
    e.Lon = position.lon;
    // Only ever set here, so an element that already has the mark keeps it whatever the leg kind.
    if (p.IsRwyHdg || p.IsDmeIntcpt) e.ComputedPoint = true;
    e.Ident = p.Ident;
    e.Overfly = p.Overfly;
    e.SpeedCstr = p.SpeedCstr;
    e.AltCstr = p.AltCstr;
    constraintKind(p.SpeedMin, p.SpeedMax, p.SpeedExact, e.SpeedCstrKind);
    constraintKind(p.AltMin, p.AltMax, p.AltExact, e.AltCstrKind);
    // All six marks are assigned, so exactly one ends up true and a joined element loses its
    // earlier source.
    e.SidPoint = source == ProcedureSource::Sid;
    e.SidTransPoint = source == ProcedureSource::SidTransition;
    e.StarPoint = source == ProcedureSource::Star;
    e.StarTransPoint = source == ProcedureSource::StarTransition;
    e.ApprPoint = source == ProcedureSource::Approach;
    e.ViaPoint = source == ProcedureSource::Via;
}

// `e` must already have been through writeProcedurePoint, since the fix position and ident are
// read from it and not from `p`.
plan::THold procedureHold(const model::TSIDPoints& p, const plan::TFPLN& e)
{
    plan::THold h;
    h.FixLat = e.Lat;
    h.FixLon = e.Lon;
    h.InboundCourse = text::roundHalfEven32(p.HoldInbound);
    h.Turn = p.HoldTurn;
    h.FixIdent = e.Ident;
    h.LegIsTime = !p.HoldLegIsDistance;
    // The one leg value fills both fields, and LegIsTime tells which of them applies.
    h.LegTime = p.HoldLeg;
    h.HoldLegDistance = p.HoldLeg;
    return h;
}

} // namespace fpln
