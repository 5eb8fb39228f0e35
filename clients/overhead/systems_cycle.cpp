#include "clients/overhead/systems_cycle.h"

#include "clients/overhead/electrics.h"
#include "clients/overhead/fuel.h"
#include "clients/overhead/hardware_bridge.h"
#include "clients/overhead/lights.h"
#include "clients/overhead/overhead_frame.h"
#include "clients/overhead/overhead_offsets.h"
#include "clients/overhead/running_aircraft.h"
#include "platform/simlink/exchange.h"
#include "platform/simlink/values.h"

namespace overhead {

SystemsCycle::SystemsCycle(timing::Clock& clock, OverheadState& state, simlink::Link& link,
                           Send send)
    : state_(state), link_(link), send_(std::move(send)),
      cycleTimer_(
          clock, kSystemsCycleMs, [this] { tick(); }, "cycleTimer"),
      connectTimer_(
          clock, kSimulatorConnectMs, [this] { connectSimulator(); }, "connectTimer"),
      bleed_(clock, state), packs_(clock, state), cabin_(clock, state), hydraulics_(clock, state),
      autobrake_(clock, state, link), engineStart_(clock, state, link)
{
    pictures_.runUpper(state_);
    cycleTimer_.start();
    connectTimer_.start();
}

void SystemsCycle::connectSimulator()
{
    if (!link_.open()) return;
    cycleTimer_.start(); // already running: not restarted
    connectTimer_.stop();
}

void SystemsCycle::closeSimulator()
{
    link_.close();
}

void SystemsCycle::tick()
{
    // The steps' one-value writes go out together at the end of the tick.
    const simlink::HeldWrites held(link_);
    readOk_ = readSimulator();
    if (readOk_) {
        dispatchHardwareKey();
        convertSimulatorValues();
    }
    showUpperSwitchPictures();
    runEngineStart();
    runBrakes();
    writeHardwareByte();
    runPressurisation();
    runBleedAir();
    runElectricalNetwork();
    runBatteriesAndGuardPictures();
    writeLights();
    runFuelAndApu();
    showPushButtonPictures();
    runBlueHydraulics();
    sendFrame();
    writeLampWord();
    if (afterTick_) afterTick_();
}

bool SystemsCycle::readSimulator()
{
    return inputs_.read(link_);
}

void SystemsCycle::dispatchHardwareKey()
{
    const int code = inputs_.hardwareKey();
    if (code == 0) return;
    // Codes without a control are cleared all the same.
    if (onHardwareKey_ && code <= kLastHardwareKey) onHardwareKey_(code);
    simlink::writeNow(link_, kHardwareKeyOffset, std::uint8_t(0));
}

void SystemsCycle::convertSimulatorValues()
{
    inputs_.convert(state_);
    if (!runningTaken_) takeRunningAircraft();
    updateExtPwrAvailable(state_);
    // The A/SKID bit is taken only where the hardware changed it: before the
    // program's first write the byte holds nothing (0 without hardware), and
    // a bit still as written is the program's own.
    const bool bit = (inputs_.hardwareByte() & kAntiSkidBit) != 0;
    if (antiSkidBitWritten_ >= 0 && bit != (antiSkidBitWritten_ == 1)) state_.AntiSkidOn = bit;
}

void SystemsCycle::takeRunningAircraft()
{
    runningTaken_ = true;
    takeRunningSwitches(state_);
    // The generator switches are the simulator's: those of running engines
    // are set there too, or the next read would take them off again.
    if (state_.Eng1Running) simlink::writeNow(link_, kGen1Offset, std::int32_t(1));
    if (state_.Eng2Running) simlink::writeNow(link_, kGen2Offset, std::int32_t(1));
}

void SystemsCycle::showUpperSwitchPictures()
{
    pictures_.runStep(PictureStep::UpperSwitches, state_, {inputs_.noseGear()});
}

void SystemsCycle::runEngineStart()
{
    engineStart_.update();
}

void SystemsCycle::runBrakes()
{
    autobrake_.update();
}

void SystemsCycle::writeHardwareByte()
{
    // The brake pedal cancels a braking autobrake; the program's byte has the
    // pedal bit clear.
    if (readOk_ && autobrake_.timer().enabled() && (inputs_.hardwareByte() & kBrakePedalBit)) {
        state_.AutoBrakeMode = kAutoBrakeOff;
        autobrake_.timer().stop();
    }
    const std::uint8_t byte = hardwareByte(state_);
    if (simlink::writeNow(link_, kHardwareByteOffset, byte))
        antiSkidBitWritten_ = (byte & kAntiSkidBit) ? 1 : 0;
}

void SystemsCycle::runPressurisation()
{
    // Without a simulator the outside pressure reads 0 and the safety valve
    // would lift the cabin towards 12,500 ft; it starts at the first values.
    if (!cabinStarted_) {
        if (!readOk_) return;
        cabinStarted_ = true;
        cabin_.start();
    }
    cabin_.update(inputs_.paused());
}

void SystemsCycle::runBleedAir()
{
    updateBleedValves(state_);
    pictures_.runStep(PictureStep::PackFlow, state_, {inputs_.noseGear()});
    bleed_.update();
    updateStartAir(state_);
}

void SystemsCycle::runElectricalNetwork()
{
    // Until the network has run once on the simulator's values the buses
    // hold the start state's dead ones: a panel started in flight would drop
    // the RAT on its first read.
    if (networkRead_) deployRat(state_);
    overhead::runElectricalNetwork(state_);
    networkRead_ = networkRead_ || readOk_;
}

void SystemsCycle::runBatteriesAndGuardPictures()
{
    pictures_.runStep(PictureStep::Guards, state_, {inputs_.noseGear()});
    updateBatteries(state_);
}

void SystemsCycle::writeLights()
{
    // A failed read gives no word to keep bits of.
    writeLightOutputs(link_, lightOutputs(state_, readOk_ ? inputs_.lightWord() : 0));
}

void SystemsCycle::runFuelAndApu()
{
    pictures_.runStep(PictureStep::SystemButtons, state_, {inputs_.noseGear()});
    updateApuAvailable(state_);
    runFuelPumps(state_);
    const EngineFeed feed = engineFeed(state_);
    writeEngineFeed(feed.eng1, feed.eng2);
    if (feed.apuStarved) shutDownApu();
}

void SystemsCycle::showPushButtonPictures()
{
    pictures_.runStep(PictureStep::AirAndPower, state_, {inputs_.noseGear()});
}

void SystemsCycle::runBlueHydraulics()
{
    hydraulics_.update();
}

void SystemsCycle::sendFrame()
{
    BuildOverheadFrame(state_, frame_);
    if (send_) send_(frame_);
}

void SystemsCycle::writeLampWord()
{
    const std::uint16_t word = lampWord(state_, state_.LampItem);
    state_.LampItem = state_.LampItem >= kBat2LampItem ? 1 : state_.LampItem + 1;
    simlink::writeNow(link_, kHardwareLampsOffset, word);
}

void SystemsCycle::writeEngineFeed(std::int32_t eng1, std::int32_t eng2)
{
    std::uint8_t bytes[8];
    simlink::encodeLE(eng1, bytes);
    simlink::encodeLE(eng2, bytes + 4);
    // The exchange runs even when a write was not queued: it copies nothing
    // then, and ends the failed chain before the next group.
    if (link_.write(kEng1FeedOffset, 4, bytes)) link_.write(kEng2FeedOffset, 4, bytes + 4);
    link_.process();
}

void SystemsCycle::shutDownApu()
{
    state_.ApuMasterOn = false;
    state_.ApuStartOn = false;
    simlink::writeNow(link_, kSimControlOffset, simControlWord(kApuShutDownControl, 0));
}

} // namespace overhead
