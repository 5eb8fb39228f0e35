#pragma once
// What the server does with the records its clients send: terrain alert
// flags from the ND, the first officer's baro unit, FCU and MCDU keys, the
// overhead's switch states, and four overhead records relayed to every
// connection, the sender included.
//
// Each read is cut at "##" into parts, handled strictly in order; a part
// matching no keyword is ignored. A key record carries a number, and is
// executed only when that number is at least the one its connection expects
// next; each connection counts on its own from 0, from when it opens. A field
// that does not convert ends the handling of its own record with a log line:
// what that record stored before it stays, and the records after it act.
// A record its connection's record budget refuses is dropped unread, as if
// never sent, whatever its kind. Only a whole relay record is relayed: from
// its "#" to its "fin#", with no "#" inside (a cut one would run into the
// next record at every display). Lines about bad records are logged within
// the connection's log budget.

#include "platform/timing/timer.h"
#include "server/core/key_presses.h"
#include "server/model/fmgs.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace core {

// The APU and engine-start timers the overhead switches start, both 10 s
// one-shots: the first makes the APU available, the second ends the
// engine-start latch. Starting one that runs does not restart it.
class ApuEngineTimers
{
public:
    ApuEngineTimers(core::State& state, timing::Clock& clock);

    timing::Timer apuAvailableTimer;
    timing::Timer engineStartTimer;
};

class ClientMessages
{
public:
    using ConnectionId = std::uint64_t;
    // Sends a part connection `from` sent, whole, to every connection.
    using Relay = std::function<void(ConnectionId from, std::string_view part)>;
    // Whether connection `from` may have one more record handled now, or one
    // more line about its records logged.
    using Budget = std::function<bool(ConnectionId from)>;

    ClientMessages(model::Fmgs& fmgs, ApuEngineTimers& timers, const KeyPresses& keys,
                   Relay relay = {});

    // The text of one read from connection `from`.
    void handleRead(ConnectionId from, std::string_view text);
    // Forgets the key numbers of a connection that went away.
    void connectionClosed(ConnectionId from);

    // Where the relayed parts go: every connection of the link server.
    void setRelay(Relay relay) { relay_ = std::move(relay); }
    // Unset, every record is handled.
    void setRecordBudget(Budget budget) { recordBudget_ = std::move(budget); }
    // Unset, every bad record is logged.
    void setLogBudget(Budget budget) { logBudget_ = std::move(budget); }

private:
    void handlePart(ConnectionId from, std::string_view part);
    void terrainAlerts(std::string_view part);
    void fcuKey(ConnectionId from, std::string_view part);
    void mcduKey(ConnectionId from, std::string_view part);
    void overheadKeys(std::string_view part);

    model::Fmgs& fmgs_;
    ApuEngineTimers& timers_;
    const KeyPresses& keys_;
    Relay relay_;
    Budget recordBudget_;
    Budget logBudget_;
    std::vector<std::string_view> parts_; // reused from read to read
};

} // namespace core
