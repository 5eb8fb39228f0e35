#pragma once
// What the simulator stand-in host reads on its command line and in scenario
// files: offsets, value types and values, turned into the bytes of the space.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace simoffsets {

enum class Type { U8, S8, U16, S16, U32, S32, S64, F32, F64, Bytes };

struct Write
{
    std::uint32_t offset = 0;
    std::vector<std::uint8_t> bytes;
};

// All return nullopt and set `error` to a message for the user on bad input.

// Hexadecimal with "0x" (0x66C0) or decimal, 0 .. 0xFFFF.
std::optional<std::uint32_t> parseOffset(std::string_view text, std::string& error);
std::optional<Type> parseType(std::string_view text, std::string& error);
// Integers: decimal within the type's range, or "0x" hexadecimal giving the
// raw bits (at most the type's width). Reals: decimal, "." and an exponent
// optional ("5", "1013.25", "-2.5E3"), within the type's range. Bytes: pairs
// of hexadecimal digits ("4C4650").
std::optional<std::vector<std::uint8_t>> encodeValue(Type type, std::string_view text,
                                                     std::string& error);
// The value as `encodeValue` would read it back (bytes as hexadecimal pairs).
std::string formatValue(Type type, const std::uint8_t* bytes, std::size_t size);
// Width of a fixed-size type; 0 for bytes.
std::size_t typeSize(Type type);
// Whether `size` bytes at `offset` stay inside the space; else `error` says so.
bool fitsInSpace(std::uint32_t offset, std::size_t size, std::string& error);
// "0x66C0"
std::string hexOffset(std::uint32_t offset);

// One write from its three words.
std::optional<Write> parseWrite(std::string_view offset, std::string_view type,
                                std::string_view value, std::string& error);
// One "OFFSET TYPE VALUE" line; "#" starts a comment. nullopt with an empty
// error for a blank or comment line.
std::optional<Write> parseScenarioLine(std::string_view line, std::string& error);

} // namespace simoffsets
