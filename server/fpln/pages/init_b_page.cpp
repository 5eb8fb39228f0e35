// The INIT B and SEC INIT B screens: the weights and fuels entered, and once
// the zero-fuel weight, the block fuel and the origin are known, the fuel
// prediction. The block stores the defaults of TAXI, RTE RSV % and FINAL time
// and the route reserve fuel it computes, so the keys and the next pass read
// them. Weights and fuels are tonnes.

#include "platform/text/numbers.h"
#include "server/fpln/pages/page_handlers.h"
#include "server/fpln/pages/page_screen.h"
#include "server/model/mcdu_screen_objects.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace fpln {

namespace {

using model::McduGreen;
using model::McduInitB;
using model::McduTurq;
using model::McduWhite;

constexpr long double DefaultTaxi = 0.2L;
constexpr long double DefaultRteRsvPercent = 5.0L;
constexpr std::int32_t DefaultFinalMinutes = 30;
constexpr const char* DefaultZfwCgText = "25.0";
constexpr const char* NoFuelTimeText = "---.-/----";
constexpr const char* NoFuelText = "---.-";
constexpr const char* NoTimeText = "----";
constexpr const char* SecondaryEmptyText = "[   .]";

// Rounded to one decimal, halves to even, always with ".".
std::string oneDecimal(long double value)
{
    const std::int64_t tenths = text::roundHalfEven(value * 10);
    const std::uint64_t magnitude =
        tenths < 0 ? 0 - static_cast<std::uint64_t>(tenths) : static_cast<std::uint64_t>(tenths);
    return (tenths < 0 ? "-" : "") + std::to_string(magnitude / 10) + "." +
           std::to_string(magnitude % 10);
}

std::string twoDigits(std::int64_t value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// Hours then minutes, from whole minutes: 60 minutes carry into the hours.
std::string hhmm(std::int64_t minutes)
{
    if (minutes < 0) return "-" + hhmm(-minutes);
    return twoDigits(minutes / 60) + twoDigits(minutes % 60);
}

std::int64_t wholeMinutes(std::int32_t hours, std::int32_t minutes)
{
    return static_cast<std::int64_t>(hours) * 60 + minutes;
}

void showBoxes(const McduScreen& s, std::size_t first, std::size_t last, bool shown)
{
    for (std::size_t n = first; n <= last; ++n)
        s.box(n).visible = shown;
}

// "CG/ZFW", a missing CG as 25.0, a missing ZFW as blanks over its boxes (the
// brackets on the secondary page).
void weightsLine(const McduScreen& s, const McduInitB& b, bool secondary)
{
    const bool missingZfw = b.Zfw == 0;
    const std::string cg = b.ZfwCg == 0 ? DefaultZfwCgText : oneDecimal(b.ZfwCg);
    const std::string zfw = !missingZfw ? oneDecimal(b.Zfw)
                            : secondary ? SecondaryEmptyText
                                        : std::string(10, ' ');
    put(*s.lines[0].dataRight, cg + "/" + zfw, McduTurq);
    if (secondary) return;
    showBoxes(s, 13, 15, missingZfw);
    s.carreZFW->visible = missingZfw;
}

void blockFuel(const McduScreen& s, const McduInitB& b, bool secondary)
{
    scene::Text& text = *s.lines[1].dataRight;
    const bool missing = b.Block == 0;
    if (!missing)
        put(text, oneDecimal(b.Block), McduTurq);
    else
        put(text, secondary ? SecondaryEmptyText : "", McduTurq);
    if (secondary) return;
    showBoxes(s, 16, 18, missing);
    s.carreBLOCK->visible = missing;
}

void labels(const McduScreen& s)
{
    static const char* const texts[6][2] = {{"TAXI", "ZFWCG/ZFW"},      {"TRIP/TIME", "BLOCK"},
                                            {"RTE RSV/%", "FUEL DATA"}, {"ALTN/TIME", "TOW"},
                                            {"FINAL/TIME", "LW"},       {"EXTRA/TIME", ""}};
    for (std::size_t i = 0; i < s.lines.size(); ++i) {
        put(*s.lines[i].labelLeft, texts[i][0], McduWhite);
        put(*s.lines[i].labelRight, texts[i][1], McduWhite);
    }
}

void drawInitB(McduScreen& s, model::Fmgs& fmgs, bool secondary)
{
    State& f = fmgs.fpln;
    McduInitB& b = secondary ? f.SecondaryInitB : f.ActiveInitB;
    const model::Tapt& origin = secondary ? f.SecondaryFromAirport : f.ActiveFromAirport;
    auto& lines = s.lines;

    s.flechedroite->visible = true;
    s.flechegauche->visible = true;
    put(*s.TitleLeft, "", McduTurq);
    put(*s.TitleRight, "", McduGreen);
    const bool predictions = b.Zfw != 0 && b.Block != 0 && !origin.icao.empty();
    if (predictions)
        put(*s.TitleLine,
            secondary ? "SEC INIT FUEL PREDICTION      " : "INIT FUEL PREDICTION      ", McduWhite);
    else
        put(*s.TitleLine,
            secondary ? "SEC" + std::string(18, ' ') + "INIT" + std::string(28, ' ') : "INIT",
            McduWhite);
    labels(s);

    // Defaults the keys and the next pass read back.
    if (b.Taxi == 0) b.Taxi = DefaultTaxi;
    if (b.RteRsvPercent == 0) b.RteRsvPercent = DefaultRteRsvPercent;
    if (b.FinalHours == 0 && b.FinalMinutes == 0) b.FinalMinutes = DefaultFinalMinutes;
    const std::string finalTime = hhmm(wholeMinutes(b.FinalHours, b.FinalMinutes));

    put(*lines[0].dataLeft, oneDecimal(b.Taxi), McduTurq);
    weightsLine(s, b, secondary);
    blockFuel(s, b, secondary);
    put(*lines[2].dataRight, "UPLINK>", McduWhite);
    put(*lines[3].dataLeft, NoFuelTimeText, McduWhite);
    lines[5].dataRight->text.clear();

    if (!predictions) {
        put(*lines[1].dataLeft, NoFuelTimeText, McduWhite);
        put(*lines[2].dataLeft, "---.-/" + oneDecimal(b.RteRsvPercent), McduWhite);
        put(*lines[3].dataRight, NoFuelText, McduWhite);
        put(*lines[4].dataLeft, "---.-/" + finalTime, McduWhite);
        put(*lines[4].dataRight, NoFuelText, McduWhite);
        put(*lines[5].dataLeft, NoFuelTimeText, McduWhite);
        return;
    }

    const long double fuelRate = fmgs.core.FuelRate; // kg/h
    put(*lines[1].dataLeft,
        oneDecimal(b.TripFuel) + "/" + hhmm(wholeMinutes(b.TripHours, b.TripMinutes)), McduGreen);
    b.RteRsvFuel = b.TripFuel * b.RteRsvPercent / 100;
    put(*lines[2].dataLeft, oneDecimal(b.RteRsvFuel) + "/" + oneDecimal(b.RteRsvPercent), McduTurq);
    const long double tow = b.Zfw + b.Block - b.Taxi;
    put(*lines[3].dataRight, oneDecimal(tow), McduGreen);
    const long double finalFuel =
        (static_cast<long double>(b.FinalHours) + static_cast<long double>(b.FinalMinutes) / 60) *
        fuelRate / 1000;
    put(*lines[4].dataLeft, oneDecimal(finalFuel) + "/" + finalTime, McduTurq);
    put(*lines[4].dataRight, oneDecimal(tow - b.TripFuel), McduGreen);

    const long double extra = b.Block - b.Taxi - b.TripFuel - b.RteRsvFuel - finalFuel;
    // No endurance from a negative extra or without a fuel flow.
    const bool endurance = extra >= 0 && fuelRate > 0;
    put(*lines[5].dataLeft,
        oneDecimal(extra) + "/" +
            (endurance ? hhmm(text::roundHalfEven(extra * 1000 / fuelRate * 60)) : NoTimeText),
        McduGreen);
}

} // namespace

void drawInitBPage(McduScreen& screen, model::Fmgs& fmgs)
{
    drawInitB(screen, fmgs, false);
}

void drawSecInitBPage(McduScreen& screen, model::Fmgs& fmgs)
{
    drawInitB(screen, fmgs, true);
}

} // namespace fpln
