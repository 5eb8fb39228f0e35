// The PFD's simulator batch on the in-memory link: detents, flap
// configuration, the first officer's switches, baro and altitude, the ILS
// receiver texts and flags, and batches that fail.

#include "clients/pfd/pfd_sim_inputs.h"
#include "platform/scene/scene.h"
#include "platform/simlink/memory_link.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>

using namespace pfd;

namespace {

// One display's batch with its own values, frame and ILS texts.
struct Batch
{
    // Each Batch owns its link, values, frame and scene, so cases cannot leak state into one
    // another. The link is opened here, so a test only has to fill offsets and call run().
    explicit Batch(bool firstOfficer = false)
        : ident(scene.root().addChild<scene::Text>("ILSID")),
          frequency(scene.root().addChild<scene::Text>("ILSfreq")),
          dme(scene.root().addChild<scene::Text>("ILSDME")),
          inputs(values, frame, firstOfficer, {&ident, &frequency, &dme})
    {
        sim.open();
    }
    bool run() { return inputs.run(sim); }

    // The order of these members matters, because C++ initialises them as declared. The scene must
    // exist before the three texts are added to it, and inputs comes last because it is built from
    // everything above except the link.
    simlink::MemoryLink sim;
    PfdSimValues values;
    PfdFrameValues frame;
    scene::Scene scene;
    scene::Text& ident;
    scene::Text& frequency;
    scene::Text& dme;
    PfdSimInputs inputs;
};

void setIdent(simlink::MemoryLink& sim, const char* text)
{
    // The buffer starts zeroed and all six bytes are written, so a short ident also wipes the tail
    // of a longer earlier one. A text of six characters or more fills the field without a
    // terminating zero.
    std::uint8_t bytes[6]{};
    for (int i = 0; i < 6 && text[i]; ++i)
        bytes[i] = static_cast<std::uint8_t>(text[i]);
    sim.setBytes(0x3000, bytes);
}

} // namespace

TEST(PfdSimInputs, ReadsTheWholeTableInOneExchange)
{
    Batch b;
    ASSERT_TRUE(b.run());
    // The count is taken after a single run, so a second exchange in the batch would fail here
    // even if every value came out right.
    EXPECT_EQ(b.sim.exchangeCount(), 1);
    std::size_t reads = 0;
    for (const auto& call : b.sim.calls())
        if (call.kind == simlink::MemoryLink::Call::Kind::Read) ++reads;
    EXPECT_EQ(reads, 44u);
    EXPECT_EQ(pfdReadTable().size(), 44u);
}

TEST(PfdSimInputs, FlapLeverHoldsBetweenDetents)
{
    struct Step
    {
        std::int32_t control;
        std::int32_t lever;
    };
    // The order of the steps is part of the test. 8000 lies between detents, so it gives 5 after
    // 16383 but 0 after 0. 16382, one short of the top detent, is not yet 5 and leaves the lever
    // at 4.
    const Step steps[] = {{16383, 5}, {8000, 5}, {0, 0},     {8000, 0},  {3276, 1},
                          {6553, 2},  {9830, 3}, {13106, 4}, {13120, 4}, {16382, 4}};
    // One Batch serves all the steps, since the held lever position is the value left by the run
    // before. A new Batch for each step would lose it.
    Batch b;
    for (const Step& s : steps) {
        b.sim.set<std::int32_t>(0x0BDC, s.control);
        ASSERT_TRUE(b.run());
        EXPECT_EQ(b.values.FlapLever, s.lever) << "control " << s.control;
    }
}

