#pragma once
// The MCDU's key entry points: the window's buttons and keyboard and the
// client key records all press through here, with the aircraft values the
// last simulator pass left. Made once per run; making it gives the MCDU state
// its start values.

#include "platform/simlink/kept_writes.h"
#include "platform/simlink/link.h"
#include "server/fpln/mcdu_context.h"
#include "server/fpln/mcdu_key.h"
#include "server/model/fmgs.h"
#include "server/navdb/database.h"

#include <cstdint>

namespace core {

class McduEntry
{
public:
    McduEntry(model::Fmgs& fmgs, navdb::Database& database, simlink::Link& link,
              simlink::KeptWrites& kept);

    void pressKey(fpln::McduKey key);
    // A key of the computer keyboard: its virtual-key code, no shift keys.
    void keyDown(std::uint16_t virtualKey);

private:
    fpln::McduContext context() const;

    model::Fmgs& fmgs_;
    navdb::Database& database_;
    simlink::Link& link_;
    simlink::KeptWrites& kept_;
};

} // namespace core
