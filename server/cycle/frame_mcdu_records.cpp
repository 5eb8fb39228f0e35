// MCDU screen records, copied from the MCDU texts of the scene as this pass
// rendered them: each text as its text, colour name and visibility.
#include "server/cycle/frame_mcdu_records.h"

#include "common/wire/mcdu_colours.h"
#include "common/wire/mcdu_records.h"
#include "common/wire/record_writer.h"
#include "server/cycle/broadcast_frame.h"
#include "server/cycle/mcdu_screen.h"

#include <cmath>
#include <string_view>

namespace cycle {

namespace {

// The whole part of a 32-bit colour component times `factor`, the product
// taken wider than the component so that 0.53f x 100 stays below 53.
long double wholePart(float component, long double factor)
{
    return std::trunc(static_cast<long double>(component) * factor);
}

// Which named colour a drawn one counts as: the tests run in this order, most
// on the whole part of a scaled component, so a colour near a named one takes
// its name; any other colour is white.
wire::McduColour recognisedColour(const scene::Rgba& c)
{
    using wire::McduColour;
    if (wholePart(c.r, 1e6L) == 196078 && wholePart(c.g, 10) == 8 && wholePart(c.b, 1e6L) == 196078)
        return McduColour::Green;
    if (c.r == 1 && c.g == 0 && c.b == 1) return McduColour::Purple;
    if (c.r == 1 && c.g == 1 && c.b == 0) return McduColour::Yellow;
    if (wholePart(c.r, 100) == 85 && wholePart(c.g, 100) == 52 && wholePart(c.b, 10) == 1)
        return McduColour::Orange;
    if (c.r == 1 && c.g == 1 && c.b == 1) return McduColour::White;
    if (wholePart(c.r, 1e6L) == 439215 && wholePart(c.g, 1e6L) == 858824 &&
        wholePart(c.b, 1e6L) == 858824)
        return McduColour::Turq;
    return McduColour::White;
}

// Writes the fields the record's field list walks.
struct FieldWriter
{
    wire::Record& record;
    void triple(const scene::Text& t) { record.t(t.text).c(TextColorName(t)).b(t.visible); }
    void flag(const scene::Node& n) { record.b(n.visible); }
    void sizeWord(const scene::Text& t) { record.word(t.scale.y == 1.5f ? "big" : "small"); }
};

template <class Fields>
void appendRecord(std::string& frame, std::string_view keyword, const McduScreen& s, Fields fields)
{
    wire::Record record(frame, keyword);
    FieldWriter writer{record};
    fields(s, writer);
    record.fin();
}

} // namespace

const char* TextColorName(const scene::Node& text)
{
    return wire::mcduColour(recognisedColour(text.material.emission)).name;
}

void appendMcduRecords(const McduScreen& s, std::string& frame)
{
    using Screen = const McduScreen;
    appendRecord(frame, wire::kMcduTitle, s, wire::mcduTitleFields<Screen, FieldWriter>);
    appendRecord(frame, wire::kMcduData, s, wire::mcduDataFields<Screen, FieldWriter>);
    appendRecord(frame, wire::kMcduLabelsLeft, s, wire::mcduLabelsLeftFields<Screen, FieldWriter>);
    appendRecord(frame, wire::kMcduLabelsRight, s,
                 wire::mcduLabelsRightFields<Screen, FieldWriter>);
    appendRecord(frame, wire::kMcduBoxes, s, wire::mcduBoxesFields<Screen, FieldWriter>);
}

} // namespace cycle
