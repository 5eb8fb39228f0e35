// MCDU screen records, copied from the MCDU texts of the scene as this pass
// rendered them: each text as its text, colour name and visibility.
#include "server/cycle/frame_mcdu_records.h"

#include "common/wire/mcdu_colours.h"
#include "common/wire/record_writer.h"
#include "server/cycle/broadcast_frame.h"
#include "server/cycle/mcdu_screen.h"

#include <cmath>
#include <initializer_list>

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

void triple(wire::Record& record, const scene::Text& text)
{
    record.t(text.text).c(TextColorName(text)).b(text.visible);
}

} // namespace

const char* TextColorName(const scene::Node& text)
{
    return wire::mcduColour(recognisedColour(text.material.emission)).name;
}

void appendMcduRecords(const McduScreen& s, std::string& frame)
{
    wire::Record title(frame, "#TITLE@");
    for (const scene::Text* t : {s.TitleLine, s.TitleLeft, s.TitleRight, s.scratchTxt, s.holdPt,
                                 s.ViaText, s.ViaLabel, s.PROGto, s.awytxt, s.awyfromtxt})
        triple(title, *t);
    for (const scene::Lines* mark :
         {s.ovfyDelta, s.flechehaut, s.flechebas, s.flechegauche, s.flechedroite})
        title.b(mark->visible);
    title.fin();

    wire::Record data(frame, "#DATA1L@");
    for (const McduLine& line : s.lines)
        triple(data, *line.dataLeft);
    for (const McduLine& line : s.lines)
        triple(data, *line.dataRight);
    data.word(s.lines[5].dataRight->scale.y == 1.5f ? "big" : "small").fin();

    wire::Record labelsLeft(frame, "#LABEL1L@");
    for (const McduLine& line : s.lines)
        triple(labelsLeft, *line.labelLeft);
    labelsLeft.fin();
    wire::Record labelsRight(frame, "#LABEL1R@");
    for (const McduLine& line : s.lines)
        triple(labelsRight, *line.labelRight);
    labelsRight.fin();

    wire::Record boxes(frame, "#MCDUcarres@");
    for (const scene::Lines* box : s.boxes)
        boxes.b(box->visible);
    boxes.b(s.carreZFW->visible).b(s.carreBLOCK->visible).fin();
}

} // namespace cycle
