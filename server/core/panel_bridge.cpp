/*
 * Turns the bytes that cockpit hardware leaves in the panel exchange into key presses and cycle
 * state, and builds the lamp byte that goes the other way. install hooks the lamp byte, the panel
 * bytes and the take-off configuration check into the input/output pass. Each key byte has its own
 * KeyByte, which decides whether a code is new and writes 0 back after it has acted. FCU and most
 * MCDU keys go to the KeyPresses slots, while baro units, ECAM keys and the overfly mark change
 * state here. Switch bytes hold a position, so they are applied on each run and not cleared.
 */
#include "server/core/panel_bridge.h"

#include "common/nd/option_flags.h"
#include "platform/simlink/exchange.h"
#include "server/fpln/scratchpad.h"
#include "server/model/fcu_offsets.h"
#include "server/model/flight_control_offsets.h"

#include <array>
#include <optional>
#include <string_view>

namespace core {

using cycle::FcuKey;
using simlink::writeNow;
using simlink::writeThrough;

namespace {

// FCU key codes 1..19; code 16 and 18 (the baro units) press nothing.
constexpr std::array<std::optional<FcuKey>, 20> kFcuCodes{
    std::nullopt,   FcuKey::SPDSEL,     FcuKey::SPDMANAGED, FcuKey::HDGSEL, FcuKey::HDGMANAGED,
    FcuKey::ALTSEL, FcuKey::ALTMANAGED, FcuKey::VSpull,     FcuKey::VSpush, FcuKey::AP1,
    FcuKey::ATHR,   FcuKey::APPR,       FcuKey::FD,         FcuKey::ILS,    FcuKey::QNHstd,
    FcuKey::QNHqnh, std::nullopt,       FcuKey::HDGTK,      std::nullopt,   FcuKey::SPDMACH,
};
constexpr std::uint8_t kCaptBaroCode = 16;
constexpr std::uint8_t kFoBaroCode = 18;

// ECAM codes 4..15.
constexpr std::array<std::string_view, 12> kSdPages{
    "DOOR", "ENGINE", "BLEED", "PRESS", "ELEC",  "HYD",
    "FUEL", "APU",    "COND",  "WHEEL", "F/CTL", "CRUISE",
};
constexpr std::uint8_t kArmSpoilers = 1;
constexpr std::uint8_t kDisarmSpoilers = 2;
constexpr std::uint8_t kTakeoffConfigTest = 3;
constexpr std::uint8_t kFirstPageCode = 4;

// MCDU codes 38..49 and 52..61: the line keys, then the page and slew keys.
constexpr McduKey kMcduButtons[] = {
    McduKey::LSK1,   McduKey::LSK2, McduKey::LSK3,  McduKey::LSK4, McduKey::LSK5,
    McduKey::LSK6,   McduKey::RSK1, McduKey::RSK2,  McduKey::RSK3, McduKey::RSK4,
    McduKey::RSK5,   McduKey::RSK6, // 38..49
    McduKey::DIRTO,  McduKey::PROG, McduKey::PERF,  McduKey::INIT, McduKey::FPLN,
    McduKey::RADNAV, McduKey::LEFT, McduKey::RIGHT, McduKey::UP,   McduKey::DOWN, // 52..61
};
constexpr std::uint8_t kFirstButtonCode = 38;
constexpr std::uint8_t kClrCode = 50;
constexpr std::uint8_t kOverflyCode = 51;
constexpr std::uint8_t kSecFplnCode = 67;
// Virtual-key codes of 62..66: space, keypad "/", "+", "-", ".".
constexpr std::uint16_t kTypingKeys[] = {32, 111, 107, 109, 110};
constexpr std::uint16_t kClrKey = 8;
// Code 37 types nothing; the handler still hides the overfly mark.
constexpr std::uint16_t kNoTypingKey = 58;

// Selector positions from two bits: both set VOR, the high one alone ADF,
// the high one clear OFF.
int selectorPosition(std::uint8_t bits)
{
    if (!(bits & 2)) return static_cast<int>(cycle::NavSelectorPosition::Off);
    return static_cast<int>(bits & 1 ? cycle::NavSelectorPosition::Vor
                                     : cycle::NavSelectorPosition::Adf);
}

} // namespace

std::uint8_t fcuLampByte(const model::Fmgs& fmgs)
{
    const cycle::State& c = fmgs.cycle;
    // The order of this list is the bit order. HdgVsMode is inverted, so its lamp lights when the
    // mode is off. With only AP1 and FD lit the byte is 1 + 64 = 65.
    const bool bits[8] = {c.Ap1Engaged, fmgs.core.AthrArmed, c.ApprArmed,
                          !c.HdgVsMode, c.BaroStd,           c.LsOn,
                          c.FdOn,       c.MachMode};
    unsigned byte = 0;
    for (unsigned i = 0; i < 8; ++i)
        if (bits[i]) byte |= 1u << i;
    return static_cast<std::uint8_t>(byte);
}

bool takeoffConfigHolds(const model::Fmgs& fmgs)
{
    const core::State& s = fmgs.core;
    if (!s.NoSmokingSign || !s.SeatBeltsSign || !fmgs.cycle.GroundSpoilersArmed) return false;
    const std::int32_t setting = fmgs.fpln.ActivePerf.flaps;
    // A take-off setting of 2 needs FlapConfig 3. A negative FlapConfig fails whatever the
    // setting.
    return s.FlapConfig == 0 ? setting == 0 : s.FlapConfig > 0 && setting + 1 == s.FlapConfig;
}

PanelBridge::PanelBridge(model::Fmgs& fmgs, cycle::FcuPanel& panel, const KeyPresses& keys,
                         std::function<void()> mcduShown)
    : fmgs_(fmgs), panel_(panel), keys_(keys), mcduShown_(std::move(mcduShown))
{
}

void PanelBridge::install(IoCycle::Steps& steps)
{
    // The steps keep a pointer to this bridge, so it must outlive the passes that run them.
    steps.lampByte = [this] { return fcuLampByte(fmgs_); };
    steps.panelBridge = [this](IoPass& pass) { run(pass); };
    steps.afterConversions = [this](IoPass&) { keepTakeoffConfig(); };
}

void PanelBridge::run(IoPass& pass)
{
    const PanelBytes& b = pass.panel;
    efisFilter(b.efisFilter);
    fcuKey(pass.link, b.fcuKey);
    ecamKey(pass.link, b.sdPage);
    ndSwitches(b);
    mcduKey(pass.link, b.mcduKey);
}

void PanelBridge::keepTakeoffConfig()
{
    cycle::State& c = fmgs_.cycle;
    // Can only drop the flag, never set it: once the configuration is lost, the test key has to be
    // pressed again.
    if (c.ToConfigNormal && !takeoffConfigHolds(fmgs_)) c.ToConfigNormal = false;
}

void PanelBridge::efisFilter(std::uint8_t byte)
{
    cycle::State& c = fmgs_.cycle;
    // The window shows its lamps and captions from EfisFilter: no click, so
    // nothing is written back.
    for (int filter = 0; filter <= 4; ++filter) {
        // The lowest set bit wins: with bits 1 and 2 both set the filter is 1. With none of the
        // five set the last filter stays.
        if (byte & (1u << filter)) {
            c.EfisFilter = filter;
            break;
        }
    }
    // Bit 5 is a switch of its own, read whatever the filter bits say.
    c.TerrainOnNd = byte & 0x20;
}

// Say code 9 was acted on but its clearing write failed: taken is 9, so reading 9 again only
// retries the write. Reading 0, or a retry that goes through, resets taken, and a later 9 is a new
// press.
bool PanelBridge::KeyByte::take(simlink::Link& link, std::uint8_t code)
{
    if (code == 0) {
        taken = 0; // cleared, by the server or the hardware
        return false;
    }
    if (code != taken) return true;
    clear(link, code);
    return false;
}

void PanelBridge::KeyByte::clear(simlink::Link& link, std::uint8_t code)
{
    // Within a pass a write alone may be kept back and lost with a later
    // exchange: only a clear known to have gone through lets the code go.
    taken = writeThrough<std::uint8_t>(link, offset, 0) ? 0 : code;
}

void PanelBridge::fcuKey(simlink::Link& link, std::uint8_t code)
{
    if (!fcuKey_.take(link, code)) return;
    core::State& s = fmgs_.core;
    // The baro codes are handled before the table lookup, where their entries are empty.
    if (code == kCaptBaroCode) {
        s.CaptBaroInHg = !s.CaptBaroInHg;
    } else if (code == kFoBaroCode) {
        s.FoBaroInHg = !s.FoBaroInHg;
    } else if (code < kFcuCodes.size() && keys_.pressFcuKey) {
        // Code 9 gives AP1. Codes of 20 and above fail the size test and press nothing.
        if (const auto key = kFcuCodes[code]) keys_.pressFcuKey(*key);
    }
    // Done for unknown codes as well; left in place, they would come back as new on the next pass.
    fcuKey_.clear(link, code);
}

void PanelBridge::ecamKey(simlink::Link& link, std::uint8_t code)
{
    if (!sdKey_.take(link, code)) return;
    cycle::State& c = fmgs_.cycle;
    if (code == kArmSpoilers) {
        c.GroundSpoilersArmed = true;
    } else if (code == kDisarmSpoilers) {
        // Spoilers are retracted only if they are extended and still armed, so this test must come
        // before the armed flag is cleared below.
        if (c.GroundSpoilersExtended && c.GroundSpoilersArmed) {
            writeNow<std::int32_t>(link, model::SpoilerControlOffset, 0);
            c.GroundSpoilersExtended = false;
        }
        c.GroundSpoilersArmed = false;
    } else if (code == kTakeoffConfigTest) {
        // Stores a failed test too, so pressing the key in a wrong configuration clears an earlier
        // pass.
        c.ToConfigNormal = takeoffConfigHolds(fmgs_);
    } else if (code >= kFirstPageCode && code < kFirstPageCode + kSdPages.size()) {
        // Code 4 gives DOOR at index 0, and code 15 gives CRUISE at index 11.
        const std::string_view page = kSdPages[code - kFirstPageCode];
        // Pressing the page on show hands the choice back to the flight
        // phase; any page key while automatic takes it over.
        const bool wasShown = c.SdPage == page;
        // The old page is compared first, as this line overwrites it. In automatic, even the page
        // already shown switches to manual; in manual, the same page returns to automatic and
        // another page stays manual.
        c.SdPage = page;
        if (c.SdPageAuto)
            c.SdPageAuto = false;
        else if (wasShown)
            c.SdPageAuto = true;
    }
    sdKey_.clear(link, code);
}

void PanelBridge::ndSwitches(const PanelBytes& b)
{
    // Bytes 0 to 4 select modes 1 to 5; a larger byte leaves the mode alone.
    if (b.ndMode <= 4) panel_.checkNdMode(b.ndMode + 1);
    if (b.ndRange < cycle::FcuPanel::NdRanges.size())
        panel_.checkNdRange(cycle::FcuPanel::NdRanges[b.ndRange]);
    // Bits 0 and 1 are selector 1, bits 2 and 3 selector 2. A byte of 11 (binary 1011) gives VOR
    // on the first and ADF on the second.
    panel_.setSelectorPosition(1, selectorPosition(b.navSelector & 3));
    panel_.setSelectorPosition(2, selectorPosition((b.navSelector >> 2) & 3));
    nd::decodeNdOptionFlags(b.navSelector, b.tcasMode, fmgs_.cycle.NdOptionFlags);
}

void PanelBridge::mcduKey(simlink::Link& link, std::uint8_t code)
{
    if (!mcduKey_.take(link, code)) return;
    const auto keyDown = [this](std::uint16_t key) {
        if (keys_.mcduKeyDown) keys_.mcduKeyDown(key);
    };
    const auto press = [this](McduKey key) {
        if (keys_.pressMcduKey) keys_.pressMcduKey(key);
    };
    if (code <= 26) {
        // Code 1 becomes 65, the key A, and 26 becomes 90, the key Z. Code 0 was already turned
        // away by take.
        keyDown(static_cast<std::uint16_t>(64 + code)); // A..Z
    } else if (code <= 36) {
        // Code 27 becomes 48, the key 0, and code 36 becomes 57, the key 9.
        keyDown(static_cast<std::uint16_t>(21 + code)); // 0..9
    } else if (code == 37) {
        keyDown(kNoTypingKey);
    } else if (code == kClrCode) {
        keyDown(kClrKey);
    } else if (code == kOverflyCode) {
        // Changes the mark directly rather than through a key slot, so the redraw has to be asked
        // for separately.
        fpln::setOverflyShown(fmgs_, !fpln::overflyShown(fmgs_));
        if (mcduShown_) mcduShown_();
    } else if (code == kSecFplnCode) {
        press(McduKey::SECFPLN);
    } else if (code >= 62 && code <= 66) {
        keyDown(kTypingKeys[code - 62]);
    } else if (code >= kFirstButtonCode && code <= 61) {
        // 50 and 51 sit between the line keys and the page keys.
        const int index = code < kClrCode ? code - kFirstButtonCode : code - kFirstButtonCode - 2;
        // Code 49 gives index 11, RSK6, and 52 gives 52 - 38 - 2 = 12, DIRTO. Codes 50 and 51 must
        // be caught by the earlier branches: here they would land on RSK5 and RSK6.
        press(kMcduButtons[index]);
    }
    // Reached by codes that match no branch too, so an unknown code does not stay in the byte.
    mcduKey_.clear(link, code);
}

} // namespace core
