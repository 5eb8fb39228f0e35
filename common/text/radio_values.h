#pragma once
// The radio words of the simulator as the displays show them: BCD frequency
// words and the three-letter station idents.

#include <cstdint>
#include <span>
#include <string>

namespace text {

// The four decimal digits of a BCD word, most significant nibble first
// (0x1090 -> 1090). A nibble above 9 counts with its own value.
std::int32_t bcdNumber(std::uint16_t word);

// NAV receiver frequency in MHz from its BCD word: the digits after the
// leading 1 (0x0805 -> 108.05).
long double navFrequencyMhz(std::uint16_t bcd);
// The same frequency as text with exactly two decimals after "." (0x0805 ->
// "108.05", 0x1010 -> "110.10"); `out` is reused.
void navFrequencyText(std::uint16_t bcd, std::string& out);

// ADF frequencies in kHz from the BCD word and the extension word (high byte:
// thousands, low byte: tenths). ADF 1 keeps the tenths; ADF 2 rounds them
// away, half to even.
long double adf1FrequencyKhz(std::uint16_t bcd, std::uint16_t extension);
long double adf2FrequencyKhz(std::uint16_t bcd, std::uint16_t extension);

// The capital letters A..Z among the first three bytes of an ident field, in
// order ("D1" -> "D", "VORX" -> "VOR"); `out` is reused.
void stationIdent(std::span<const std::uint8_t> field, std::string& out);

// A DME distance word in tenths of a nautical mile as text with "." and no
// ".0" (123 -> "12.3 NM", 120 -> "12 NM"); `out` is reused.
void dmeText(std::uint16_t tenthsNm, std::string& out);

} // namespace text
