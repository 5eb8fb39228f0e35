#include "clients/mcdu/mcdu_reader.h"

#include "common/wire/mcdu_colours.h"
#include "common/wire/mcdu_records.h"
#include "common/wire/overhead_records.h"
#include "common/wire/walk.h"
#include "platform/text/numbers.h"

#include <string>

namespace mcdu {

namespace {

constexpr std::string_view kConnected = "#CONNECTED#";

// Reads the fields the record's field list walks.
struct FieldReader
{
    wire::FieldWalk walk;
    void triple(scene::Text& element)
    {
        element.text = std::string(walk.next());
        element.material.emission = ColorNameToRGB(walk.next());
        element.visible = text::parseBool(walk.next());
    }
    void flag(scene::Node& n) { n.visible = text::parseBool(walk.next()); }
    void sizeWord(scene::Text& t)
    {
        t.textHeight = walk.next() == "small" ? kLabelScale : kDataScale;
    }
};

// Reads `part` when it is the record `keyword`. The walk keeps the whole rest
// of the part: MCDU records can be long.
template <class Fields>
bool readRecord(std::string_view part, std::string_view keyword, McduScreen& s, Fields fields)
{
    if (!part.starts_with(keyword)) return false;
    FieldReader reader{wire::FieldWalk(part, keyword.size(), wire::kNoCut)};
    fields(s, reader);
    return true;
}

} // namespace

scene::Rgba ColorNameToRGB(std::string_view name)
{
    return wire::mcduRgbOfName(name);
}

McduReader::McduReader(McduScreen& screen) : screen_(screen) {}

void McduReader::applyCover()
{
    screen_.NOELEC->visible = !AcEssPowered || AcEssSource == 0 || AcEssSource == 4;
}

void McduReader::readPart(std::string_view part)
{
    try {
        readPartFields(part);
    } catch (...) {
        applyCover();
        throw;
    }
    applyCover();
}

// Line n (0 .. 5) for the field lists, found beside the screen; static rather
// than in the unnamed namespace, which argument lookup would not search.
static scene::Text& labelLeft(McduScreen& s, int n)
{
    return *s.LabelL[static_cast<std::size_t>(n)];
}
static scene::Text& labelRight(McduScreen& s, int n)
{
    return *s.LabelR[static_cast<std::size_t>(n)];
}
static scene::Text& dataLeft(McduScreen& s, int n)
{
    return *s.DataL[static_cast<std::size_t>(n)];
}
static scene::Text& dataRight(McduScreen& s, int n)
{
    return *s.DataR[static_cast<std::size_t>(n)];
}

void McduReader::readPartFields(std::string_view part)
{
    McduScreen& s = screen_;
    using F = FieldReader;
    if (readRecord(part, wire::kMcduData, s, wire::mcduDataFields<McduScreen, F>) ||
        readRecord(part, wire::kMcduLabelsLeft, s, wire::mcduLabelsLeftFields<McduScreen, F>) ||
        readRecord(part, wire::kMcduLabelsRight, s, wire::mcduLabelsRightFields<McduScreen, F>) ||
        readRecord(part, wire::kMcduTitle, s, wire::mcduTitleFields<McduScreen, F>) ||
        readRecord(part, wire::kMcduBoxes, s, wire::mcduBoxesFields<McduScreen, F>)) {
        return;
    }
    if (part.starts_with(kConnected)) {
        // The link sets its connected flag from this record.
    } else if (const auto elec = wire::readOverheadElec(part, wire::kNoCut)) {
        AcEssPowered = elec->AcEssPowered;
        AcEssSource = elec->AcEssSource;
        AcBus2Powered = elec->AcBus2Powered;
    }
}

} // namespace mcdu
