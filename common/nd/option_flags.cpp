/*
 * Unpacks two panel bytes into eight booleans; the caller's array carries the mode flags over
 * between calls.
 */
#include "common/nd/option_flags.h"

namespace nd {

void decodeNdOptionFlags(std::uint8_t selectorBits, std::uint8_t tcasMode, NdOptionFlags& flags)
{
    const bool bit4 = selectorBits & 0x10;
    const bool bit5 = selectorBits & 0x20;
    // For 0x30 both bits are set, so only flags[4] is true here.
    flags[1] = !bit4 && !bit5;
    flags[4] = bit4 && bit5;
    flags[6] = bit4 && !bit5;
    flags[7] = !bit4 && bit5;

    const bool bit6 = selectorBits & 0x40;
    const bool bit7 = selectorBits & 0x80;
    if (bit6 || !bit7) {
        flags[2] = bit6 && !bit7;
        flags[3] = bit6 && bit7;
        flags[5] = !bit6 && !bit7;
    }

    flags[0] = tcasMode == 0;
}

} // namespace nd
