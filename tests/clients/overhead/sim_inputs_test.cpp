// The simulator values of one read batch, converted into the state.

#include "clients/overhead/overhead_offsets.h"
#include "clients/overhead/sim_inputs.h"
#include "platform/simlink/memory_link.h"

#include <functional>
#include <gtest/gtest.h>

using namespace overhead;

namespace {

// Puts raw simulator values into an in-memory link, reads them in one batch and checks what the
// conversion leaves in the state. A table row pairs a function that sets the raw value with one
// that picks the resulting field. convertedFrom runs the whole path with a new link and a new
// state each time, so a row sees only its own values and zeros elsewhere. The last test looks at
// the batch itself: its order, its sizes and the two values taken straight from it.
struct Conversion
{
    const char* name;
    std::function<void(simlink::MemoryLink&)> set;
    std::function<double(const OverheadState&)> get;
    double expected;
};

// The link has to be open before the read. If the read fails, the test is marked failed but the
// conversion still runs.
OverheadState convertedFrom(const std::function<void(simlink::MemoryLink&)>& set)
{
    simlink::MemoryLink sim;
    sim.open();
    set(sim);
    SimInputs in;
    EXPECT_TRUE(in.read(sim));
    OverheadState s;
    in.convert(s);
    return s;
}

// One tank holding `pounds` at 6 lb per gallon.
void tank(simlink::MemoryLink& sim, std::uint32_t levelOffset, std::uint32_t capOffset,
          double pounds)
{
    // Fuel weight is in 1/256 lb per gallon, so 6 lb is stored as 1536.
    sim.set<std::uint16_t>(kFuelWeightOffset, 6 * 256);
    sim.set<std::uint32_t>(capOffset, 10000);
    // The level is a fraction of the capacity, with 128 * 65536 = 8388608 for a full tank. For
    // 1000 lb that is 166.67 of 10000 gallons, or 139810.13, stored as 139810.
    sim.set<std::uint32_t>(levelOffset,
                           static_cast<std::uint32_t>(pounds / 6 / 10000 * 128 * 65536 + 0.5));
}

} // namespace

TEST(SimInputs, ConvertsEachValueToItsUnit)
{
    using L = simlink::MemoryLink;
    // Raw values are chosen so that the scale shows: 32064 / 128 gives 250.5 kt, and 8192 is half
    // of 16384, so 50 percent. A TAT of -640 / 256 is -2.5, which goes to the even -2. Vertical
    // speed turns -5 m/s into about -984 ft/min.
    const Conversion cases[] = {
        {"IAS", [](L& l) { l.set<std::uint32_t>(kIasOffset, 250 * 128 + 64); },
         [](auto& s) { return s.Ias; }, 250.5},
        {"N1", [](L& l) { l.set<std::int16_t>(kEng2N1Offset, 8192); },
         [](auto& s) { return s.Eng2N1; }, 50},
        {"N2", [](L& l) { l.set<std::int16_t>(kEng1N2Offset, 16384); },
         [](auto& s) { return s.Eng1N2; }, 100},
        {"TAT rounds half to even", [](L& l) { l.set<std::int16_t>(kTatOffset, -2 * 256 - 128); },
         [](auto& s) { return s.Tat; }, -2},
        {"TAT rounds", [](L& l) { l.set<std::int16_t>(kTatOffset, 15 * 256 + 200); },
         [](auto& s) { return s.Tat; }, 16},
        {"vertical speed", [](L& l) { l.set<std::int32_t>(kVerticalSpeedOffset, -5 * 256); },
         [](auto& s) { return s.AircraftVs; }, -5 * 60 * 3.28084},
        {"vertical speed held at the top of the scale",
         [](L& l) { l.set<std::int32_t>(kVerticalSpeedOffset, INT32_MAX); },
         [](auto& s) { return s.AircraftVs; }, 6000},
        {"vertical speed held at the bottom of the scale",
         [](L& l) { l.set<std::int32_t>(kVerticalSpeedOffset, INT32_MIN); },
         [](auto& s) { return s.AircraftVs; }, -6000},
        {"pressure", [](L& l) { l.set<double>(kAmbientPressureOffset, 2116.8); },
         [](auto& s) { return s.AmbientPsi; }, 14.7},
        {"altitude", [](L& l) { l.set<std::int32_t>(kAltitudeOffset, -120); },
         [](auto& s) { return double(s.Altitude); }, -120},
        {"APU speed", [](L& l) { l.set<float>(kApuNOffset, 95.5f); },
         [](auto& s) { return s.ApuN; }, 95.5},
        {"left main tank", [](L& l) { tank(l, kLeftMainLevelOffset, kLeftMainCapOffset, 1000); },
         [](auto& s) { return s.LeftMainKg; }, 453.59237},
        {"centre tank 2 counts 0.45 kg per lb",
         [](L& l) { tank(l, kCentre2LevelOffset, kCentre2CapOffset, 1000); },
         [](auto& s) { return s.CtrTankKg; }, 450},
        {"centre tanks add up",
         [](L& l) {
             // The two tanks use different pound factors, 0.45359237 and 0.45, so the sum is
             // 903.59237 kg.
             tank(l, kCentreLevelOffset, kCentreCapOffset, 1000);
             tank(l, kCentre3LevelOffset, kCentre3CapOffset, 1000);
         },
         [](auto& s) { return s.CtrTankKg; }, 453.59237 + 450},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The tolerance covers the whole-number tank levels: dropping 0.13 of a count costs about
        // 0.0004 kg per tank, or 0.0009 kg for two.
        EXPECT_NEAR(c.get(convertedFrom(c.set)), c.expected, 1e-3);
    }
}

