/*
 * Turns the text of offsets, type names and values into byte sequences bound for the simulated
 * space, and turns such bytes back into text. A scenario line is cut into three words and handed
 * to parseWrite, which runs the offset, type and value parsers in turn and finally checks that the
 * encoded bytes fit. Each step reports a refusal as an empty result plus a message in the caller's
 * error string. One table drives name lookup and widths, and no state is kept between calls.
 */
#include "tools/sim-offsets/offset_values.h"

#include "platform/simlink/link.h"
#include "platform/simlink/values.h"
#include "platform/text/numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace simoffsets {

namespace {

struct TypeInfo
{
    std::string_view name;
    Type type;
    std::size_t size;
};
// A new type needs a row here, a case in both encodeValue and formatValue, and its name in
// parseType's message, which is written out by hand. Bytes has size 0 because its length comes
// from the value text, and it must stay last since info falls back to the last row.
constexpr std::array<TypeInfo, 10> kTypes{{
    {"u8", Type::U8, 1},
    {"s8", Type::S8, 1},
    {"u16", Type::U16, 2},
    {"s16", Type::S16, 2},
    {"u32", Type::U32, 4},
    {"s32", Type::S32, 4},
    {"s64", Type::S64, 8},
    {"f32", Type::F32, 4},
    {"f64", Type::F64, 8},
    {"bytes", Type::Bytes, 0},
}};

const TypeInfo& info(Type t)
{
    for (const auto& i : kTypes)
        if (i.type == t) return i;
    return kTypes.back();
}

std::string quoted(std::string_view t)
{
    return "'" + std::string(t) + "'";
}

// Needs at least one character after the prefix, so a bare "0x" goes to the decimal parser, which
// stops at the x and refuses it.
bool hasHexPrefix(std::string_view t)
{
    return t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X');
}

// from_chars takes neither a sign nor a prefix for an unsigned target, and it fails on empty text
// or on a value beyond 64 bits. Comparing p with the end refuses trailing junk such as "1G".
std::optional<std::uint64_t> parseHex(std::string_view digits)
{
    std::uint64_t v = 0;
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, 16);
    if (ec != std::errc() || p != digits.data() + digits.size()) return std::nullopt;
    return v;
}

std::optional<std::int64_t> parseDecimal(std::string_view t)
{
    // from_chars accepts a leading minus but not a plus, so the plus has to go first.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    std::int64_t v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v, 10);
    if (ec != std::errc() || p != t.data() + t.size() || t.empty()) return std::nullopt;
    return v;
}

