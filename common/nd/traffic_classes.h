#pragma once
// TCAS advisories from a short straight-line prediction of both aircraft,
// and the class each traffic slot shows on the ND. Degrees, ft, kt, ft/min.

namespace nd {

inline constexpr long double NoThreat = -999;

struct TThreatResult
{
    long double Tau = NoThreat; // s to the closest approach; NoThreat without an advisory
    bool IsRa = false;
    // Written with an RA only: the vertical speed to fly (ft/min) and where
    // the intruder is now.
    long double RaTargetVs = 0;
    bool RaIntruderAbove = false;
};

// Both aircraft flown straight at 0, 5, ..., 45, 48 and 49 s (the variation
// turns both headings true); the closest sample, the earliest on ties, gives
// tau. An advisory needs there less than 5 NM, at most 850 ft and tau below
// 49 s; its kind then follows the own altitude's band (no RA at or below
// 1,000 ft).
TThreatResult EvaluateTcasThreat(long double ownLat, long double ownLon, long double ownAltFt,
                                 long double ownHeadingDeg, long double ownGsKt,
                                 long double ownVsFtMin, long double lat, long double lon,
                                 long double altFt, long double headingDeg, long double gsKt,
                                 long double vsFtMin, long double variationDeg);

} // namespace nd
