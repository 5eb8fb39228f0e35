// EvaluateTcasThreat and step 7 of a map run: every traffic slot classified
// and placed, then the TCAS panel's display filters.
#include "common/nd/traffic_classes.h"

#include "common/geo/geodesy.h"
#include "common/nd/map_run.h"
#include "common/nd/projection.h"
#include "common/nd/run_projection.h"
#include "common/wire/traffic_words.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace nd {

namespace {

constexpr std::array<long double, 12> SampleTimesS{0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 48, 49};
constexpr long double LastSampleS = 49;
constexpr long double ThreatRangeNm = 5;
constexpr long double ThreatHeightFt = 850;
constexpr long double RaClimbFtMin = 700;

// Advisory limits by own altitude: above `floorFt`, a TA when tau <= taTau
// (below it for the top band), an RA when also tau <= raTau and the vertical
// separation <= raHeightFt.
struct Band
{
    long double floorFt;
    long double taTauS;
    bool taTauStrict;
    long double raTauS; // negative: never an RA
    long double raHeightFt;
};
constexpr std::array<Band, 6> Bands{{
    {20000, 49, true, 35, 700},
    {10000, 45, false, 30, 600},
    {5000, 40, false, 25, 600},
    {2350, 30, false, 20, 600},
    {1000, 25, false, 15, 600},
    {-INFINITY, 20, false, -1, 0},
}};

// The distance flown in t seconds at gsKt.
geo::TAngle flownArc(long double gsKt, long double t)
{
    return geo::DistanceArc(gsKt * t / 3600);
}

constexpr long double ProxRangeNm = 6;
constexpr long double ProxHeightFt = 1200;
constexpr long double OtherRangeNm = 40;
constexpr long double OtherHeightFt = 9900;
constexpr long double ThreatBandFt = 2700;
constexpr long double FarBandFt = 9900;

} // namespace

namespace {

// The own aircraft's predicted positions at the samples: the same for every
// slot of a run.
struct Track
{
    std::array<geo::TPlace, SampleTimesS.size()> at;
    long double gsKt;
};

Track trackOf(long double lat, long double lon, long double headingDeg, long double gsKt,
              long double variationDeg)
{
    const geo::TPlace from = geo::PlaceOf(lat, lon);
    const geo::TAngle course = geo::CourseAngle(headingDeg, variationDeg);
    Track t{{}, gsKt};
    for (std::size_t i = 0; i < SampleTimesS.size(); ++i)
        t.at[i] =
            geo::PlaceOf(geo::SafeDestinationPoint(from, course, flownArc(gsKt, SampleTimesS[i])));
    return t;
}

// Beyond this distance at the first sample the two cannot close within the
// threat range by the last one: each flies at most its ground speed (the
// destinations land a little short), and the margin covers the rounding.
long double unreachableNm(long double ownGsKt, long double gsKt)
{
    constexpr long double MarginNm = 1;
    return ThreatRangeNm + (std::fabs(ownGsKt) + std::fabs(gsKt)) * LastSampleS / 3600 + MarginNm;
}

TThreatResult threatAgainst(const Track& own, long double ownAltFt, long double ownVsFtMin,
                            long double lat, long double lon, long double altFt,
                            long double headingDeg, long double gsKt, long double vsFtMin,
                            long double variationDeg)
{
    auto heightFt = [&](long double t) {
        return std::fabs((ownAltFt + ownVsFtMin * t / 60) - (altFt + vsFtMin * t / 60));
    };
    // Cheap tests first: a threat needs the heights within the band at some
    // sample and the two near enough to meet.
    if (std::none_of(SampleTimesS.begin(), SampleTimesS.end(),
                     [&](long double t) { return heightFt(t) <= ThreatHeightFt; }))
        return {};

    const geo::TPlace from = geo::PlaceOf(lat, lon);
    const geo::TAngle course = geo::CourseAngle(headingDeg, variationDeg);
    long double closestNm = 0;
    long double closestHeightFt = 0;
    long double tau = 0;
    for (std::size_t i = 0; i < SampleTimesS.size(); ++i) {
        const long double t = SampleTimesS[i];
        const geo::TLatLon other = geo::SafeDestinationPoint(from, course, flownArc(gsKt, t));
        const long double nm = geo::GreatCircleDistance(own.at[i], geo::PlaceOf(other));
        if (i == 0 && nm > unreachableNm(own.gsKt, gsKt)) return {};
        if (i > 0 && !(nm < closestNm)) continue;
        closestNm = nm;
        closestHeightFt = heightFt(t);
        tau = t;
    }

    TThreatResult r;
    if (!(closestNm < ThreatRangeNm && closestHeightFt <= ThreatHeightFt && tau < LastSampleS))
        return r;
    for (const Band& band : Bands) {
        if (!(ownAltFt > band.floorFt)) continue;
        const bool ta = band.taTauStrict ? tau < band.taTauS : tau <= band.taTauS;
        if (!ta) break;
        r.Tau = tau;
        if (tau <= band.raTauS && closestHeightFt <= band.raHeightFt) {
            r.IsRa = true;
            r.RaIntruderAbove = ownAltFt < altFt;
            r.RaTargetVs = vsFtMin + (r.RaIntruderAbove ? -RaClimbFtMin : RaClimbFtMin);
        }
        break;
    }
    return r;
}

} // namespace

