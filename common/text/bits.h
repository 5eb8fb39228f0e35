#pragma once
// Bit helpers on the bytes and words that panels and the simulator exchange.

#include <cstdint>
#include <string>

namespace text {

// Bit n of the byte; n is taken modulo 32, so bit numbers 8..31 give false.
bool BitIsSet(std::uint8_t value, int n);
// The byte with bit n set / cleared; a bit number outside 0..7 leaves it as it is.
std::uint8_t SetBit(std::uint8_t value, int n);
std::uint8_t ClearBit(std::uint8_t value, int n);
// Bit n of a 32-bit word, n taken modulo 32.
bool BitIsSet32(std::uint32_t value, int n);
inline int BoolToInt(bool b)
{
    return b ? 1 : 0;
}
// `width` binary digits of the value's low bits, most significant first
// (width 8: character 1 is bit 7, character 8 bit 0). Width is 0..32.
std::string IntToBin(std::uint32_t value, int width);

} // namespace text
