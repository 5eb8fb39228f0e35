#pragma once
// Terminal procedures as the server reads them from the procedure files, and
// the departure and arrival recorded in each plan when one is inserted.
// Positions are degrees, north and east positive; texts are Latin-1 bytes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace model {

// The first transition of every SID and STAR, and the first VIA of every
// approach: the choice of none.
inline constexpr std::string_view NoTransitionName = "NO TRANS";
inline constexpr std::string_view NoViaName = "NO VIA";

// One procedure point or leg. Exactly one kind flag is set by the readers, or
// none for a kind they do not handle (the point then has its ident alone).
struct TSIDPoints
{
    std::string Ident;
    std::string HoldTurn; // "L" or "R"
    bool Overfly = false;
    bool IsRwyHdg = false;    // runway heading up to an altitude
    bool IsLatLon = false;    // fix given by latitude and longitude
    bool IsRdlDme = false;    // radial/distance fix, position computed on reading
    bool IsIntcpt = false;    // heading until a radial of a reference is intercepted
    bool IsDmeIntcpt = false; // course until a DME distance from a reference
    bool HasHold = false;
    bool HoldLegIsDistance = false; // else the outbound leg is a time
    std::int32_t AltCstr = 0;       // ft
    bool AltMin = false;
    bool AltMax = false;
    bool AltExact = false;
    std::int32_t SpeedCstr = 0; // kt
    bool SpeedMin = false;
    bool SpeedMax = false;
    bool SpeedExact = false;
    // The fix, or the reference of INTCPT and DMEINTCPT legs.
    long double Lat = 0;
    long double Lon = 0;
    long double Radial = 0;       // degrees, INTCPT
    long double CourseBefore = 0; // degrees magnetic: heading before INTCPT, course of DMEINTCPT
    long double DmeDistance = 0;  // NM, DMEINTCPT
    long double HoldLeg = 0;      // NM, or minutes
    long double HoldInbound = 0;  // degrees
    // Origin marks, written by the procedure insertions; 0 after reading.
    bool FromSidTrans = false;
    bool FromStarTrans = false;
    bool FromVia = false;
    bool FromAppr = false;
    bool IsRwy = false; // runway point of an approach
};

// A transition, or an approach VIA.
struct Ttrans
{
    std::string Name;
    std::vector<TSIDPoints> Points;
};

struct TSIDroute
{
    std::string Name;
    std::string Runway;
    std::vector<TSIDPoints> Points;
    std::vector<Ttrans> Transitions; // element 0 is "NO TRANS", without points
};

struct TSTARroute
{
    std::string Name;
    std::vector<TSIDPoints> Points;
    std::vector<Ttrans> Transitions; // element 0 is "NO TRANS", without points
};

struct TAPPR
{
    std::string Name;
    std::string Runway;
    std::vector<TSIDPoints> Points;
    std::vector<Ttrans> Vias; // element 0 is "NO VIA", without points
    bool IsIls = false;
    std::string Kind;      // "ILS", "VOR", "LOC", "NDB", "GPS", "RNAV" or empty
    std::string Course;    // header text (ILS, VOR, LOC, NDB)
    std::string Frequency; // header text (ILS, VOR, LOC, NDB)
};

// The departure inserted into a plan; empty until then.
struct TSID
{
    std::string Runway;
    std::string Sid;
    std::string Transition; // "NO TRANS" when none was chosen
};

// The arrival inserted into a plan; empty until then.
struct TselAPPR
{
    std::string ApprName;
    std::string ViaName; // "NO VIA" when none was chosen
    std::string StarName;
    std::string TransName; // "NO TRANS" when none was chosen
    std::string Runway;
    bool IlsApproach = false;
};

// An ILS approach is one chosen (named) and of the ILS kind: the mode logic,
// the beam laws, the NAV heading and the FMA all go by this, so none of them
// flies or shows a beam the others ignore.
inline bool isIlsApproach(const TselAPPR& arrival)
{
    return !arrival.ApprName.empty() && arrival.IlsApproach;
}

} // namespace model
