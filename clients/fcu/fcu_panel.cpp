/*
 * Sends the panel's key records and keeps its altimeter setting in step with the simulator. Clicks
 * and wheel turns over knobs end in pressFcuKey, which numbers each record. The baro wheel writes
 * to the simulator instead, starting from the setting the poll last read or an earlier step left.
 * Two timers drive the simulator side: one retries the connection until it opens, the other polls.
 */
#include "clients/fcu/fcu_panel.h"

#include "platform/simlink/values.h"
#include "platform/text/numbers.h"

namespace fcu {

// Number 7 with key text "IAS+" gives "#FCUkey@7@IAS+@fin#".
std::string fcuKeyRecord(std::int32_t seq, std::string_view keyText)
{
    std::string r("#FCUkey@");
    r += std::to_string(seq);
    r += '@';
    r += keyText;
    r += "@fin#";
    return r;
}

FcuPanel::FcuPanel(timing::Clock& clock, simlink::Link& link, Send send)
    : link_(link), send_(std::move(send)),
      connectTimer_(
          clock, kSimulatorConnectMs, [this] { connectSimulator(); }, "connectTimer"),
      altimeterPollTimer_(
          clock, kAltimeterPollMs, [this] { pollAltimeter(); }, "altimeterPollTimer")
{
    connectTimer_.start();
    altimeterPollTimer_.start();
}

void FcuPanel::pressFcuKey(FcuKey key)
{
    if (send_) send_(fcuKeyRecord(FcuKeySeq, fcuKeyText(key)));
    // Wraps instead of overflowing after 2^31 keys.
    FcuKeySeq = static_cast<std::int32_t>(static_cast<std::uint32_t>(FcuKeySeq) + 1u);
}

void FcuPanel::areaEvent(const FcuArea& area, AreaEvent event, MouseButton button)
{
    // The window reports both press and release; letting only the area's own event through makes
    // one click send one key.
    if (event != area.event) return;
    if (const auto key = area.keyFor(button)) pressFcuKey(*key);
}

void FcuPanel::wheel(int x, int y, int delta)
{
    // A delta of 0 would count as a turn down, so callers must filter it out, as the window does
    // with isTurn.
    const bool up = delta > 0;
    for (const FcuArea& area : kFcuAreas) {
        if (area.wheel == WheelUse::None || !area.containsWheel(x, y)) continue;
        if (area.wheel == WheelUse::Keys)
            pressFcuKey(up ? area.wheelUp : area.wheelDown);
        else
            stepAltimeter(up ? 1 : -1);
    }
}

void FcuPanel::stepAltimeter(int hPa)
{
    if (!AltimeterKnown) return;
    const long double next = AltimeterSetting + hPa;
    // The simulator counts in 16ths: a step up from 1013 gives 1014 * 16 = 16224. The highest
    // value that fits is 65535, or 4095.9375 hPa.
    const std::int64_t units = text::roundHalfEven(next * 16);
    // The simulator's value is unsigned 16 bits: a step that would leave that
    // range is not taken.
    if (units < 0 || units > 0xFFFF) return;
    // Stored at once, so quick wheel steps add up without waiting for the next poll.
    AltimeterSetting = next;
    std::uint8_t bytes[2];
    simlink::encodeLE(static_cast<std::uint16_t>(units), bytes);
    link_.write(kAltimeterOffset, sizeof bytes, bytes);
    link_.process();
}

void FcuPanel::connectSimulator()
{
    // A failed attempt leaves the timer running, so the next tick tries again.
    if (!link_.open()) return;
    altimeterPollTimer_.start();
    connectTimer_.stop();
}

void FcuPanel::pollAltimeter()
{
    std::uint8_t bytes[2] = {};
    const bool queued = link_.read(kAltimeterOffset, sizeof bytes, bytes);
    // The exchange comes first in the test so that it runs even when the read was not queued.
    if (!link_.process() || !queued) return;
    AltimeterSetting = simlink::decodeLE<std::uint16_t>(bytes) / 16.0L;
    AltimeterKnown = true;
}

void FcuPanel::closeSimulator()
{
    link_.close();
}

} // namespace fcu
