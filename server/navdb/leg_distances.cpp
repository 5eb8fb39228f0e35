/*
 * Works out trip distance, time and fuel for both flight plans and stores them in each plan's
 * InitB. The distance comes first, because the time is derived from it and the fuel from the
 * unrounded time. The flight plan elements are only read, so the calculation can be repeated after
 * each edit.
 */
#include "server/navdb/leg_distances.h"

#include "common/geo/geodesy.h"
#include "common/plan/kinds.h"
#include "platform/text/numbers.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace navdb {

namespace {

std::int64_t roundedLeg(long double lat1, long double lon1, long double lat2, long double lon2)
{
    return text::roundHalfEven(geo::GreatCircleDistance(lat1, lon1, lat2, lon2));
}

std::int32_t tripDistance(const std::vector<plan::TFPLN>& elements, const model::Tapt& from,
                          const model::Tapt& to)
{
    if (elements.empty()) {
        if (from.icao.empty()) return 0;
        return text::saturate32(roundedLeg(from.lat, from.lon, to.lat, to.lon));
    }
    std::vector<const plan::TFPLN*> legs;
    for (const plan::TFPLN& e : elements)
        if (!plan::isDiscontinuity(e)) legs.push_back(&e);
    if (legs.empty()) return 0;

    std::int64_t nm = 0;
    // With a single element this loop adds nothing; front and back are then the same point, and
    // the two legs below still count.
    for (std::size_t i = 0; i + 1 < legs.size(); ++i)
        nm += roundedLeg(legs[i]->Lat, legs[i]->Lon, legs[i + 1]->Lat, legs[i + 1]->Lon);
    nm += roundedLeg(legs.back()->Lat, legs.back()->Lon, to.lat, to.lon);
    nm += roundedLeg(legs.front()->Lat, legs.front()->Lon, from.lat, from.lon);
    return text::saturate32(nm);
}

void computePlan(fpln::PlanRef plan, long double speedKt, long double fuelRateKgPerHour)
{
    model::McduInitB& b = plan.InitB;
    b.TripDistance = tripDistance(plan.Fpln, plan.FromAirport, plan.ToAirport);
    // Written as a negation so that NaN takes this branch as well as zero and negative speeds.
    if (!(speedKt > 0)) {
        b.TripHours = 0;
        b.TripMinutes = 0;
        b.TripFuel = 0;
        return;
    }
    const long double hours = b.TripDistance / speedKt;
    const long double whole = std::trunc(hours);
    b.TripHours = text::truncToInt32(hours);
    b.TripMinutes = text::roundHalfEven32((hours - whole) * 60);
    // Dividing by 100 before rounding and by 10 after it gives tenths of a tonne: 1.5 h at 2450
    // kg/h is 36.75, rounded to 37 and stored as 3.7.
    b.TripFuel = text::roundHalfEven(hours * fuelRateKgPerHour / 100) / 10.0L;
}

} // namespace

void recomputeLegDistances(fpln::State& plans, long double cruiseDesignSpeedKt,
                           long double fuelRateKgPerHour)
{
    computePlan(fpln::activePlan(plans), cruiseDesignSpeedKt, fuelRateKgPerHour);
    computePlan(fpln::secondaryPlan(plans), cruiseDesignSpeedKt, fuelRateKgPerHour);
}

} // namespace navdb
