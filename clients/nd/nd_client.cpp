/*
 * Ties the simulator link, the shared state and the drawing together through three timers. Only
 * the link timer starts at construction; once the link opens, polling and drawing start and the
 * link timer stops.
 */
#include "clients/nd/nd_client.h"

#include "common/nd/nd_scene.h"

namespace ndclient {

NdClient::NdClient(timing::Clock& clock, simlink::Link& link, bool firstOfficerMode)
    : FirstOfficerMode(firstOfficerMode), reader(scene, state, firstOfficerMode), link_(link),
      poll_(state, firstOfficerMode, scene.scene.find(nd::CourseDeviationBarName)),
      displayCycle_(scene),
      linkOpenTimer_(
          clock, kLinkOpenMs, [this] { openSimulatorLink(); }, "linkOpenTimer"),
      pollTimer_(
          clock, kPollMs, [this] { pollSimulator(); }, "pollTimer"),
      displayCycleTimer_(
          clock, kDisplayCycleMs, [this] { runDisplayCycle(); }, "displayCycleTimer")
{
    linkOpenTimer_.start();
}

void NdClient::openSimulatorLink()
{
    // A failed open leaves the link timer running for another attempt.
    if (!link_.open()) return;
    pollTimer_.start();
    displayCycleTimer_.start();
    linkOpenTimer_.stop();
}

void NdClient::pollSimulator()
{
    poll_.run(link_);
}

void NdClient::runDisplayCycle()
{
    // The picture shows whatever the tick got to, also when a step threw; an
    // unchanged picture is not painted again.
    const auto repaint = [this] {
        // The callback is tested first: with none installed, takeChanged() is not called and the
        // change is not used up.
        if (onRedrawn_ && scene.scene.takeChanged()) onRedrawn_();
    };
    try {
        displayCycle_.tick(state, FirstOfficerMode, sendToServer, StartMapThread);
    } catch (...) {
        repaint();
        throw;
    }
    repaint();
}

} // namespace ndclient
