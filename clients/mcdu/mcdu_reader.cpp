#include "clients/mcdu/mcdu_reader.h"

#include "common/wire/mcdu_colours.h"
#include "common/wire/mcdu_records.h"
#include "common/wire/overhead_records.h"
#include "common/wire/walk.h"
#include "platform/text/numbers.h"

#include <string>

namespace mcdu {

namespace {

// Sets a value and notes whether it was another one.
template <class T, class V> void change(T& target, const V& value, bool& changed)
{
    if (target == value) return;
    target = value;
    changed = true;
}

// Reads the fields the record's field list walks, noting whether any of them
// changed the screen.
struct FieldReader
{
    wire::FieldWalk walk;
    bool changed = false;
    void triple(scene::Text& element)
    {
        change(element.text, walk.next(), changed);
        change(element.material.emission, ColorNameToRGB(walk.next()), changed);
        change(element.visible, text::parseBool(walk.next()), changed);
    }
    void flag(scene::Node& n) { change(n.visible, text::parseBool(walk.next()), changed); }
    void sizeWord(scene::Text& t)
    {
        change(t.textHeight, walk.next() == "small" ? kLabelScale : kDataScale, changed);
    }
};

// Reads `part` when it is the record `keyword`. The walk keeps the whole rest
// of the part: MCDU records can be long.
template <class Fields>
bool readRecord(std::string_view part, std::string_view keyword, McduScreen& s, bool& changed,
                Fields fields)
{
    if (!part.starts_with(keyword)) return false;
    FieldReader reader{wire::FieldWalk(part, keyword.size(), wire::kNoCut)};
    fields(s, reader);
    changed = reader.changed;
    return true;
}

} // namespace

scene::Rgba ColorNameToRGB(std::string_view name)
{
    return wire::mcduRgbOfName(name);
}

McduReader::McduReader(McduScreen& screen) : screen_(screen) {}

bool McduReader::applyCover()
{
    bool changed = false;
    change(screen_.NOELEC->visible, !AcEssPowered || AcEssSource == 0 || AcEssSource == 4, changed);
    return changed;
}

bool McduReader::readPart(std::string_view part)
{
    bool changed = false;
    try {
        changed = readPartFields(part);
    } catch (...) {
        applyCover();
        throw;
    }
    return applyCover() || changed;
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

bool McduReader::readPartFields(std::string_view part)
{
    McduScreen& s = screen_;
    using F = FieldReader;
    bool changed = false;
    if (readRecord(part, wire::kMcduData, s, changed, wire::mcduDataFields<McduScreen, F>) ||
        readRecord(part, wire::kMcduLabelsLeft, s, changed,
                   wire::mcduLabelsLeftFields<McduScreen, F>) ||
        readRecord(part, wire::kMcduLabelsRight, s, changed,
                   wire::mcduLabelsRightFields<McduScreen, F>) ||
        readRecord(part, wire::kMcduTitle, s, changed, wire::mcduTitleFields<McduScreen, F>) ||
        readRecord(part, wire::kMcduBoxes, s, changed, wire::mcduBoxesFields<McduScreen, F>)) {
        return changed;
    }
    if (const auto elec = wire::readOverheadElec(part, wire::kNoCut)) {
        AcEssPowered = elec->AcEssPowered;
        AcEssSource = elec->AcEssSource;
        AcBus2Powered = elec->AcBus2Powered;
    }
    return false; // the cover shows the electrical state
}

} // namespace mcdu
