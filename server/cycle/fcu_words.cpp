// The FCU block of every main-cycle pass: the four window words shared with
// outside FCU hardware, the window texts and the managed dots. The words
// always end the pass holding what the windows show, so a step code put
// there by the hardware is acted on once; after a window changed, no word is
// taken back until that write has gone through.

#include "common/pfd/pfd_altitude_text.h"
#include "platform/simlink/exchange.h"
#include "platform/simlink/values.h"
#include "platform/text/numbers.h"
#include "server/cycle/fcu_panel.h"
#include "server/model/autopilot_offsets.h"
#include "server/model/fcu_offsets.h"
#include "server/model/flight_phase_names.h"
#include "server/model/fma_modes.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace cycle {

using model::ApMachOffset;
using simlink::low16;
using simlink::writeNow;

namespace {

constexpr std::int32_t SpeedDashes = 999; // also "no step" from the hardware
constexpr std::int32_t VsDashes = 9999;
constexpr std::int32_t AltitudeWordLimit = 50000;

const std::string Dashes3 = "---";
const std::string Dashes5 = "-----";

std::string text3(std::string t)
{
    if (t.size() == 2) return "0" + t;
    if (t.size() == 1) return "00" + t;
    return t;
}

std::string baroText(long double hpa, bool inHg, bool standard)
{
    if (standard) return "STd ";
    std::string t;
    if (!inHg) {
        t = std::to_string(text::roundHalfEven(hpa));
    } else {
        t = pfd::baroInchesText(text::roundHalfEven(hpa * 100 / pfd::HpaPerInHg));
    }
    if (t.size() == 3) t = "0" + t;
    return t;
}

// A shown window: its text and the number the word carries (dashes code
// while it shows dashes).
struct Shown
{
    std::string text;
    std::int32_t word;
};

Shown speedShown(const State& c, bool windowOpen)
{
    if (!c.SpdSelected && !windowOpen) return {Dashes3, SpeedDashes};
    if (!c.MachMode) {
        const std::int32_t kt = text::roundHalfEven32(c.FcuSpeedWindow);
        return {text3(std::to_string(kt)), kt};
    }
    const std::int32_t m = text::roundHalfEven32(c.FcuMachWindow * 100);
    return {text3((m < 10 ? "0.0" : "0.") + std::to_string(m)), m};
}

Shown headingShown(const State& c, bool windowOpen)
{
    if (!c.HdgSelected && !windowOpen) return {Dashes3, SpeedDashes};
    const std::int32_t deg = text::roundHalfEven32(c.HdgVsMode ? c.FcuHdgWindow : c.FcuTrkWindow);
    return {text3(std::to_string(deg)), deg};
}

std::string altitudeText(std::int32_t altitude)
{
    std::string t = std::to_string(altitude);
    switch (t.size()) {
    case 1:
        return "00000";
    case 3:
        return "00" + t;
    case 4:
        return "0" + t;
    default:
        return t;
    }
}

Shown vsShown(const State& c, bool windowOpen)
{
    if (c.FmaVerticalActive != mode::Vs && !windowOpen) return {Dashes5, VsDashes};
    return {std::to_string(c.FcuVsWindow), c.FcuVsWindow};
}

// A whole number of degrees into 0 .. 359.
long double wrappedHeading(std::int32_t degrees)
{
    const std::int32_t r = degrees % 360;
    return r < 0 ? r + 360 : r;
}

} // namespace

void FcuPanel::UpdateFcuPanel()
{
    takeHardwareWords();
    showWindows();
}

