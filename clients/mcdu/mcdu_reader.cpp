#include "clients/mcdu/mcdu_reader.h"

#include "common/wire/mcdu_colours.h"
#include "common/wire/overhead_records.h"
#include "common/wire/walk.h"
#include "platform/text/numbers.h"

#include <array>

namespace mcdu {

namespace {

constexpr std::string_view kData = "#DATA1L@";
constexpr std::string_view kLabelsLeft = "#LABEL1L@";
constexpr std::string_view kLabelsRight = "#LABEL1R@";
constexpr std::string_view kTitle = "#TITLE@";
constexpr std::string_view kBoxes = "#MCDUcarres@";
constexpr std::string_view kConnected = "#CONNECTED#";

// The walks keep the whole rest of the part: MCDU records can be long.
wire::FieldWalk walkAfter(std::string_view part, std::string_view keyword)
{
    return wire::FieldWalk(part, keyword.size(), wire::kNoCut);
}

void readTriple(wire::FieldWalk& walk, scene::Text& element)
{
    element.text = std::string(walk.next());
    element.material.emission = ColorNameToRGB(walk.next());
    element.visible = text::parseBool(walk.next());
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

void McduReader::readPartFields(std::string_view part)
{
    McduScreen& s = screen_;
    if (part.starts_with(kData)) {
        auto walk = walkAfter(part, kData);
        for (scene::Text* t : s.DataL)
            readTriple(walk, *t);
        for (scene::Text* t : s.DataR)
            readTriple(walk, *t);
        scene::Text& last = *s.DataR[kLines - 1];
        last.textHeight = walk.next() == "small" ? kLabelScale : kDataScale;
    } else if (part.starts_with(kLabelsLeft)) {
        auto walk = walkAfter(part, kLabelsLeft);
        for (scene::Text* t : s.LabelL)
            readTriple(walk, *t);
    } else if (part.starts_with(kLabelsRight)) {
        auto walk = walkAfter(part, kLabelsRight);
        for (scene::Text* t : s.LabelR)
            readTriple(walk, *t);
    } else if (part.starts_with(kTitle)) {
        auto walk = walkAfter(part, kTitle);
        for (scene::Text* t : {s.TitleLine, s.TitleLeft, s.TitleRight, s.scratchTxt, s.holdPt,
                               s.ViaText, s.ViaLabel, s.PROGto, s.awytxt, s.awyfromtxt})
            readTriple(walk, *t);
        for (scene::Lines* l :
             {s.ovfyDelta, s.flechehaut, s.flechebas, s.flechegauche, s.flechedroite})
            l->visible = text::parseBool(walk.next());
    } else if (part.starts_with(kBoxes)) {
        auto walk = walkAfter(part, kBoxes);
        for (scene::Lines* box : s.boxes)
            box->visible = text::parseBool(walk.next());
        s.carreZFW->visible = text::parseBool(walk.next());
        s.carreBLOCK->visible = text::parseBool(walk.next());
    } else if (part.starts_with(kConnected)) {
        // The link sets its connected flag from this record.
    } else if (const auto elec = wire::readOverheadElec(part, wire::kNoCut)) {
        AcEssPowered = elec->AcEssPowered;
        AcEssSource = elec->AcEssSource;
        AcBus2Powered = elec->AcBus2Powered;
    }
}

} // namespace mcdu
