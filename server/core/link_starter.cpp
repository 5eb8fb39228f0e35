/*
 * Runs three timers: one retries the link until it opens, then the two cycle timers take over and
 * the start words go out once.
 */
#include "server/core/link_starter.h"

namespace core {

LinkStarter::LinkStarter(timing::Clock& clock, simlink::Link& link, const cycle::State& cycle)
    : link_(link), cycle_(cycle),
      linkOpenTimer_(
          clock, LinkOpenIntervalMs, [this] { tryOpen(); }, "linkOpenTimer"),
      ioCycleTimer_(
          clock, CycleIntervalMs,
          [this] {
              // Checked at each tick, so a pass may be installed after construction.
              if (ioPass_) ioPass_();
          },
          "ioCycleTimer"),
      mainCycleTimer_(
          clock, CycleIntervalMs,
          [this] {
              if (mainPass_) mainPass_();
          },
          "mainCycleTimer")
{
    linkOpenTimer_.start();
}

void LinkStarter::tryOpen()
{
    // The timer keeps running, so the next tick tries again.
    if (!link_.open()) return;
    linkOpenTimer_.stop();
    ioCycleTimer_.start();
    mainCycleTimer_.start();
    // The first pass comes 50 ms later and reads them back.
    writeStartWords(link_, cycle_, preselection_ ? preselection_() : FcuPreselection{});
}

} // namespace core
