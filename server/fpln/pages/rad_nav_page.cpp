// The RAD NAV page: the VOR, ILS and ADF receivers tuned by frequency or by a
// station ident, the NAV1 course, and what the simulator reports them tuned to.

#include "common/text/frequency_text.h"
#include "common/text/number_text.h"
#include "platform/text/numbers.h"
#include "server/fpln/mcdu_messages.h"
#include "server/fpln/nav_frequency.h"
#include "server/fpln/pages/page_screen.h"
#include "server/fpln/pages/small_pages.h"
#include "server/model/mcdu_screen_objects.h"
#include "server/model/radio_offsets.h"
#include "server/navdb/ident_lookup.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace fpln {

namespace {

// The VHF and ADF limits are inclusive: 108 and 118 MHz pass, as do 99 and 1800 kHz.
constexpr long double VhfLowMhz = 108;
constexpr long double VhfHighMhz = 118;
constexpr long double AdfLowKhz = 99;
constexpr long double AdfHighKhz = 1800;

// A number below 100 as two BCD digits (34 -> 0x34).
std::uint16_t bcd(std::int64_t value)
{
    // The tens digit goes to the high four bits and the units to the low four. `% 10` on the tens
    // drops any hundreds.
    return static_cast<std::uint16_t>((value / 10 % 10) << 4 | value % 10);
}

void tuneVhf(McduContext& ctx, std::uint32_t offset, long double mhz)
{
    State& s = ctx.fmgs.fpln;
    // Checked before anything is written, so a refused frequency leaves the receiver as it was.
    if (mhz < VhfLowMhz || mhz > VhfHighMhz) {
        s.Scratchpad = NotAllowedText;
        return;
    }
    s.Scratchpad.clear();
    ctx.kept.write<std::uint16_t>(ctx.link, offset, navFrequencyBcd(mhz));
}

// Splits the frequency over two words: the main one holds hundreds, tens and units of kHz, the
// extension holds the thousands in its high byte and the tenths in its low byte.
void tuneAdf(McduContext& ctx, std::uint32_t mainOffset, std::uint32_t extensionOffset,
             long double khz)
{
    State& s = ctx.fmgs.fpln;
    s.Scratchpad.clear();
    if (khz < AdfLowKhz || khz > AdfHighKhz) {
        s.Scratchpad = NotAllowedText;
        return;
    }
    // For 1234.5 kHz: thousands 1, remainder 234.5, tenths 5, hundreds 2, units 34. That makes the
    // extension 0x0105 and the main word 0x0234.
    const std::int64_t thousands = khz >= 1000 ? 1 : 0;
    const long double f = khz - 1000 * thousands;
    const std::int64_t tenths = text::roundHalfEven((f - std::trunc(f)) * 10);
    const std::int64_t hundreds = text::truncToInt(f / 100);
    const std::int64_t units = text::truncToInt(f - 100 * hundreds);
    const auto extension = static_cast<std::uint16_t>(thousands << 8 | bcd(tenths));
    const auto main = static_cast<std::uint16_t>(bcd(hundreds) << 8 | bcd(units));
    ctx.kept.write<std::uint16_t>(ctx.link, mainOffset, main);
    ctx.kept.write<std::uint16_t>(ctx.link, extensionOffset, extension);
}

// Maps a key to its receiver. The value is in MHz for the VOR and ILS keys and in kHz for the ADF
// keys.
void tune(McduContext& ctx, McduKey key, long double value)
{
    using namespace model;
    switch (key) {
    case McduKey::LSK1:
    // The VOR1 and ILS rows share the NAV1 receiver, so tuning from one replaces what the other
    // had set.
    case McduKey::LSK3:
        return tuneVhf(ctx, Nav1BcdOffset, value);
    case McduKey::RSK1:
        return tuneVhf(ctx, Nav2BcdOffset, value);
    case McduKey::LSK5:
        return tuneAdf(ctx, Adf1BcdOffset, Adf1ExtensionOffset, value);
    case McduKey::RSK5:
        return tuneAdf(ctx, Adf2BcdOffset, Adf2ExtensionOffset, value);
    default:
        return;
    }
}

// An ident: the nearest station's frequency goes to the scratchpad and the
// same key tunes it, so a fix (no frequency) is refused as out of range.
void tuneIdent(McduContext& ctx, McduKey key)
{
    State& s = ctx.fmgs.fpln;
    const AircraftValues& a = ctx.aircraft;
    const std::vector<model::TNAVAID> matches = navdb::LookupIdent(
        ctx.database.navaids, s.Scratchpad, a.AircraftLat, a.AircraftLon, s.PilotWaypoints);
    if (matches.empty()) {
        s.Scratchpad = NotInDatabaseText;
        return;
    }
    // tune then clears the scratchpad or puts the refusal there. A station on 350 looked up with
    // LSK1 is refused, being above 118.
    s.Scratchpad = text::formatFloat(matches[0].frequency, '.');
    if (const std::optional<long double> f = text::numberValue(s.Scratchpad))
        tune(ctx, key, *f);
    else
        s.Scratchpad = NotAllowedText;
}

} // namespace