TEST(SimInputs, SwitchesAndFlags)
{
    const OverheadState off = convertedFrom([](simlink::MemoryLink& l) {
        l.set<std::int16_t>(kEng1CombustionOffset, 2); // only 1 counts
        l.set<std::int32_t>(kGen1Offset, 2);
        // A single leg off 0 is enough to keep GearUp false.
        l.set<std::int32_t>(kNoseGearOffset, 1);
    });
    EXPECT_FALSE(off.Eng1Running || off.Gen1On || off.GearUp || off.OnGround || off.ApuGenOn);

    const OverheadState on = convertedFrom([](simlink::MemoryLink& l) {
        l.set<std::int16_t>(kEng1CombustionOffset, 1);
        l.set<std::int16_t>(kEng2AntiIceOffset, 1);
        l.set<std::uint8_t>(kWingAntiIceOffset, 1);
        l.set<std::int32_t>(kGen2Offset, 1);
        l.set<std::uint8_t>(kApuGenOffset, 7); // any value but 0
        l.set<std::int16_t>(kOnGroundOffset, 2);
    });
    // GearUp holds because no leg was set and all three read 0.
    EXPECT_TRUE(on.Eng1Running && on.Eng2AntiIceOn && on.WingAntiIceOn && on.Gen2On &&
                on.ApuGenOn && on.GearUp && on.OnGround);
    // The raw flag is kept beside the bool, so 2 stays 2.
    EXPECT_EQ(on.OnGroundFlag, 2);
}

TEST(SimInputs, BatchIsOneExchangeInTableOrder)
{
    simlink::MemoryLink sim;
    sim.open();
    sim.set<std::uint16_t>(kLightWordOffset, 0x0113);
    sim.set<std::uint8_t>(kHardwareKeyOffset, 9);
    // Drops the calls made so far, so the log holds only the batch.
    sim.clearCalls();
    SimInputs in;
    ASSERT_TRUE(in.read(sim));
    // 41 queued reads and the one exchange that carries them make 42 calls.
    ASSERT_EQ(sim.calls().size(), SimInputs::readCount() + 1);
    EXPECT_EQ(SimInputs::readCount(), 41u);
    for (std::size_t i = 0; i < SimInputs::readCount(); ++i) {
        EXPECT_EQ(sim.calls()[i].offset, SimInputs::reads()[i].offset);
        EXPECT_EQ(sim.calls()[i].size, SimInputs::reads()[i].size);
    }
    // These two come from the batch itself, without a call to convert.
    EXPECT_EQ(in.lightWord(), 0x0113);
    EXPECT_EQ(in.hardwareKey(), 9);
}