TEST(PfdSimInputs, FlapConfigMatchesPositionsAndCountsMovingSurfacesAsTheHigherOne)
{
    PfdFrameValues frame;
    // The index in both tables is the configuration. Neither surface is enough alone: flaps stand
    // at 0 for both 0 and 1, and slats at 27 for both 4 and 5.
    frame.SlatsPositions = {0, 18, 20, 23, 27, 27};
    frame.FlapsPositions = {0, 0, 10, 15, 20, 35};
    struct Case
    {
        double slat, flap;
        std::int32_t config;
    };
    // Slats 21.5 and flaps 12.5 lie between 20/10 and 23/15, so they count as 3. Small overshoots
    // stay put, as 23/15.9 is still 3, but leaving 0 counts at once, as 0.5/0 is already 1. Values
    // outside the tables end at 0 or 5.
    const Case cases[] = {
        {0, 0, 0},     {18.5, 0.5, 1}, {20, 10, 2}, {21.5, 12.5, 3}, // between 2 and 3
        {23, 15.9, 3}, {27, 35, 5},    {30, 40, 5}, {0.5, 0, 1},     // slats leaving 0
        {-2, -2, 0},   {18, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(flapConfig(c.slat, c.flap, frame), c.config) << c.slat << " / " << c.flap;

    Batch b;
    // The frame is replaced after inputs was built, and the run still has to use the new tables.
    b.frame = frame;
    // The words hold degrees times 256, so 21.5 becomes 5504 and the 12.5 below becomes 3200. Both
    // products are whole numbers, so the cast loses nothing.
    b.sim.set<std::int16_t>(0x30F8, static_cast<std::int16_t>(21.5 * 256));
    b.sim.set<std::int16_t>(0x30F0, static_cast<std::int16_t>(12.5 * 256));
    ASSERT_TRUE(b.run());
    EXPECT_EQ(b.values.FlapConfig, 3);
}

TEST(PfdSimInputs, FirstOfficerBaroAltitudeAndSwitches)
{
    struct Case
    {
        std::uint8_t switches;
        std::uint8_t baro;
        double inHg;
        bool std;
        bool ls;
        bool fd;
    };
    // The setting is the byte plus 2799, in hundredths of an inch. With bit 6 it is 193 + 2799 +
    // 256 = 3248, or 32.48. In 0xC0 bits 6 and 7 are both set, and STD wins with 29.92. In 0x30,
    // bit 4 is FD and bit 5 is LS.
    const Case cases[] = {
        {0x40, 193, 32.48, false, false, false}, // bit 6: + 256
        {0xC0, 193, 29.92, true, false, false},  // bit 7: STD whatever the byte
        {0x30, 193, 29.92, false, true, true},   // 193 + 2799 = 2992
        {0x00, 0, 27.99, false, false, false},
    };
    for (const Case& c : cases) {
        Batch b(true);
        b.sim.set<std::uint8_t>(0x66CD, c.switches);
        b.sim.set<std::uint8_t>(0x66CE, c.baro);
        b.sim.set<double>(0x34B0, 3048); // 10000 ft pressure altitude
        // This altitude and the baro word below belong to the captain's side. They are set to
        // values far from the expected ones, so reading them by mistake would show.
        b.sim.set<std::int32_t>(0x3324, 35000);
        b.sim.set<std::uint16_t>(0x0330, 16212);
        ASSERT_TRUE(b.run());
        EXPECT_NEAR(b.values.BaroSetting, c.inHg, 1e-9) << int(c.switches);
        EXPECT_EQ(b.frame.BaroStd, c.std);
        EXPECT_EQ(b.frame.LsOn, c.ls);
        EXPECT_EQ(b.values.FoFdOn, c.fd);
        // 1000 ft per inch away from 29.94, on the pressure altitude.
        EXPECT_NEAR(b.values.Altitude, (c.inHg - 29.94) * 1000 + 3048 * 3.2808399, 1e-6);
    }
}

TEST(PfdSimInputs, CaptainKeepsTheFramesSwitchesAndReadsTheIndicatedAltitude)
{
    Batch b(false);
    // Both flags start opposite to what 0x90 would give, which has STD set and the LS bit clear.
    // Finding them unchanged after the run therefore shows that the captain's side does not write
    // them.
    b.frame.LsOn = true;
    b.frame.BaroStd = false;
    b.sim.set<std::uint8_t>(0x66CD, 0x90); // FD, STD
    b.sim.set<std::int32_t>(0x3324, 35000);
    // The word is in sixteenths of a hectopascal: 16212 / 16 = 1013.25 exactly, so the check below
    // needs no wide tolerance.
    b.sim.set<std::uint16_t>(0x0330, 16212);
    b.sim.set<double>(0x34B0, 3048);
    ASSERT_TRUE(b.run());
    EXPECT_TRUE(b.frame.LsOn);
    EXPECT_FALSE(b.frame.BaroStd);
    EXPECT_TRUE(b.values.FoFdOn) << "the first officer's FD switch is read on both sides";
    EXPECT_EQ(b.values.Altitude, 35000);
    EXPECT_DOUBLE_EQ(b.values.BaroSetting, 1013.25);
}

TEST(PfdSimInputs, IlsIdentFrequencyAndReceiverFlags)
{
    struct Case
    {
        const char* ident;
        std::uint16_t bcd;
        std::uint8_t flags;
        const char* identText;
        const char* frequencyText;
        bool dme, noSignal, glideslope, localiser;
    };
    // The four digits of the word follow an implied leading 1, so 0x0805 reads as 108.05 and
    // 0x0000 as 100.00. The hyphen and the digit drop out of the idents. The first four rows set
    // one flag bit each (0, 3, 6 and 7), and 0xC9 sets all four together.
    const Case cases[] = {
        {"I-B", 0x0805, 0x01, "IB", "108.05", true, false, false, false},
        {"ICG", 0x1100, 0x08, "ICG", "111.00", false, true, false, false},
        {"LYSX", 0x1090, 0x40, "LYS", "110.90", false, false, true, false},
        {"9Z", 0x0000, 0x80, "Z", "100.00", false, false, false, true},
        {"", 0x0995, 0xC9, "", "109.95", true, true, true, true},
    };
    for (const Case& c : cases) {
        Batch b;
        setIdent(b.sim, c.ident);
        b.sim.set<std::uint16_t>(0x0350, c.bcd);
        b.sim.set<std::uint8_t>(0x0C4D, c.flags);
        ASSERT_TRUE(b.run());
        EXPECT_EQ(b.values.IlsIdent, c.identText);
        // The ident and frequency are checked both as values and as scene texts, since one batch
        // has to update the two together.
        EXPECT_EQ(b.ident.text, c.identText);
        EXPECT_EQ(b.values.TunedIlsFrequency, c.frequencyText);
        EXPECT_EQ(b.frequency.text, c.frequencyText);
        EXPECT_EQ(b.values.IlsDmeAvailable, c.dme) << c.ident;
        EXPECT_EQ(b.dme.visible, c.dme) << c.ident;
        EXPECT_EQ(b.values.IlsNoSignal, c.noSignal) << c.ident;
        EXPECT_EQ(b.values.GlideslopeAvailable, c.glideslope) << c.ident;
        EXPECT_EQ(b.values.IlsIsLocaliser, c.localiser) << c.ident;
    }
}

TEST(PfdSimInputs, Conversions)
{
    Batch b;
    // A full circle is 2^32 in this word. The rounding is done in 64 bits, because 359 degrees is
    // above the range of a signed 32-bit integer.
    const auto heading = static_cast<std::uint32_t>(std::llround(359.0 / 360 * 4294967296.0));
    b.sim.set<std::uint32_t>(0x0580, heading);
    // Integer division cuts this to -910, which is about -4.999 degrees, hence the tolerance of
    // 0.01. The heading subtracts the variation: 359 - (-5) = 364.
    b.sim.set<std::int16_t>(0x02A0, static_cast<std::int16_t>(-5 * 65536 / 360)); // -5 degrees
    b.sim.set<std::int32_t>(0x02BC, 250 * 128);
    b.sim.set<std::uint16_t>(0x11C6, static_cast<std::uint16_t>(0.78 * 20480));
    b.sim.set<std::uint16_t>(0x0870, 16384); // 90 - 180, plus 360
    b.sim.set<double>(0x0538, 227.854);      // ft/s
    b.sim.set<double>(0x2ED0, 0.0436);       // radians
    // The word is metres times 65536, so this is 100 m, or 328.08399 ft.
    b.sim.set<std::int32_t>(0x31E4, 65536 * 100);
    b.sim.set<float>(0x2AAC, -63.5f);
    b.sim.set<std::int32_t>(0x0BEC, 0);
    b.sim.set<std::int32_t>(0x0BF0, 0);
    // Two of the three gear words are 0 and this one is not, which must be enough to keep GearUp
    // false. It goes to 0 further down.
    b.sim.set<std::int32_t>(0x0BF4, 16383);
    b.sim.set<std::uint16_t>(0x0366, 1);
    ASSERT_TRUE(b.run());
    EXPECT_NEAR(b.values.MagVar, -5, 0.01);
    EXPECT_NEAR(b.values.MagneticHeading, 364, 0.01) << "not wrapped";
    EXPECT_DOUBLE_EQ(b.values.Ias, 250);
    EXPECT_NEAR(b.values.Mach, 0.78, 1e-4);
    EXPECT_DOUBLE_EQ(b.values.LocalizerCourse, 270);
    EXPECT_NEAR(b.values.StallSpeed, 135, 0.01);
    EXPECT_NEAR(b.values.AngleOfAttack, 2.498, 0.001);
    EXPECT_NEAR(b.values.RadioAltitude, 328.08399, 1e-6);
    EXPECT_DOUBLE_EQ(b.values.LocNeedle, -63.5);
    EXPECT_FALSE(b.values.GearUp) << "one gear still down";
    EXPECT_TRUE(b.values.OnGround);

    b.sim.set<std::int32_t>(0x0BF4, 0);
    ASSERT_TRUE(b.run());
    EXPECT_TRUE(b.values.GearUp);

    // The extreme words check that the result stops at 6000 ft/min either way, and that the
    // negative end does not overflow on its way there.
    for (const auto& [word, fpm] : {std::pair{INT32_MAX, 6000.0}, std::pair{INT32_MIN, -6000.0}}) {
        b.sim.set<std::int32_t>(0x02C8, word);
        ASSERT_TRUE(b.run());
        EXPECT_NEAR(b.values.VerticalSpeed, fpm, 0.01) << "vertical speed word " << word;
    }
}

TEST(PfdSimInputs, FailedQueueCallOrExchangeKeepsEveryValue)
{
    // The two passes fail at different stages: one refuses a single read while the batch is being
    // queued, the other lets the queue fill and fails the exchange.
    for (const bool failQueue : {true, false}) {
        Batch b(true);
        setIdent(b.sim, "ICG");
        b.sim.set<std::uint16_t>(0x0350, 0x1010);
        b.sim.set<std::uint8_t>(0x0C4D, 0x01);
        b.sim.set<std::int32_t>(0x0BDC, 16383);
        b.sim.set<std::uint8_t>(0x66CD, 0xA0);
        b.sim.set<std::uint32_t>(0x0580, 0x40000000);
        ASSERT_TRUE(b.run());
        // The copy is taken after a good run, and every input set below differs from the first
        // set. A value written before the failure was noticed would therefore break the
        // comparison.
        const PfdSimValues before = b.values;
        const bool ls = b.frame.LsOn;

        setIdent(b.sim, "MTL");
        b.sim.set<std::uint16_t>(0x0350, 0x1350);
        b.sim.set<std::uint8_t>(0x0C4D, 0x00);
        b.sim.set<std::int32_t>(0x0BDC, 0);
        b.sim.set<std::uint8_t>(0x66CD, 0x00);
        b.sim.set<std::uint32_t>(0x0580, 0);
        if (failQueue)
            b.sim.failQueueAt(0x34B0);
        else
            b.sim.failNextExchanges(1);
        EXPECT_FALSE(b.run());
        EXPECT_EQ(b.values, before) << (failQueue ? "queue" : "exchange");
        EXPECT_EQ(b.frame.LsOn, ls);
        // The texts and the DME visibility are not part of the compared values, so they need
        // checks of their own.
        EXPECT_EQ(b.ident.text, "ICG");
        EXPECT_EQ(b.frequency.text, "110.10");
        EXPECT_TRUE(b.dme.visible);

        b.sim.clearFailures();
        ASSERT_TRUE(b.run()) << "the next batch goes through";
        EXPECT_EQ(b.values.IlsIdent, "MTL");
        EXPECT_EQ(b.values.FlapLever, 0);
    }
}
