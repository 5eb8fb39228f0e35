#pragma once
// Records of the navigation database as the server's readers fill them and the
// MCDU pages, the leg distances and the main cycle read them.
// Positions are degrees, north and east positive; texts are Latin-1 bytes.

#include "common/plan/records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace model {

// One runway of an airport.
struct Tpiste
{
    std::string heading; // the file's three heading columns as they stand
    std::string ident;   // e.g. "09", "27L"
    std::int32_t lengthM = 0;
    long double ilsFrequencyMhz = 0;
    std::int32_t ilsCourseDeg = 0;
    bool ilsPresent = false;
    std::int32_t elevationFt = 0;
    long double lat = 0;
    long double lon = 0;
    // Left empty by the readers; carried by the situation files.
    std::vector<std::string> texts;
};

// Origin or destination airport of a plan, with its runways in file order.
struct Tapt
{
    bool found = false;
    std::string name; // name columns of the last runway line read for it
    std::string icao;
    std::vector<Tpiste> runways;
    long double lat = 0;
    long double lon = 0;
};

// PROG page bearing/distance reference.
struct TProgBRDdist
{
    std::string ident; // the text searched for
    long double lat = 0;
    long double lon = 0;
    bool found = false;
};

// One match of an ident lookup: a navaid, a fix ("FIX") or a pilot waypoint
// ("PILOT").
struct TNAVAID
{
    std::string ident;
    std::string type; // four navaid-file columns as they stand ("VOR "), "FIX", "PILOT"
    long double lat = 0;
    long double lon = 0;
    std::string name;
    long double frequency = 0; // the number written in the file (MHz or kHz); 0 for fixes
};

struct TAirwayFixCheck
{
    bool airwayFound = false;
    bool fixOnAirway = false;
};

// Common fix of two airways.
struct TAWYintersection
{
    bool found = false; // both airways exist
    std::string fix;    // empty when they have no fix in common
};

// One row of the AIRWAYS page.
struct TAWY
{
    std::vector<plan::TFPLN> points; // the expanded points of the row
    std::string airway;
    std::string toFix; // empty until the row is completed
};

} // namespace model
