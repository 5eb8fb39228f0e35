#pragma once
// The flight-plan records. The server keeps its plans, pilot waypoints and hold
// lists as vectors of these; nd-display keeps the same records for the plans it
// receives. Numbers start at zero and strings empty, so a default-constructed
// element is the zero-filled element a growing plan gets.
// Positions are degrees, north and east positive; texts are Latin-1 bytes.

#include <array>
#include <cstdint>
#include <string>

namespace plan {

// The unset sentinel: a cleared hold index, the leg values of hold elements.
inline constexpr std::int32_t Unset = -999;

// Position part of a flight-plan element; also a DIR TO candidate.
struct TFPLpoint
{
    std::string Ident;
    long double Lat = 0;
    long double Lon = 0;
    // Magnetic course (0..360) and great-circle length (NM) of the leg from this
    // element to the next; computed by the map worker and written back, Unset
    // where it draws no leg.
    long double LegCourse = 0;
    long double LegDistance = 0;
    // Zero, but carried by copies and by the situation file.
    std::array<long double, 2> reservedFloats{};
    std::int32_t SpeedCstr = 0; // kt, 0 = none
    std::int32_t AltCstr = 0;   // ft, 0 = none
    std::array<std::int32_t, 2> reservedInts{};
    std::string AltCstrKind;   // "MIN", "MAX", "EXACT" or empty
    std::string SpeedCstrKind; // "MIN", "MAX", "EXACT" or empty
    std::uint8_t reservedByte = 0;
    bool Overfly = false;
    bool SidPoint = false;       // departure runway or a point of the SID itself
    bool StarPoint = false;      // from a STAR, not from its transition
    bool SidTransPoint = false;  // from a SID transition
    bool StarTransPoint = false; // from a STAR transition
    bool ApprPoint = false;      // from an approach
    bool ViaPoint = false;       // from an approach VIA
    // Never set by the plan editors; sent with the leg flags to the displays.
    bool spareFlag = false;
    // Runway-heading and DME-intercept legs of an inserted procedure: sequenced
    // as soon as the aircraft is above AltCstr. The guidance also reads it as
    // its fly-by override.
    bool ComputedPoint = false;
    // ft; stored by the guidance when the element is sequenced, and also
    // written back by the map worker as the predicted altitude of its descent
    // profile.
    std::int32_t PassAltitude = 0;
    long double reservedFloat = 0; // zero; carried
    bool RunwayPoint = false;      // runway point of an inserted approach
};

// Plan-level results of the map worker; only element 0 carries them.
struct LevelOffPoint
{
    long double distanceNm = 0; // 0 = none
    long double lat = 0;
    long double lon = 0;
};

struct ProfilePoint // top of descent, FL100
{
    long double distanceNm = 0; // plan distance still to go from the point; 0 = none
    long double lat = 0;
    long double lon = 0;
    std::int32_t index = 0; // element that follows the point; Unset = none
};

struct DecelPoint
{
    long double lat = 0;
    long double lon = 0;
    bool found = false;
    std::int32_t index = 0; // element that follows the point
};

// Block of an element that the plan editors never write: zero in a new element,
// filled by the map worker for the active plan, saved with the situation.
struct ComputedBlock
{
    std::string reservedText;
    std::array<long double, 3> reservedFloats{};
    LevelOffPoint levelOff;
    ProfilePoint topOfDescent;
    ProfilePoint fl100;
    DecelPoint decel;
};

// One flight-plan element: a waypoint, a discontinuity, or one of the three
// elements of a holding pattern (see kinds.h).
struct TFPLN : TFPLpoint
{
    ComputedBlock computed;
    bool HoldEntry = false; // the fix of a holding pattern; its hold leg follows
    bool HoldExit = false;  // the copy of the fix that ends a holding pattern
    // Index of the element's hold in the plan's hold list; Unset after the hold
    // was cleared.
    std::int32_t HoldIndex = 0;

    TFPLpoint& point() { return *this; }
    const TFPLpoint& point() const { return *this; }
};

struct PatternPoint
{
    long double lat = 0;
    long double lon = 0;
};

// A holding pattern of a plan, kept in the plan's hold list.
struct THold
{
    long double FixLat = 0;
    long double FixLon = 0;
    // End of the first turn, end of the outbound leg, start of the inbound leg;
    // zero when the hold is created, computed and written back by the map worker.
    std::array<PatternPoint, 3> PatternPoints{};
    std::int32_t InboundCourse = 0;  // degrees
    std::string Turn;                // "L" or "R"
    std::string FixIdent;            // Ident of the fix element the hold belongs to
    bool LegIsTime = false;          // outbound leg given as a time, else a distance
    long double LegTime = 0;         // minutes
    long double HoldLegDistance = 0; // NM
    std::int32_t PlanIndex = 0;      // index of the fix element in its plan
};

} // namespace plan
