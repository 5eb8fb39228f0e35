#pragma once
// The ND client's own view of the simulator, polled every 50 ms: the panels'
// user-area bytes in one exchange, the aircraft and radio values in a second.
// Each exchange stands alone: a failed one keeps that part's last values and
// does not stop the other. The poll only reads and stores.

#include "clients/nd/nd_client_state.h"
#include "platform/scene/node.h"
#include "platform/simlink/link.h"
#include "platform/simlink/offset_reads.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ndclient {

using simlink::OffsetRead;
using simlink::OffsetReads;

// Exchange 1: user-area bytes, one byte each.
enum class UserByte : std::size_t {
    NavSelectorBits, // 0x78EE, bits 4-7: traffic band and TCAS mode
    TcasMode,        // 0x7B91, 0 = TCAS on
    EfisFilterBits,  // 0x66CA, bit 5: terrain on the ND
    FoEfisSwitches,  // 0x66CD, bits 0-1 and 2-3: the two selectors
    FoNdMode,        // 0x66CB, mode - 1
    FoNdRange,       // 0x66CC, range index 0..5
    FoEfisOption,    // 0x66CF
    Count,
};

// Exchange 2: aircraft and radio values.
enum class AircraftRead : std::size_t {
    TrueAirspeed,      // 0x02B8 s32, 128ths of a knot
    WindSpeed,         // 0x0E90 u16, knots
    WindDirection,     // 0x0E92 u16, 65536ths of a turn
    Latitude,          // 0x0560 s64
    Longitude,         // 0x0568 s64
    MagneticVariation, // 0x02A0 s16, 65536ths of a turn
    TrueHeading,       // 0x0580 u32, 2^32ths of a turn
    Altitude,          // 0x3324 s32, feet
    LocNeedle,         // 0x0C48 s8, -127..127
    GlideslopeNeedle,  // 0x0C49 s8
    GroundSpeed,       // 0x02B4 s32, 65536ths of a metre per second
    LateralVelocity,   // 0x2DC8 f64, feet per second
    VerticalSpeed,     // 0x02C8 s32, 256ths of a metre per second
    Nav1Ident,         // 0x3000, 6 bytes
    Nav1Bcd,           // 0x0350 u16
    Adf1Ident,         // 0x303E, 6 bytes
    Adf1Bcd,           // 0x034C u16
    Adf1Extension,     // 0x0356 u16: thousands, tenths
    Nav1Radial,        // 0x0C50 u16, 65536ths of a turn
    Adf1Bearing,       // 0x0C6A s16, 65536ths of a turn
    Adf2Ident,         // 0x02DC, 6 bytes
    Nav2Bcd,           // 0x0352 u16
    Adf2Bcd,           // 0x02D4 u16
    Adf2Extension,     // 0x02D6 u16
    Nav2Radial,        // 0x0C60 u16
    Adf2Bearing,       // 0x02D8 s16
    Nav2Ident,         // 0x301F, 6 bytes
    LocInverseHeading, // 0x0870 u16, 65536ths of a turn
    Vor1Dme,           // 0x0300 u16, tenths of a NM
    Vor1DmeFlags,      // 0x0C4D u8, bit 0
    Nav1Course,        // 0x0C4E u16, degrees
    Nav1ToFrom,        // 0x0C4B s8
    Vor2Dme,           // 0x0306 u16, tenths of a NM
    Vor2DmeFlags,      // 0x07C0 u8, bit 0
    Count,
};

std::span<const OffsetRead> userByteTable();
std::span<const OffsetRead> aircraftReadTable();

// Stores exchange 1; the first officer's EFIS bytes count only in
// first-officer mode. A range index above 5 keeps the range.
void applyUserBytes(const OffsetReads& reads, NdClientState& state, bool firstOfficerMode);
// Stores exchange 2, and moves `deviationBar` (the course deviation bar, when
// present) along its course line: dots at +-0.5 and +-1.
void applyAircraftReads(const OffsetReads& reads, NdClientState& state, scene::Node* deviationBar);

class SimPoll
{
public:
    SimPoll(NdClientState& state, bool firstOfficerMode, scene::Node* deviationBar);

    // One tick: both exchanges, each applied only when it went through.
    void run(simlink::Link& link);

private:
    NdClientState& state_;
    const bool firstOfficerMode_;
    scene::Node* deviationBar_;
    OffsetReads userBytes_;
    OffsetReads aircraft_;
};

} // namespace ndclient
