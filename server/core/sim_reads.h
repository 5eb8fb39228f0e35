#pragma once
// The main read exchange of the input/output pass: every simulator value the
// pass converts, queued in one batch into a scratch area that is zero-filled
// before each pass (a value no read filled reads as 0).

#include "platform/simlink/link.h"
#include "platform/simlink/values.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <span>

namespace core {

// One entry per read; the names say what the raw bytes hold.
enum class SimRead : std::uint8_t {
    // Flight state
    BankAngle,
    PitchAttitude,
    RollRate,
    AngleOfAttack,
    LoadFactor,
    SlipBall,
    Ias,
    TrueAirspeed,
    Mach,
    MaxSpeed,
    SpeedTrend,
    GroundSpeed,
    RawLatitude,
    RawLongitude,
    Altitude,
    RadioAltitude,
    GroundElevation,
    VerticalSpeed,
    VerticalVelocity,
    MagVar,
    TrueHeading,
    AmbientWindSpeed,
    AmbientWindDirection,
    OnGround,
    AltimeterSetting,
    StallSpeed,
    DesignSpeedA,
    DesignSpeedB,
    CruiseDesignSpeed,
    DescentMachLimit,
    UtcHour,
    UtcMinute,
    // The simulator's autopilot and autothrottle
    ApMaster,
    ApHeading,
    ApAltitude,
    ApSpeed,
    ApMach,
    ApVerticalSpeed,
    AthrArm,
    AthrSpeedHold,
    AthrMachHold,
    FlightDirectorPitch,
    // Radios
    Nav1Bcd,
    Nav2Bcd,
    Adf1Bcd,
    Adf1Extension,
    Adf2Bcd,
    Adf2Extension,
    Nav1Ident,
    Nav2Ident,
    Adf1Ident,
    Adf2Ident,
    LocNeedle,
    GsNeedle,
    Nav1ToFrom,
    GsUsable,
    Nav1CodeFlags,
    Nav1Course,
    Nav2Course,
    Dme1Distance,
    Dme2Distance,
    Dme2Flags,
    Vor1Radial,
    Vor2Radial,
    Adf1Bearing,
    Adf2Bearing,
    GsTransmitterLat,
    GsTransmitterLon,
    LocInverseCourse,
    GsInclination,
    // Engines, fuel, APU
    N1Left,
    N1Right,
    N2Left,
    N2Right,
    EprLeft,
    EprRight,
    EgtLeft,
    EgtRight,
    FuelFlowLeft,
    FuelFlowRight,
    FuelOnBoard,
    FuelRate,
    Eng1Combustion,
    Eng2Combustion,
    Eng1AntiIce,
    Eng2AntiIce,
    ApuN,
    Throttle1Lever,
    Throttle2Lever,
    ThrottleAxis,
    // Flight controls, configuration, cabin
    ElevatorAxis,
    ElevatorOutput, // the elevator axis again: the pitch law's default output
    AileronAxis,
    RudderAxis,
    ElevatorReadback,
    FlapControl,
    FlapSurface,
    SlatSurface,
    GearNose,
    GearRight,
    GearLeft,
    LightSwitches,
    NoSmokingSign,
    SeatBeltsSign,
    WingAntiIce,
    ParkingBrake,
    Count
};

struct SimReadEntry
{
    SimRead id;
    std::uint16_t offset;
    std::uint8_t size; // bytes
};

inline constexpr std::size_t SimReadCount = static_cast<std::size_t>(SimRead::Count);

// The reads in queue order (the order does not matter to the simulator).
extern const std::array<SimReadEntry, SimReadCount> MainReads;

class MainReadScratch
{
public:
    MainReadScratch();

    // Zero-fills the scratch and queues every read of MainReads into it;
    // false (the chain ended) at the first queue call that fails.
    bool queue(simlink::Link& link);

    // The raw value of a read, decoded little-endian; T has the read's size.
    template <simlink::SpaceValue T> T get(SimRead r) const
    {
        assert(sizeof(T) == MainReads[index(r)].size);
        return simlink::decodeLE<T>(bytes_.data() + position_[index(r)]);
    }
    // The bytes of a read, e.g. an ident field.
    std::span<const std::uint8_t> bytes(SimRead r) const
    {
        return {bytes_.data() + position_[index(r)], MainReads[index(r)].size};
    }

private:
    static constexpr std::size_t index(SimRead r) { return static_cast<std::size_t>(r); }

    std::array<std::uint16_t, SimReadCount> position_{};
    std::array<std::uint8_t, 512> bytes_{};
};

} // namespace core
