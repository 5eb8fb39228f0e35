/*
 * Turns the bound MCDU screen into five text records at the end of a frame string. Each record is
 * a short-lived Record object: its constructor writes the keyword, its destructor writes the
 * closing word, and field, flag and triple append the values in between. The values carry no
 * names, so the order of the calls is the format.
 */
#include "server/cycle/mcdu_records.h"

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

// One plain record, "#KEY@" f1 "@" f2 ... fn "@fin#", closed when it goes
// out of scope.
class Record
{
public:
    Record(std::string& frame, const char* keyword) : frame_(frame) { frame_ += keyword; }
    // The last field already ended in '@', so this completes "@fin#". The scope has to close
    // before the next Record on the same frame opens, or the two would nest.
    ~Record() { frame_ += "fin#"; }
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    // An empty value still writes its '@', so the fields after it keep their place.
    void field(const std::string& value)
    {
        frame_ += value;
        frame_ += '@';
    }
    void flag(bool value) { field(value ? "-1" : "0"); }
    // A visible green text ABC becomes "ABC@green@-1@"; hidden, it ends in "0@".
    void triple(const scene::Text& text)
    {
        field(text.text);
        field(TextColorName(text));
        flag(text.visible);
    }

private:
    std::string& frame_;
};

} // namespace

const char* TextColorName(const scene::Node& text)
{
    const scene::Rgba& c = text.material.emission;
    // Comparing truncated digits accepts a small range: 0.8f times 10 lies just above 8 and gives
    // 8, as does anything below 0.9.
    if (wholePart(c.r, 1e6L) == 196078 && wholePart(c.g, 10) == 8 && wholePart(c.b, 1e6L) == 196078)
        return "green";
    if (c.r == 1 && c.g == 0 && c.b == 1) return "purple";
    if (c.r == 1 && c.g == 1 && c.b == 0) return "yellow";
    if (wholePart(c.r, 100) == 85 && wholePart(c.g, 100) == 52 && wholePart(c.b, 10) == 1)
        return "orange";
    if (c.r == 1 && c.g == 1 && c.b == 1) return "white";
    if (wholePart(c.r, 1e6L) == 439215 && wholePart(c.g, 1e6L) == 858824 &&
        wholePart(c.b, 1e6L) == 858824)
        return "turq";
    return "white";
}

void appendMcduScreenRecords(std::string& frame, const McduScreen& s)
{
    {
        Record r(frame, "#TITLE@");
        for (const scene::Text* t : {s.TitleLine, s.TitleLeft, s.TitleRight, s.scratchTxt, s.holdPt,
                                     s.ViaText, s.ViaLabel, s.PROGto, s.awytxt, s.awyfromtxt})
            r.triple(*t);
        for (const scene::Lines* mark :
             {s.ovfyDelta, s.flechehaut, s.flechebas, s.flechegauche, s.flechedroite})
            r.flag(mark->visible);
    }
    {
        Record r(frame, "#DATA1L@");
        for (const McduLine& line : s.lines)
            r.triple(*line.dataLeft);
        for (const McduLine& line : s.lines)
            r.triple(*line.dataRight);
        // resetScreen sets this scale to 1.5 before the page draws, so "big" goes out unless the
        // page changed it. 1.5 is exact in binary, so the equality test holds.
        r.field(s.lines[5].dataRight->scale.y == 1.5f ? "big" : "small");
    }
    {
        Record r(frame, "#LABEL1L@");
        for (const McduLine& line : s.lines)
            r.triple(*line.labelLeft);
    }
    {
        Record r(frame, "#LABEL1R@");
        for (const McduLine& line : s.lines)
            r.triple(*line.labelRight);
    }
    {
        Record r(frame, "#MCDUcarres@");
        for (const scene::Lines* box : s.boxes)
            r.flag(box->visible);
        r.flag(s.carreZFW->visible);
        r.flag(s.carreBLOCK->visible);
    }
}

} // namespace cycle
