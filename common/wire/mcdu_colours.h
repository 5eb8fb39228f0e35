#pragma once
// The six named colours of the MCDU screen texts. The records name a text's
// colour ("green", "purple", "yellow", "orange", "white", "turq"); the server
// draws with these values and names a drawn colour by comparing with them, the
// terminal turns a received name back into its value.

#include "platform/scene/geometry.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace wire {

enum class McduColour { Green, Purple, Yellow, Orange, White, Turq };

struct McduColourDef
{
    const char* name; // as the records spell it
    scene::Rgba rgb;
};

// In enum order.
inline constexpr std::array<McduColourDef, 6> McduColours{{
    {"green", {0.196078f, 0.8f, 0.196078f, 1}},
    {"purple", {1, 0, 1, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"orange", {0.85f, 0.53f, 0.1f, 1}},
    {"white", {1, 1, 1, 1}},
    {"turq", {0.439216f, 0.858824f, 0.858824f, 1}},
}};

constexpr const McduColourDef& mcduColour(McduColour c)
{
    return McduColours[static_cast<std::size_t>(c)];
}

constexpr scene::Rgba mcduRgb(McduColour c)
{
    return mcduColour(c).rgb;
}

// The value of a received name; a name not in the table (a capitalised one
// included) is white.
constexpr scene::Rgba mcduRgbOfName(std::string_view name)
{
    for (const McduColourDef& c : McduColours)
        if (name == c.name) return c.rgb;
    return mcduRgb(McduColour::White);
}

} // namespace wire
