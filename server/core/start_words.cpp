/*
 * Turns the server's FCU, EFIS and ND state into the simulator's user-area words and bytes and
 * writes them at start. The encoders depend only on their arguments; writeStartWords alone talks
 * to the link. It runs two exchanges in a fixed order, because the selector byte is shared and has
 * to be read before its low four bits can be merged and written back.
 */
#include "server/core/start_words.h"

#include "platform/simlink/values.h"
#include "platform/text/numbers.h"
#include "server/model/fma_modes.h"

#include <array>

namespace core {

namespace {

template <simlink::SpaceValue T> bool queueWrite(simlink::Link& link, std::uint32_t offset, T value)
{
    std::array<std::uint8_t, sizeof(T)> bytes{};
    simlink::encodeLE(value, bytes.data());
    return link.write(offset, sizeof(T), bytes.data());
}

// Low 16 bits, as a word of the user area holds them.
std::uint16_t low16(std::int32_t value)
{
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu);
}

// Changes one two-bit pair and leaves the other six bits alone. The first position found set wins,
// in the order Vor, Adf, Off.
void setPair(std::uint8_t& byte, int lowBit, const cycle::NavSelectorFlags& selector)
{
    using P = cycle::NavSelectorPosition;
    const auto at = [&](P p) { return selector[static_cast<std::size_t>(p)]; };
    const auto low = static_cast<std::uint8_t>(1u << lowBit);
    const auto high = static_cast<std::uint8_t>(1u << (lowBit + 1));
    if (at(P::Vor))
        byte = static_cast<std::uint8_t>(byte | low | high);
    else if (at(P::Adf))
        byte = static_cast<std::uint8_t>((byte & ~low) | high);
    else if (at(P::Off))
        byte = static_cast<std::uint8_t>(byte & ~high);
}

} // namespace

FcuWindowWords encodeFcuWindowWords(const cycle::State& c, FcuPreselection open)
{
    FcuWindowWords w;
    // A word keeps its dash default unless its window is selected or preselected; altitude has no
    // dash state. Mach 0.78 becomes 78.
    if (c.SpdSelected || open.speed)
        w.speed = low16(c.MachMode ? text::roundHalfEven32(c.FcuMachWindow * 100)
                                   : text::roundHalfEven32(c.FcuSpeedWindow));
    if (c.HdgSelected || open.heading)
        w.heading = static_cast<std::int16_t>(
            low16(text::roundHalfEven32(c.HdgVsMode ? c.FcuHdgWindow : c.FcuTrkWindow)));
    w.altitude = low16(c.FcuAltWindow);
    // A negative rate survives the 16 bits: -700 becomes 0xFD44, which is -700 again once cast to
    // signed.
    if (c.FmaVerticalActive == cycle::mode::Vs || open.verticalSpeed)
        w.verticalSpeed = static_cast<std::int16_t>(low16(c.FcuVsWindow));
    return w;
}

std::uint8_t efisFilterByte(const cycle::State& c)
{
    // The range test comes first because shifting by a negative or oversized count is undefined.
    // Filter 3 with terrain gives 8 + 32 = 40.
    const unsigned filter = c.EfisFilter >= 0 && c.EfisFilter <= 4 ? 1u << c.EfisFilter : 0u;
    return static_cast<std::uint8_t>(filter | (c.TerrainOnNd ? 32u : 0u));
}

std::optional<std::uint8_t> ndModeByte(const cycle::State& c)
{
    if (c.NdMode < 1 || c.NdMode > 5) return std::nullopt;
    return static_cast<std::uint8_t>(c.NdMode - 1);
}

std::optional<std::uint8_t> ndRangeByte(const cycle::State& c)
{
    constexpr std::array<std::int32_t, 6> ranges{10, 20, 40, 80, 160, 320};
    for (std::size_t i = 0; i < ranges.size(); ++i)
        if (ranges[i] == c.NdRange) return static_cast<std::uint8_t>(i);
    return std::nullopt;
}

std::uint8_t navSelectorByte(std::uint8_t current, const cycle::State& c)
{
    // From 0xF0, selector 1 on VOR gives 0xF3, then selector 2 on ADF gives 0xFB.
    setPair(current, 0, c.NavSelector1);
    setPair(current, 2, c.NavSelector2);
    return current;
}

bool writeStartWords(simlink::Link& link, const cycle::State& c, FcuPreselection open)
{
    std::uint8_t selectors = 0;
    const bool readQueued = link.read(NavSelectorOffset, 1, &selectors);
    // Processed even when the read was refused: that ends its failed chain.
    const bool selectorsRead = link.process() && readQueued;

    const FcuWindowWords words = encodeFcuWindowWords(c, open);
    bool ok = queueWrite(link, FcuSpeedWordOffset, words.speed) &&
              queueWrite(link, FcuHeadingWordOffset, words.heading) &&
              queueWrite(link, FcuAltitudeWordOffset, words.altitude) &&
              queueWrite(link, FcuVsWordOffset, words.verticalSpeed) &&
              queueWrite(link, EfisFilterOffset, efisFilterByte(c));
    if (const auto mode = ndModeByte(c)) ok = ok && queueWrite(link, NdModeOffset, *mode);
    if (const auto range = ndRangeByte(c)) ok = ok && queueWrite(link, NdRangeOffset, *range);
    // After a failed read there is no valid byte to merge into. The other writes still go out, yet
    // the result is false.
    if (selectorsRead)
        ok = ok && queueWrite(link, NavSelectorOffset, navSelectorByte(selectors, c));
    // A failed queue call ends the chain: process() then fails and drops it.
    return link.process() && ok && selectorsRead;
}

} // namespace core
