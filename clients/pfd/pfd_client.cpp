/*
 * Connects the data sources of one PFD to its drawing: received parts fill the frame values,
 * simulator batches run through simInputs_, and each redraw pass draws from both into the scene.
 * Four timers drive it, and connectSimulator hands over from the retry timer to the batch and
 * redraw timers.
 */
#include "clients/pfd/pfd_client.h"

#include "clients/pfd/pfd_reader.h"

namespace pfd {

// Members are built in the order the class declares them, so pass_ takes a reference to
// baroBlinkTimer_ before that timer exists and must not use it while being constructed.
PfdClient::PfdClient(timing::Clock& clock, simlink::Link& simulator, bool firstOfficerMode)
    : FirstOfficerMode(firstOfficerMode), simulator_(simulator),
      pfdScene_(buildPfdScene(scene_.root())),
      simInputs_(
          sim_, frame_, firstOfficerMode,
          {pfdScene_.objects.ilsIdent, pfdScene_.objects.ilsFrequency, pfdScene_.objects.ilsDme}),
      pass_(pfdScene_, frame_, sim_, firstOfficerMode, baroBlinkTimer_),
      simulatorTimer_(
          clock, kSimulatorRetryMs, [this] { connectSimulator(); }, "simulatorTimer"),
      batchTimer_(
          clock, kBatchIntervalMs, [this] { readSimulatorBatch(); }, "batchTimer"),
      redrawTimer_(
          clock, kRedrawIntervalMs, [this] { redraw(); }, "redrawTimer"),
      baroBlinkTimer_(
          clock, kBaroBlinkIntervalMs, [this] { pass_.baroBlinkTick(); }, "baroBlinkTimer")
{
    simulatorTimer_.start();
    baroBlinkTimer_.start();
}

void PfdClient::readPart(std::string_view part)
{
    readPfdPart(part, FirstOfficerMode, frame_);
}

void PfdClient::connectSimulator()
{
    // A failed attempt leaves simulatorTimer_ running, which brings the next try.
    if (!simulator_.open()) return;
    batchTimer_.start();
    redrawTimer_.start();
    simulatorTimer_.stop();
}

void PfdClient::readSimulatorBatch()
{
    simInputs_.run(simulator_);
}

void PfdClient::redraw()
{
    // The picture follows whatever the pass got to, also when a step threw.
    try {
        pass_.run();
    } catch (...) {
        if (onRedrawn_) onRedrawn_();
        throw;
    }
    if (onRedrawn_) onRedrawn_();
}

} // namespace pfd
