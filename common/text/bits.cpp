/*
 * Tests, sets and clears single bits and writes binary digits; the tests wrap the bit number
 * modulo 32, whereas the changes ignore one outside the byte.
 */
#include "common/text/bits.h"

namespace text {

bool BitIsSet(std::uint8_t value, int n)
{
    // The mask keeps the shift defined for a negative n: -1 becomes 31 and gives false, -32
    // becomes 0 and tests bit 0.
    const unsigned k = static_cast<unsigned>(n) & 31u;
    return k < 8 && ((value >> k) & 1u) != 0;
}

std::uint8_t SetBit(std::uint8_t value, int n)
{
    if (n < 0 || n > 7) return value;
    return static_cast<std::uint8_t>(value | (1u << n));
}

std::uint8_t ClearBit(std::uint8_t value, int n)
{
    if (n < 0 || n > 7) return value;
    return static_cast<std::uint8_t>(value & ~(1u << n));
}

bool BitIsSet32(std::uint32_t value, int n)
{
    return ((value >> (static_cast<unsigned>(n) & 31u)) & 1u) != 0;
}

std::string IntToBin(std::uint32_t value, int width)
{
    if (width < 0) width = 0;
    if (width > 32) width = 32;
    std::string out(static_cast<std::size_t>(width), '0');
    for (int i = 0; i < width; ++i)
        if ((value >> i) & 1u) out[static_cast<std::size_t>(width - 1 - i)] = '1';
    return out;
}

} // namespace text