// For floating-point types to_chars writes the shortest text that reads back to the same value,
// regardless of locale. The longest result for the types used here fits well within 64 characters.
template <class T> std::string formatNumber(T v)
{
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

template <class T> std::vector<std::uint8_t> bytesOf(T v)
{
    std::vector<std::uint8_t> out(sizeof(T));
    simlink::encodeLE(v, out.data());
    return out;
}

template <class T>
std::optional<std::vector<std::uint8_t>> encodeInteger(std::string_view text, std::string_view name,
                                                       std::string& error)
{
    using Limits = std::numeric_limits<T>;
    const auto range = "(" + std::to_string(Limits::min()) + ".." + std::to_string(Limits::max()) +
                       ", or 0x and up to " + std::to_string(2 * sizeof(T)) + " hex digits)";
    if (hasHexPrefix(text)) {
        // Counting digits before parsing refuses excess bits instead of letting the cast below
        // drop them: for u8, "0x1FF" has three digits where two are allowed. Leading zeros count
        // too, so "0x0FF" is also refused.
        auto v = text.size() - 2 <= 2 * sizeof(T) ? parseHex(text.substr(2)) : std::nullopt;
        if (!v) {
            error = "bad " + std::string(name) + " value " + quoted(text) + " " + range;
            return std::nullopt;
        }
        // Going through the unsigned type keeps the bit pattern: for s8, "0xFF" is 255, then -1,
        // stored as the byte FF.
        return bytesOf(static_cast<T>(static_cast<std::make_unsigned_t<T>>(*v)));
    }
    auto v = parseDecimal(text);
    // The upper bound is compared as unsigned so that one test serves signed and unsigned T. The
    // *v > 0 guard is needed because a negative value would turn into a huge one: -1 for s8 would
    // otherwise look greater than 127.
    if (!v || *v < static_cast<std::int64_t>(Limits::min()) ||
        (*v > 0 && static_cast<std::uint64_t>(*v) > static_cast<std::uint64_t>(Limits::max()))) {
        error = "bad " + std::string(name) + " value " + quoted(text) + " " + range;
        return std::nullopt;
    }
    return bytesOf(static_cast<T>(*v));
}

template <class T>
std::optional<std::vector<std::uint8_t>> encodeReal(std::string_view text, std::string_view name,
                                                    std::string& error)
{
    // Read past a long double's range too, so that a value too large is said
    // to be out of range, not malformed.
    const auto v = text::tryParseFloatUnbounded(text, '.');
    const std::string bad = "bad " + std::string(name) + " value " + quoted(text);
    if (!v) {
        error = bad + " (a decimal number, e.g. 5, 1013.25 or -2.5E3)";
        return std::nullopt;
    }
    const T most = std::numeric_limits<T>::max();
    // Must come before the narrowing cast, whose behaviour is undefined for a finite value outside
    // T's range. For f32, "3.5E38" is refused here because the largest float is about
    // 3.4028235E38.
    if (std::fabs(*v) > static_cast<long double>(most)) {
        error = bad + " (out of range: -" + formatNumber(most) + ".." + formatNumber(most) + ")";
        return std::nullopt;
    }
    return bytesOf(static_cast<T>(*v));
}

// Bytes keep the order of the text: "4C4650" gives 4C, 46, 50. A "0x" prefix is not accepted,
// since the pair "0x" fails in parseHex.
std::optional<std::vector<std::uint8_t>> encodeBytes(std::string_view text, std::string& error)
{
    std::vector<std::uint8_t> out;
    if (text.empty() || text.size() % 2 != 0 || text.size() / 2 > simlink::kSpaceSize) {
        error = "bad bytes value " + quoted(text) + " (pairs of hex digits, e.g. 4C4650)";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < text.size(); i += 2) {
        auto b = parseHex(text.substr(i, 2));
        if (!b) {
            error = "bad bytes value " + quoted(text) + " (pairs of hex digits, e.g. 4C4650)";
            return std::nullopt;
        }
        out.push_back(static_cast<std::uint8_t>(*b));
    }
    return out;
}

} // namespace

// Pads to at least four digits; a larger offset simply prints wider, and the buffer holds all
// eight digits of a 32-bit value.
std::string hexOffset(std::uint32_t offset)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%04X", static_cast<unsigned>(offset));
    return buf;
}

std::optional<std::uint32_t> parseOffset(std::string_view text, std::string& error)
{
    std::optional<std::int64_t> v;
    if (hasHexPrefix(text)) {
        // Eighteen characters are the prefix plus 16 digits, the most a 64-bit value needs. The
        // 32-bit cap then keeps the conversion to int64_t from turning negative.
        if (text.size() <= 18)
            if (auto h = parseHex(text.substr(2)); h && *h <= 0xFFFFFFFFu) v = std::int64_t(*h);
    } else if (!text.empty() && text.front() != '+' && text.front() != '-') {
        v = parseDecimal(text);
    }
    if (!v || *v < 0 || *v >= simlink::kSpaceSize) {
        error = "bad offset " + quoted(text) + " (0x0000..0xFFFF, or decimal 0..65535)";
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*v);
}

// The match is exact and case-sensitive, so "U8" is unknown.
std::optional<Type> parseType(std::string_view text, std::string& error)
{
    for (const auto& i : kTypes)
        if (i.name == text) return i.type;
    error = "unknown type " + quoted(text) + " (u8 s8 u16 s16 u32 s32 s64 f32 f64 bytes)";
    return std::nullopt;
}

std::size_t typeSize(Type type)
{
    return info(type).size;
}

