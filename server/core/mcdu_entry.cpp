/*
 * Passes MCDU button and keyboard presses to the flight plan code. A button press gets a context
 * holding the shared state, the database, the link, the kept writes and a copy of the current
 * aircraft values; a keyboard key needs only the shared state. The referenced objects belong to
 * the caller and must outlive this one.
 */
#include "server/core/mcdu_entry.h"

#include "server/fpln/mcdu_keys.h"

namespace core {

McduEntry::McduEntry(model::Fmgs& fmgs, navdb::Database& database, simlink::Link& link,
                     simlink::KeptWrites& kept)
    : fmgs_(fmgs), database_(database), link_(link), kept_(kept)
{
    // Runs before any key can arrive through this object, so the first press finds the start
    // values.
    fpln::startMcdu(fmgs_);
}

// The aircraft values stay at their defaults until the simulator pass
// provides them; the position is the one the main cycle last converted.
fpln::McduContext McduEntry::context() const
{
    fpln::AircraftValues aircraft;
    aircraft.AircraftLat = fmgs_.cycle.AircraftLat;
    aircraft.AircraftLon = fmgs_.cycle.AircraftLon;
    aircraft.MagVar = fmgs_.core.MagVar;
    aircraft.CruiseDesignSpeed = fmgs_.core.CruiseDesignSpeed;
    aircraft.FuelRate = fmgs_.core.FuelRate;
    aircraft.LocApprArmInhibit = fmgs_.core.LocApprArmInhibit;
    aircraft.GroundSpeed = fmgs_.core.GroundSpeed;
    aircraft.Heading = fmgs_.core.Heading;
    aircraft.DriftAngle = fmgs_.cycle.DriftAngle;
    aircraft.UtcHour = fmgs_.core.UtcHour;
    aircraft.UtcMinute = fmgs_.core.UtcMinute;
    aircraft.Ap1Engaged = fmgs_.cycle.Ap1Engaged;
    aircraft.StallSpeed = fmgs_.core.StallSpeed;
    return {fmgs_, database_, link_, kept_, aircraft};
}

void McduEntry::pressKey(fpln::McduKey key)
{
    // Built anew for each press, because the aircraft values in it are copies and would go stale
    // if kept.
    fpln::McduContext ctx = context();
    fpln::pressMcduKey(ctx, key);
}

void McduEntry::keyDown(std::uint16_t virtualKey)
{
    fpln::mcduKeyDown(fmgs_, virtualKey);
}

} // namespace core
