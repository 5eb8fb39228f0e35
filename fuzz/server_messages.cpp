// The server's handling of what its clients send: any text, from any of a
// few connections, read by read. Relayed bytes never exceed bytes read.

#include "fuzz/check.h"
#include "fuzz/input.h"
#include "fuzz/quiet_log.h"
#include "platform/timing/manual_clock.h"
#include "server/core/client_messages.h"

#include <cstddef>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qInstallMessageHandler(fuzz::quietLog);
    // One context for the run (making one is slow); what an input could leave
    // behind that steers the handling, the key numbers, is forgotten first.
    struct Context
    {
        model::Fmgs fmgs;
        timing::ManualClock clock;
        core::ApuEngineTimers timers{fmgs.core, clock};
        core::KeyPresses keys; // pressed into nothing
        std::size_t relayed = 0;
        core::ClientMessages messages{fmgs, timers, keys,
                                      [this](core::ClientMessages::ConnectionId,
                                             std::string_view part) { relayed += part.size(); }};
    };
    static Context c;
    c.fmgs.core.ClientKeySequences.clear();
    c.relayed = 0;
    core::ClientMessages& messages = c.messages;
    const std::size_t& relayed = c.relayed;

    // Reads separated by a zero byte; each read's first byte names its connection.
    fuzz::Input in(data, size);
    std::size_t read = 0;
    for (std::string_view r : fuzz::pieces(in.rest(), '\0')) {
        fuzz::Input one(reinterpret_cast<const std::uint8_t*>(r.data()), r.size());
        const auto from = core::ClientMessages::ConnectionId(one.byte() % 4);
        messages.handleRead(from, one.rest());
        read += one.rest().size();
        FUZZ_CHECK(relayed <= read);
        if (one.rest().size() % 7 == 0) messages.connectionClosed(from);
    }
    return 0;
}