// A write may end exactly at the end of the space: four bytes at 0xFFFC fit, at 0xFFFD they do
// not. On success error is left untouched.
bool fitsInSpace(std::uint32_t offset, std::size_t size, std::string& error)
{
    if (offset + size <= simlink::kSpaceSize) return true;
    error = std::to_string(size) + " bytes at " + hexOffset(offset) +
            " run past the end of the space (0xFFFF)";
    return false;
}

std::optional<std::vector<std::uint8_t>> encodeValue(Type type, std::string_view text,
                                                     std::string& error)
{
    const auto name = info(type).name;
    switch (type) {
    case Type::U8:
        return encodeInteger<std::uint8_t>(text, name, error);
    case Type::S8:
        return encodeInteger<std::int8_t>(text, name, error);
    case Type::U16:
        return encodeInteger<std::uint16_t>(text, name, error);
    case Type::S16:
        return encodeInteger<std::int16_t>(text, name, error);
    case Type::U32:
        return encodeInteger<std::uint32_t>(text, name, error);
    case Type::S32:
        return encodeInteger<std::int32_t>(text, name, error);
    case Type::S64:
        return encodeInteger<std::int64_t>(text, name, error);
    case Type::F32:
        return encodeReal<float>(text, name, error);
    case Type::F64:
        return encodeReal<double>(text, name, error);
    case Type::Bytes:
        return encodeBytes(text, error);
    }
    return std::nullopt;
}

// The size argument matters for Bytes alone. The other types read their own width from b, so the
// caller must supply at least typeSize(type) bytes.
std::string formatValue(Type type, const std::uint8_t* b, std::size_t size)
{
    using simlink::decodeLE;
    switch (type) {
    case Type::U8:
        return formatNumber(unsigned(b[0]));
    case Type::S8:
        return formatNumber(int(decodeLE<std::int8_t>(b)));
    case Type::U16:
        return formatNumber(decodeLE<std::uint16_t>(b));
    case Type::S16:
        return formatNumber(decodeLE<std::int16_t>(b));
    case Type::U32:
        return formatNumber(decodeLE<std::uint32_t>(b));
    case Type::S32:
        return formatNumber(decodeLE<std::int32_t>(b));
    case Type::S64:
        return formatNumber(decodeLE<std::int64_t>(b));
    case Type::F32:
        return formatNumber(decodeLE<float>(b));
    case Type::F64:
        return formatNumber(decodeLE<double>(b));
    case Type::Bytes:
        break;
    }
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        // High half first, so 0x4C becomes "4" and then "C".
        out += digits[b[i] >> 4];
        out += digits[b[i] & 15];
    }
    return out;
}

std::optional<Write> parseScenarioLine(std::string_view line, std::string& error)
{
    // Clearing first lets a caller tell a blank line from a bad one, as a message left over from
    // an earlier line would make a blank one look like a failure.
    error.clear();
    // The cut applies even inside a word, so "5#note" leaves "5".
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        // Carriage return counts as a separator, so lines with Windows endings do not carry it
        // into the value.
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        // Trailing separators leave i equal to start, and without this test they would add an
        // empty word and spoil the count of three.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    if (words.empty()) return std::nullopt;
    if (words.size() != 3) {
        error = "expected OFFSET TYPE VALUE";
        return std::nullopt;
    }
    return parseWrite(words[0], words[1], words[2], error);
}

// Stops at the first failure, so error describes the earliest bad word. The fit check comes last
// because the length of a bytes value is known only once it is encoded.
std::optional<Write> parseWrite(std::string_view offsetText, std::string_view typeText,
                                std::string_view valueText, std::string& error)
{
    auto offset = parseOffset(offsetText, error);
    if (!offset) return std::nullopt;
    auto type = parseType(typeText, error);
    if (!type) return std::nullopt;
    auto bytes = encodeValue(*type, valueText, error);
    if (!bytes || !fitsInSpace(*offset, bytes->size(), error)) return std::nullopt;
    return Write{*offset, std::move(*bytes)};
}

} // namespace simoffsets
