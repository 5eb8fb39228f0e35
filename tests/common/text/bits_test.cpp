/*
 * Pins the bit helpers at the edges of their ranges: setting and clearing ignore bit numbers
 * outside 0 to 7, while testing takes the number modulo 32.
 */
#include "common/text/bits.h"

#include <gtest/gtest.h>

using namespace text;

TEST(Bits, ByteHelpers)
{
    EXPECT_EQ(SetBit(0, 3), 8);
    EXPECT_EQ(ClearBit(255, 0), 254);
    EXPECT_EQ(SetBit(0x80, 7), 0x80);
    // Bit numbers beyond a byte change nothing.
    EXPECT_EQ(SetBit(5, 8), 5);
    EXPECT_EQ(ClearBit(5, -1), 5);

    EXPECT_TRUE(BitIsSet(5, 2));
    EXPECT_FALSE(BitIsSet(5, 1));
    EXPECT_TRUE(BitIsSet(0x80, 7));
    // Bits 8 to 31 of a byte read as clear; the number does not wrap at 8.
    EXPECT_FALSE(BitIsSet(0xFF, 8));
    EXPECT_FALSE(BitIsSet(0xFF, 31));
    EXPECT_TRUE(BitIsSet(0x01, 32)); // modulo 32: bit 0

    EXPECT_EQ(BoolToInt(true), 1);
    EXPECT_EQ(BoolToInt(false), 0);
}

TEST(Bits, WordHelpers)
{
    EXPECT_TRUE(BitIsSet32(0x80000000u, 31));
    EXPECT_TRUE(BitIsSet32(1, 32));
    EXPECT_FALSE(BitIsSet32(2, 32));
    EXPECT_EQ(IntToBin(0x41, 8), "01000001");
    EXPECT_EQ(IntToBin(5, 3), "101");
    EXPECT_EQ(IntToBin(0, 0), "");
}
