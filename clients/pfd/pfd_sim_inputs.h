#pragma once
// The PFD's 50 ms simulator batch: 44 reads in one exchange, converted to
// display units with a few derived values (flap lever detent, flap/slat
// configuration, gear, the first officer's switches, baro and altitude, the
// ILS receiver flags), and the ILS ident, frequency and DME texts set.
//
// A failed queue call or exchange skips the whole batch: nothing is
// converted and every value keeps its previous contents. In first-officer
// mode the batch also writes the frame values `LsOn` and `BaroStd`, which
// the reader leaves to the simulator on that side.

#include "clients/pfd/pfd_frame_values.h"
#include "clients/pfd/pfd_sim_values.h"
#include "platform/scene/objects.h"
#include "platform/simlink/link.h"
#include "platform/simlink/offset_reads.h"

#include <cstddef>
#include <span>

namespace pfd {

// The reads of one batch, in table order.
enum class PfdRead : std::size_t {
    GroundElevation,  // 0x0020 s32, m x 256
    MagVar,           // 0x02A0 s16, 65536ths of a turn
    GroundSpeed,      // 0x02B4 s32, 65536ths of a m/s
    Ias,              // 0x02BC s32, 128ths of a knot
    BarberPoleSpeed,  // 0x02C4 s32, 128ths of a knot
    VerticalSpeed,    // 0x02C8 s32, 256ths of a m/s
    DmeDistance,      // 0x0300 u16, tenths of a NM
    BaroSetting,      // 0x0330 u16, sixteenths of a hPa
    IlsFrequency,     // 0x0350 u16, BCD of the digits after the 1
    OnGround,         // 0x0366 u16
    SlipBall,         // 0x036E s8
    StallSpeed,       // 0x0538 f64, ft/s
    StallSpeedClean,  // 0x0540 f64, ft/s
    GreenDotSpeed,    // 0x0550 f64, ft/s
    TrueHeading,      // 0x0580 u32, 2^32ths of a turn
    ApVerticalSpeed,  // 0x07F2 s16, ft/min
    LocInverseCourse, // 0x0870 u16, 65536ths of a turn
    FlapControl,      // 0x0BDC s32, 0 .. 16383
    NoseGear,         // 0x0BEC s32, 0 up
    RightGear,        // 0x0BF0 s32
    LeftGear,         // 0x0BF4 s32
    IlsFlags,         // 0x0C4D u8
    Mach,             // 0x11C6 u16, 20480ths
    Engine1N1,        // 0x2010 f64, percent
    Engine2N1,        // 0x2110 f64, percent
    LocNeedle,        // 0x2AAC f32
    GsNeedle,         // 0x2AB0 f32
    SideVelocity,     // 0x2DC8 f64, ft/s
    AngleOfAttack,    // 0x2ED0 f64, radians
    FdPitch,          // 0x2EE8 f64, degrees
    FdBank,           // 0x2EF0 f64, degrees
    AttitudePitch,    // 0x2F70 f64, degrees
    AttitudeBank,     // 0x2F78 f64, degrees
    IlsIdent,         // 0x3000, 6 characters
    SpeedTrend,       // 0x3070 f64, ft/s2
    FlapAngle,        // 0x30F0 s16, 256ths of a degree
    SlatAngle,        // 0x30F8 s16, 256ths of a degree
    RadioAltitude,    // 0x31E4 s32, 65536ths of a metre
    Altitude,         // 0x3324 s32, ft
    ElevatorAxis,     // 0x3328 s16
    AileronAxis,      // 0x332A s16
    PressureAltitude, // 0x34B0 f64, metres
    FoEfisSwitches,   // 0x66CD u8: bit 4 FD, 5 LS, 6 baro + 256, 7 STD
    FoBaro,           // 0x66CE u8: (byte + 2799) / 100 inHg
    Count,
};

std::span<const simlink::OffsetRead> pfdReadTable();

// The scene texts the batch keeps equal to the ILS receiver; any may be
// absent.
struct IlsTextObjects
{
    scene::Text* ident = nullptr;     // `ILSID`
    scene::Text* frequency = nullptr; // `ILSfreq`
    scene::Node* dme = nullptr;       // `ILSDME`, shown while a DME answers
};

// The flap/slat configuration 0..5 of slat angle `slatDeg` and flap angle
// `flapDeg` against the frame's position tables: a position matched within
// 1 degree on both surfaces, else one above the highest position either
// surface has passed, else 0.
std::int32_t flapConfig(double slatDeg, double flapDeg, const PfdFrameValues& frame);

// Converts one good exchange into `values` (and `frame` in first-officer mode).
void applyPfdReads(const simlink::OffsetReads& reads, bool firstOfficerMode, PfdSimValues& values,
                   PfdFrameValues& frame, const IlsTextObjects& ils);

class PfdSimInputs
{
public:
    PfdSimInputs(PfdSimValues& values, PfdFrameValues& frame, bool firstOfficerMode,
                 IlsTextObjects ils);

    // One batch; false when it was skipped.
    bool run(simlink::Link& link);

private:
    PfdSimValues& values_;
    PfdFrameValues& frame_;
    const bool firstOfficerMode_;
    IlsTextObjects ils_;
    simlink::OffsetReads reads_;
};

} // namespace pfd