// LSK2 sets the NAV1 course; the five tuning keys take a frequency first and an ident second.
void radNavLineKey(McduContext& ctx, McduKey key)
{
    State& s = ctx.fmgs.fpln;
    if (key == McduKey::LSK2) {
        // The scratchpad stays: the same course may go to the next receiver.
        if (const auto course =
                text::IsInteger(s.Scratchpad) ? text::tryParseInt(s.Scratchpad) : std::nullopt)
            ctx.kept.write<std::uint16_t>(ctx.link, model::Nav1CourseOffset,
                                          static_cast<std::uint16_t>(*course));
        // Text that is not an integer is passed over without a message, unlike a bad frequency.
        return;
    }
    // Other keys leave here, before the scratchpad is read, so they never replace its text with a
    // message.
    if (key != McduKey::LSK1 && key != McduKey::RSK1 && key != McduKey::LSK3 &&
        key != McduKey::LSK5 && key != McduKey::RSK5)
        return;
    // A number is tried first, so an ident that reads as a number is taken as a frequency.
    if (const std::optional<long double> f = text::numberValue(s.Scratchpad))
        return tune(ctx, key, *f);
    // An empty scratchpad starts no lookup, so pressing the key alone does not bring up the
    // not-in-database text.
    if (!s.Scratchpad.empty()) tuneIdent(ctx, key);
}

namespace {

constexpr const char* EmptyVhf = "[   ]/[   .]";

std::string course(long double degrees)
{
    // Whole degrees without leading zeros: 5.2 reads "5".
    return std::to_string(text::roundHalfEven(degrees));
}

// Whole kHz and one rounded decimal; 379.95 reads 380.0.
std::string adfText(long double khz)
{
    // Rounding comes before the split so that a carry reaches the whole kHz; splitting 379.95
    // first would leave 379 and ten tenths.
    const std::int64_t tenths = text::roundHalfEven(khz * 10);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

} // namespace

void drawRadNavPage(McduScreen& s, model::Fmgs& fmgs)
{
    using model::McduTurq;
    using model::McduWhite;
    const core::State& c = fmgs.core;
    // Decides which rows NAV1 fills: nonzero puts it on the ILS lines, zero on the VOR1 lines, and
    // the other pair shows brackets.
    const bool ils = c.Nav1CodeBit7 != 0;
    const std::string nav1 = c.Nav1Ident + "/" + text::frequencyText(c.Nav1Frequency);

    put(*s.TitleLine, "RADIO NAV", McduWhite);
    s.TitleRight->text.clear();
    // Only the colour is set here; the text of this field is not touched.
    s.TitleLeft->material.emission = McduTurq;
    for (McduLine& line : s.lines)
        clearLine(line);
    McduLine* l = s.lines.data();
    put(*l[0].labelLeft, "VOR1/FREQ", McduWhite);
    put(*l[0].labelRight, "FREQ/VOR2", McduWhite);
    put(*l[0].dataLeft, ils ? EmptyVhf : nav1, McduTurq);
    put(*l[0].dataRight, text::frequencyText(c.Nav2Frequency) + "/" + c.Nav2Ident, McduTurq);
    put(*l[1].labelLeft, "CRS", McduWhite);
    put(*l[1].labelRight, "CRS", McduWhite);
    put(*l[1].dataLeft, ils ? EmptyFieldText : course(c.Nav1Course), McduTurq);
    put(*l[1].dataRight, course(c.Nav2Course), McduTurq);
    put(*l[2].labelLeft, "ILS/FREQ", McduWhite);
    put(*l[2].dataLeft, ils ? nav1 : EmptyVhf, McduTurq);
    put(*l[3].labelLeft, "CRS", McduWhite);
    // With an ILS the course shown is LocCourse, not the Nav1Course that the VOR1 row uses.
    put(*l[3].dataLeft, ils ? course(c.LocCourse) : EmptyFieldText, McduTurq);
    put(*l[4].labelLeft, "ADF1/FREQ", McduWhite);
    put(*l[4].labelRight, "FREQ/ADF2", McduWhite);
    put(*l[4].dataLeft, c.Adf1Ident + "/" + adfText(c.Adf1Frequency), McduTurq);
    // The right column is mirrored, frequency before ident, as in the VOR2 field.
    put(*l[4].dataRight, adfText(c.Adf2Frequency) + "/" + c.Adf2Ident, McduTurq);
}

} // namespace fpln