void FcuPanel::showWindows()
{
    State& c = fmgs_.cycle;
    const core::State& s = fmgs_.core;
    const Shown speed = speedShown(c, speedTimer_.enabled());
    const Shown heading = headingShown(c, headingTimer_.enabled());
    const Shown vs = vsShown(c, vsTimer_.enabled());
    c.FcuBaroText = baroText(s.AltimeterSetting, s.CaptBaroInHg, c.BaroStd);
    c.FcuSpeedText = speed.text;
    c.FcuHeadingText = heading.text;
    c.FcuAltitudeText = altitudeText(c.FcuAltWindow);
    c.FcuVsText = vs.text;
    c.SpdManagedDot = !c.SpdSelected;
    c.HdgManagedDot = !c.HdgSelected;
    c.AltManagedDot = !c.AltSelected;

    // The words take the numbers the texts show.
    std::uint8_t bytes[4][2];
    simlink::encodeLE(low16(speed.word), bytes[0]);
    simlink::encodeLE(low16(heading.word), bytes[1]);
    // 1 .. 9 ft show as "00000" and go back as 0.
    simlink::encodeLE(low16(text::parseInt(c.FcuAltitudeText)), bytes[2]);
    simlink::encodeLE(low16(vs.word), bytes[3]);
    // A failed queue call ends the chain: the exchange then carries nothing.
    // Within a pass, writes alone may be kept back and lost with a later
    // exchange; while a changed window waits for its words, one read goes
    // with them, so the exchange runs now and its result says they went.
    std::uint8_t echo[2];
    const bool queued = link_.write(model::FcuSpeedWordOffset, 2, bytes[0]) &&
                        link_.write(model::FcuHeadingWordOffset, 2, bytes[1]) &&
                        link_.write(model::FcuAltitudeWordOffset, 2, bytes[2]) &&
                        link_.write(model::FcuVsWordOffset, 2, bytes[3]) &&
                        (!c.FcuWordsPending || link_.read(model::FcuVsWordOffset, 2, echo));
    if (link_.process() && queued) c.FcuWordsPending = false;
}

void FcuPanel::takeHardwareWords()
{
    if (fmgs_.cycle.FcuWordsPending) return;
    std::uint8_t heading[2]{}, speed[2]{}, altitude[2]{}, vs[2]{};
    const bool queued = link_.read(model::FcuHeadingWordOffset, 2, heading) &&
                        link_.read(model::FcuSpeedWordOffset, 2, speed) &&
                        link_.read(model::FcuAltitudeWordOffset, 2, altitude) &&
                        link_.read(model::FcuVsWordOffset, 2, vs);
    if (!link_.process() || !queued) return;

    State& c = fmgs_.cycle;

    const std::int32_t h = simlink::decodeLE<std::int16_t>(heading);
    if (h <= 500) {
        // A value from faulty hardware below -360 is brought round as well.
        const long double deg = wrappedHeading(h);
        if (c.HdgVsMode) {
            c.FcuHdgWindow = deg;
            if (c.HdgSelected) c.HeadingTarget = deg;
        } else {
            c.FcuTrkWindow = deg;
        }
        if (c.HdgSelected) c.TrackTarget = c.FcuTrkWindow;
    } else if (h >= 1000) {
        pressFcuKey(FcuKey::HDGplus);
    } else if (h != SpeedDashes) {
        pressFcuKey(FcuKey::HDGminus);
    }

    std::int32_t sp = simlink::decodeLE<std::uint16_t>(speed);
    if (sp <= 500) {
        if (!c.MachMode) {
            c.FcuSpeedWindow = sp;
            if (c.SpdSelected) c.SpeedTarget = sp;
        } else {
            sp = std::min(std::max(sp, 5), 99);
            c.FcuMachWindow = sp / 100.0L;
            if (c.SpdSelected) {
                c.MachTarget = sp / 100.0L;
                writeNow<std::uint32_t>(
                    link_, ApMachOffset,
                    static_cast<std::uint32_t>(text::roundHalfEven(c.MachTarget * 65536)));
            }
        }
    } else if (sp >= 1000) {
        pressFcuKey(FcuKey::IASplus);
    } else if (sp != SpeedDashes) {
        pressFcuKey(FcuKey::IASminus);
    }

    const std::int32_t a =
        std::min<std::int32_t>(simlink::decodeLE<std::uint16_t>(altitude), AltitudeWordLimit);
    // An altitude the hardware set is flown as a key's would be: outside
    // cruise at once, in cruise with a knob push or pull.
    if (a != c.FcuAltWindow && c.FlightPhase != phase::Crz) c.FcuAltTarget = a;
    c.FcuAltWindow = a;

    const std::int32_t v = simlink::decodeLE<std::int16_t>(vs);
    if (v <= 9000)
        c.FcuVsWindow = std::min(std::max(v, -model::FcuVsLimit), model::FcuVsLimit);
    else if (v >= 10000)
        pressFcuKey(FcuKey::VSplus);
    else if (v != VsDashes)
        pressFcuKey(FcuKey::VSminus);
}

} // namespace cycle
