#pragma once
// What the FCU panel does: the panel changes nothing of the FCU itself. Every
// click on a control becomes one "#FCUkey@" record for the server, numbered
// by FcuKeySeq, which the server uses to ignore stale keys; the number
// advances after every record, sent or lost. The one thing the panel sets
// itself is the altimeter: it polls the simulator's setting every second and
// the wheel over the baro knob writes it back 1 hPa up or down.

#include "clients/fcu/fcu_areas.h"
#include "clients/fcu/fcu_keys.h"
#include "platform/simlink/link.h"
#include "platform/timing/timer.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace fcu {

// The simulator's altimeter setting: 2 bytes, unsigned, in 16ths of a hPa.
inline constexpr std::uint32_t kAltimeterOffset = 0x0330;
inline constexpr int kSimulatorConnectMs = 1000;
inline constexpr int kAltimeterPollMs = 1000;

// "#FCUkey@" + seq + "@" + key text + "@fin#".
std::string fcuKeyRecord(std::int32_t seq, std::string_view keyText);

class FcuPanel
{
public:
    // Hands a record to the link; its result does not matter to the count.
    using Send = std::function<bool(std::string_view record)>;

    // The connect and poll timers run from here on; `link` opens on the
    // first connect tick that finds the simulator.
    FcuPanel(timing::Clock& clock, simlink::Link& link, Send send = {});
    FcuPanel(const FcuPanel&) = delete;
    FcuPanel& operator=(const FcuPanel&) = delete;

    void setSend(Send send) { send_ = std::move(send); }

    void pressFcuKey(FcuKey key);
    // A button pressed on an area, or released over it: the area's key when
    // this is its event and it takes this button.
    void areaEvent(const FcuArea& area, AreaEvent event, MouseButton button);
    // One wheel step at (x, y) of the window; `delta` > 0 turned away from the
    // user. Over a turning knob it sends its +/- key, over the baro knob it
    // steps the altimeter, elsewhere it does nothing.
    void wheel(int x, int y, int delta);

    // The connect timer's tick: opens the simulator link; once open the
    // timer stops and the poll runs.
    void connectSimulator();
    // The poll timer's tick: the setting becomes the simulator's when the
    // read goes through; otherwise it stays.
    void pollAltimeter();
    // The end of the program.
    void closeSimulator();

    // The number the next record carries; 0 at start, never reset.
    std::int32_t FcuKeySeq = 0;
    // hPa; 0 until the first read.
    long double AltimeterSetting = 0;
    // A setting has been read from the simulator. The wheel steps nothing
    // before that: there is no setting to start from.
    bool AltimeterKnown = false;

    timing::Timer& connectTimer() { return connectTimer_; }
    timing::Timer& altimeterPollTimer() { return altimeterPollTimer_; }

private:
    void stepAltimeter(int hPa);

    simlink::Link& link_;
    Send send_;
    timing::Timer connectTimer_;
    timing::Timer altimeterPollTimer_;
};

} // namespace fcu
