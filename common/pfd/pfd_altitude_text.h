#pragma once
// The altitude as the PFD shows it: whole hundreds in the window, the rest on
// the rolling drum. Below sea level the window reads "-" and two digits
// ("-02" at -250 ft) and the drum runs on the size of the remainder, so the
// digits it shows are the feet beyond the hundreds either way.

#include <cstdint>
#include <string>

namespace pfd {

struct AltitudeSplit
{
    std::int32_t hundreds = 0;  // toward zero
    std::int32_t remainder = 0; // whole feet beyond them, signed like the altitude
};

// Altitude (ft) split as above; NaN gives zeros.
AltitudeSplit splitAltitude(long double altitudeFt);

// Hundreds of feet with three digits ("005", "042", "350"), or "-" and at
// least two digits for a negative value or below sea level ("-02", "-00").
std::string altitudeHundredsText(std::int32_t hundreds, bool belowSeaLevel);

inline constexpr long double HpaPerInHg = 33.860875966139126L;

// A baro setting in hundredths of an inch of mercury as the PFD and the FCU
// write it: its first two digits, ".", the next two (2992 reads "29.92").
std::string baroInchesText(std::int64_t hundredths);

// Height of the drum's first "00" (scene units, 0.15 per 10 ft).
float altitudeDrumHeight(std::int32_t remainder);

} // namespace pfd
