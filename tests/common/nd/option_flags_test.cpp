/*
 * Decodes the selector bits and the TCAS mode into eight option flags and compares them with
 * tables. Bits 4 and 5 choose the band, bits 6 and 7 the mode, and a TCAS mode of 0 sets flag 0.
 */
#include "common/nd/option_flags.h"

#include <cstdint>
#include <gtest/gtest.h>

using nd::NdOptionFlags;

namespace {

struct FlagCase
{
    std::uint8_t selectorBits;
    std::uint8_t tcasMode;
    NdOptionFlags expected;
};

// Indexes: 0 on, 1 ALL, 2 TA, 3 TA/RA, 4 THRT, 5 standby, 6 BLW, 7 ABV.
TEST(NdOptionFlags, SelectorBitsChooseBandAndMode)
{
    const FlagCase cases[] = {
        {0x00, 0, {1, 1, 0, 0, 0, 1, 0, 0}}, // ALL, standby
        {0x30, 0, {1, 0, 0, 0, 1, 1, 0, 0}}, // THRT
        {0x10, 0, {1, 0, 0, 0, 0, 1, 1, 0}}, // BLW
        {0x20, 0, {1, 0, 0, 0, 0, 1, 0, 1}}, // ABV
        {0x40, 0, {1, 1, 1, 0, 0, 0, 0, 0}}, // TA
        {0xC0, 0, {1, 1, 0, 1, 0, 0, 0, 0}}, // TA/RA
        {0xC0, 1, {0, 1, 0, 1, 0, 0, 0, 0}}, // transponder not in TCAS mode
        {0x0F, 0, {1, 1, 0, 0, 0, 1, 0, 0}}, // the low bits do not count
    };
    for (const auto& c : cases) {
        // Starting with every flag set shows that the decoder also clears flags: each 0 expected
        // had to be written.
        NdOptionFlags flags{};
        flags.fill(true);
        nd::decodeNdOptionFlags(c.selectorBits, c.tcasMode, flags);
        EXPECT_EQ(flags, c.expected)
            << "selector bits " << int(c.selectorBits) << ", mode " << int(c.tcasMode);
    }
}

TEST(NdOptionFlags, Bit7AloneKeepsTheModeFlags)
{
    // Two opposite starting states, so that writing fixed values for the mode flags would fail at
    // least one of them.
    for (const NdOptionFlags before :
         {NdOptionFlags{0, 0, 1, 0, 0, 0, 0, 0}, NdOptionFlags{0, 0, 0, 1, 0, 1, 0, 0}}) {
        NdOptionFlags flags = before;
        nd::decodeNdOptionFlags(0x80, 0, flags);
        EXPECT_EQ(flags[2], before[2]);
        EXPECT_EQ(flags[3], before[3]);
        EXPECT_EQ(flags[5], before[5]);
        EXPECT_TRUE(flags[1]) << "the band still follows bits 4 and 5";
    }
}

} // namespace
