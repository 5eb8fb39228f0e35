#pragma once
// Values of the offset space are little-endian whatever the host; these turn
// them into numbers and back without relying on the host's byte order.

#include <bit>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace simlink {

template <class T>
concept SpaceValue = (std::integral<T> && !std::same_as<T, bool>) || std::same_as<T, float> ||
                     std::same_as<T, double>;

namespace detail {
template <class T> struct BitsOf
{
    using type = std::make_unsigned_t<T>;
};
template <> struct BitsOf<float>
{
    using type = std::uint32_t;
};
template <> struct BitsOf<double>
{
    using type = std::uint64_t;
};
} // namespace detail

// Writes `value` as sizeof(T) little-endian bytes at `out`.
template <SpaceValue T> void encodeLE(T value, std::uint8_t* out)
{
    using Bits = typename detail::BitsOf<T>::type;
    auto bits = std::bit_cast<Bits>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// Reads sizeof(T) little-endian bytes at `in`.
template <SpaceValue T> T decodeLE(const std::uint8_t* in)
{
    using Bits = typename detail::BitsOf<T>::type;
    Bits bits = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bits = static_cast<Bits>(bits | Bits(in[i]) << (8 * i));
    return std::bit_cast<T>(bits);
}

// The low 16 bits of a value, as a 16-bit word of the space holds them.
inline std::uint16_t low16(std::int32_t value)
{
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu);
}

} // namespace simlink
