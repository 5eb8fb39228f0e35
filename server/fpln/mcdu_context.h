#pragma once
// What a key press of the MCDU works on: the server context, the navigation
// database, the simulator link (INIT B reads and sets the fuel through it),
// the writes kept until they reach the simulator (the radios tuned) and the
// aircraft values the caller took from the last simulator pass.

#include "platform/simlink/kept_writes.h"
#include "platform/simlink/link.h"
#include "server/model/fmgs.h"
#include "server/navdb/database.h"

#include <cstdint>

namespace fpln {

struct AircraftValues
{
    long double AircraftLat = 0;       // degrees, north positive
    long double AircraftLon = 0;       // degrees, east positive
    long double MagVar = 0;            // degrees, east positive
    long double CruiseDesignSpeed = 0; // kt
    long double FuelRate = 0;          // kg/h
    bool LocApprArmInhibit = false;    // on the ground
    long double GroundSpeed = 0;       // kt
    long double Heading = 0;           // degrees magnetic
    long double DriftAngle = 0;        // heading minus track, degrees
    std::int32_t UtcHour = 0;          // the simulator's UTC clock
    std::int32_t UtcMinute = 0;
    bool Ap1Engaged = false;
    long double StallSpeed = 0; // kt
};

struct McduContext
{
    model::Fmgs& fmgs;
    navdb::Database& database;
    simlink::Link& link;
    simlink::KeptWrites& kept;
    AircraftValues aircraft{};
};

// The trip distance, time and fuel of both plans, after a plan edit.
void recomputeLegDistances(McduContext& ctx);

} // namespace fpln
