#pragma once
// The 50 ms simulator input/output pass. In this order:
//   1. pass tick and time step h;
//   2. the panel exchange (hardware panel bytes read; heading lock, altitude
//      lock, FCU lamps and flight director written), then the panel bridge;
//   3. the main read exchange: every simulator value in one batch, and
//      whether such exchanges go through only after long gaps;
//   4. conversions into the simulator values of core::State, only when the
//      main exchange succeeded (else every value keeps what it had), with the
//      thrust detents and the throttle setup label hooked in after the alpha
//      floor check, and what follows from the new values after them; the
//      first such pass sets SimulatorRead;
//   5. the control-disconnect byte, and the simulator's autopilot master off
//      while autopilot 1 is disengaged;
//   6. flight control laws; 7. thrust actuation; 8. autopilot laws;
//   9. speed target synchronisation;
//  10. LastPassTick.
// Every step runs whatever an earlier exchange did; a failed write is lost
// without a word. The laws and the thrust levers of this room are called
// directly; what the panel bridge and the windows add plugs in through Steps,
// where an empty slot does nothing. A pass allocates nothing.

#include "platform/simlink/kept_writes.h"
#include "platform/simlink/link.h"
#include "platform/timing/timer.h"
#include "server/core/io_scene.h"
#include "server/core/sim_reads.h"
#include "server/model/fmgs.h"

#include <cstdint>
#include <functional>

namespace core {

// The hardware panel bytes read by the panel exchange, 0 when it failed.
struct PanelBytes
{
    std::uint8_t fcuKey = 0;      // 0x78EB
    std::uint8_t ndMode = 0;      // 0x78EC
    std::uint8_t ndRange = 0;     // 0x78ED
    std::uint8_t navSelector = 0; // 0x78EE
    std::uint8_t mcduKey = 0;     // 0x66C9
    std::uint8_t tcasMode = 0;    // 0x7B91
    std::uint8_t efisFilter = 0;  // 0x66CA
    std::uint8_t sdPage = 0;      // 0x66D0
};

// What one pass hands the steps plugged into it.
struct IoPass
{
    explicit IoPass(simlink::Link& l) : link(l) {}

    simlink::Link& link;
    // Time step of the pass (s): 0.05 on the first pass, else the time since
    // the end of the previous pass, kept within (0, 0.5].
    long double h = 0.05L;
    PanelBytes panel;
    bool mainExchangeOk = false;
    // The main exchange goes through only after long stretches of failed
    // ones, now or within the last few seconds: a command that went through
    // may stand in the simulator for seconds.
    bool exchangesMissed = false;
    // The tick of the pass whose main exchange last went through: the time
    // of the simulator's values in the state.
    std::uint32_t readTick = 0;
    // The elevator axis input of this pass (0 when the main exchange failed),
    // and the elevator output the pitch law starts from (the same input).
    std::int16_t elevatorAxis = 0;
    std::int16_t elevatorOutput = 0;
    // Lever 1 as read; the thrust detents put the value they command here,
    // and the conversions after them store it as Throttle1Lever.
    std::int32_t throttle1Lever = 0;
};

class IoCycle
{
public:
    using Step = std::function<void(IoPass&)>;
    struct Steps
    {
        // The FCU lamp byte written by the panel exchange; 0 while empty.
        std::function<std::uint8_t()> lampByte;
        // After a successful panel exchange.
        Step panelBridge;
        // Within the conversions, after the thrust detents.
        Step throttleSetupAxis;
        // After the conversions, on a pass whose main exchange succeeded.
        Step afterConversions;
        // A control axis moved while the ECAM phase is 2: the flight-control
        // page timer starts (a running one keeps its count).
        std::function<void()> enableFctlPageTimer;
    };

    IoCycle(model::Fmgs& fmgs, simlink::Link& link, const timing::Clock& clock);
    IoCycle(const IoCycle&) = delete;
    IoCycle& operator=(const IoCycle&) = delete;

    Steps& steps() { return steps_; }
    const Steps& steps() const { return steps_; }
    // One pass; the body of the 50 ms I/O timer.
    void pass();
    // The pass that ran last (or runs now, from inside a step).
    const IoPass& current() const { return pass_; }
    // Writes kept until an exchange takes them through; each pass's main
    // exchange carries them ahead of its reads.
    simlink::KeptWrites& keptWrites() { return kept_; }

private:
    void startPass();
    void panelExchange();
    bool readExchange();
    void noteExchange();
    void convert();
    void convertFlags();
    void checkAlphaFloor();
    void convertAutothrust();
    void convertFlightState();
    void convertAutopilot();
    void convertRadioTable();
    void convertEnginesAndControls();
    void convertFlapLever();
    void convertRadios();
    void convertCaptureFlags();
    void releaseControls();
    static void run(const Step& step, IoPass& pass);

    model::Fmgs& fmgs_;
    const timing::Clock& clock_;
    Steps steps_;
    IoPass pass_;
    MainReadScratch reads_;
    simlink::KeptWrites kept_;
    IoScene scene_;
    bool hadPass_ = false;
    bool hadExchange_ = false;
    std::uint32_t exchangeTick_ = 0;
    bool hadGap_ = false;
    std::uint32_t gapTick_ = 0;
    // The glideslope needle went across the capture band since the last read.
    bool gsCrossed_ = false;
};

} // namespace core