TThreatResult EvaluateTcasThreat(long double ownLat, long double ownLon, long double ownAltFt,
                                 long double ownHeadingDeg, long double ownGsKt,
                                 long double ownVsFtMin, long double lat, long double lon,
                                 long double altFt, long double headingDeg, long double gsKt,
                                 long double vsFtMin, long double variationDeg)
{
    return threatAgainst(trackOf(ownLat, ownLon, ownHeadingDeg, ownGsKt, variationDeg), ownAltFt,
                         ownVsFtMin, lat, lon, altFt, headingDeg, gsKt, vsFtMin, variationDeg);
}

void classifyTraffic(MapRun& run)
{
    const MapWorkerFields& f = run.fields;
    MapWorkerState& s = run.state;
    const long double ownAlt = static_cast<long double>(run.live.AltitudeHundreds) * 100;
    std::optional<Track> ownTrack; // made at the first slot in use
    const NdProjector project = runProjector(f, s);
    const geo::TPlace aircraft = geo::PlaceOf(s.MapAircraftLat, s.MapAircraftLon);
    for (std::size_t i = 0; i < TrafficSlotCount; ++i) {
        std::string& cls = s.MapTrafficClass[i];
        if (!run.live.TrafficUsed[i]) {
            cls = wire::kTrafficHide;
            continue;
        }
        if (f.NdMode != NdModePlan) {
            const NdXY p = project({s.MapTrafficLat[i], s.MapTrafficLon[i]});
            s.MapTrafficX[i] = p.x;
            s.MapTrafficY[i] = p.y;
        }
        if (!ownTrack)
            ownTrack = trackOf(s.MapAircraftLat, s.MapAircraftLon, f.Hdg, f.Gs, f.Variation);
        const TThreatResult r = threatAgainst(
            *ownTrack, ownAlt, f.Vs, s.MapTrafficLat[i], s.MapTrafficLon[i], s.MapTrafficAlt[i],
            s.MapTrafficHeading[i], s.MapTrafficGs[i], s.MapTrafficVs[i], f.Variation);
        if (r.Tau != NoThreat) {
            if (r.IsRa) {
                cls = wire::kTrafficRa;
                s.MapRaPresent = true;
                s.MapRaTargetVs = r.RaTargetVs;
                s.MapRaIntruderAbove = r.RaIntruderAbove;
            } else {
                cls = wire::kTrafficTa;
                s.MapTaPresent = true;
            }
        } else {
            const long double d = geo::GreatCircleDistance(
                aircraft, geo::PlaceOf(s.MapTrafficLat[i], s.MapTrafficLon[i]));
            const long double h = std::fabs(s.MapTrafficAlt[i] - ownAlt);
            if (d <= ProxRangeNm && h <= ProxHeightFt)
                cls = wire::kTrafficProx;
            else if (d <= OtherRangeNm && h <= OtherHeightFt)
                cls = wire::kTrafficOther;
            else
                cls = wire::kTrafficHide;
        }

        // The TCAS panel's filters, in this order.
        const long double dh = s.MapTrafficAlt[i] - ownAlt;
        if (f.TcasStandby) cls = wire::kTrafficHide;
        if (f.TaOnly && cls == wire::kTrafficRa) {
            cls = wire::kTrafficTa;
            s.MapRaPresent = false;
        }
        if (f.BandThreat) {
            const bool advisory = s.MapTaPresent || s.MapRaPresent;
            if (!advisory && (cls == wire::kTrafficOther || cls == wire::kTrafficProx))
                cls = wire::kTrafficHide;
            if (advisory && std::fabs(dh) > ThreatBandFt) cls = wire::kTrafficHide;
        }
        if (f.BandAll && std::fabs(dh) > ThreatBandFt) cls = wire::kTrafficHide;
        if (f.BandAbove && (dh > FarBandFt || dh < -ThreatBandFt)) cls = wire::kTrafficHide;
        if (f.BandBelow && (dh < -FarBandFt || dh > ThreatBandFt)) cls = wire::kTrafficHide;
        if (!f.TrafficShown) cls = wire::kTrafficHide;
    }
}

} // namespace nd
