#pragma once
// The offset space of another computer, reached over TCP from the host that
// serves it (SpaceHost, `sim-offsets serve`). open() fails while the host
// cannot be reached or does not answer in this protocol, so the programs keep
// retrying as they would without a simulator.
//
// A pass pays the network one round trip at most, however many exchanges it
// makes: the link keeps a copy of the ranges the program reads, and serves
// reads from it. The first read exchange of a pass (between holdWrites() and
// releaseWrites(); outside a pass every read exchange is its own) sends one
// request that reads every such range anew, and waits for it replyWait at
// most. Writes go out in their order without waiting for their replies; the
// host applies the requests of a connection in the order sent, each whole.
// A request's reply is taken in the order sent, so a late one still lands in
// the copy and answers its own request only. On a link slower than the wait
// the passes do not wait at all (one look a second tells when it is quick
// again): the values are then older by the round trip, and the passes keep
// their period.
//
// The copy is whole: every reply holds every range as one exchange of the
// host saw them, and the program's own writes sent after that request are
// laid on it again, so no reply undoes a write sent after its request. A read
// of a range not yet in the copy asks for it and waits for it like a pass's
// request; the exchange fails when it does not come in time.
//
// A connection through which no reply has come for kNoReplyIsLost while a
// request has waited kAnswerTime at least, or no exchange has gone through for
// as long (the host refusing it: its space is gone or locked), is a lost
// simulator, said once; the exchanges fail until one goes through, late or
// not, which says it back. A connection closed or broken, a bad reply, or
// silence for kNoReplyDrops loses the connection: the link connects again about once a second,
// never waiting within an exchange for the connect or its greeting. Only open(), before the first
// pass, waits for them. The writes sent on a lost connection without an answer go again on the
// next, ahead of any later write (write_log.h); the link is said back once a request of the space
// goes through on it, not at its greeting.
//
// A link watched between exchanges (watchBetweenExchanges(), as every
// program's is) tells all that on time however seldom its program exchanges,
// at next to no cost while its exchanges go through: a thread of its own
// sleeps until the host's silence would next matter. It asks a host through
// which nothing has gone for kAskAfter, and that has nothing to answer, a
// read of one byte, so that a silent host is said lost kNoReplyIsLost after
// the last exchange that went through; it hears a closed connection at once.
// Once the link is said lost it listens to the host, asks it again every
// kAskWhileLost while it has nothing to answer, and says it back as soon as
// it answers. Its lines then come from that thread.

#include "platform/simlink/batch.h"
#include "platform/simlink/link.h"
#include "platform/simlink/link_watch.h"
#include "platform/simlink/space_view.h"
#include "platform/simlink/wire_format.h"
#include "platform/simlink/write_log.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <thread>
#include <vector>

namespace simlink {

struct HostPort
{
    std::string host;
    std::uint16_t port = 0;
};
// "HOST:PORT" ("[V6ADDRESS]:PORT" for an IPv6 address); "PORT" alone takes
// `defaultHost`, when one is given. PORT is 0..65535.
std::optional<HostPort> parseHostPort(std::string_view text, std::string_view defaultHost = {});

class NetworkLink : public Link
{
public:
    NetworkLink(std::string host, std::uint16_t port);
    ~NetworkLink() override;
    NetworkLink(const NetworkLink&) = delete;
    NetworkLink& operator=(const NetworkLink&) = delete;

    bool open() override;
    // Why the last open() failed, for the user: "cannot reach the offset
    // space at tcp:HOST:PORT: Connection refused" (or the reason a lost
    // link's line would give: "no reply", "no space at the host").
    std::string openError() const override;
    // Gives the requests sent a reply wait to reach the host, then closes.
    void close() override;
    bool isOpen() const override;
    bool read(std::uint32_t offset, std::uint32_t size, void* dest) override;
    bool write(std::uint32_t offset, std::uint32_t size, const void* src) override;
    bool writeBits(std::uint32_t offset, std::uint32_t size, const void* src,
                   const void* mask) override;
    bool process() override;
    void holdWrites() override;
    void releaseWrites() override;

    // Waits, `wait` at most, until every request sent has its reply and the
    // writes the host refused, sent again meanwhile, are taken; false when a
    // reply did not come, the link is down, or writes are still refused (a
    // one-time command's: refused since the last drain, and never sent
    // again); `why`, when given, then says which. A one-time command or a
    // test uses it to know its writes applied.
    bool drain(std::chrono::milliseconds wait, std::string* why = nullptr);

    // Requests carry "in space": the host applies them under its lock or
    // refuses them, never on its copy nor owed.
    void setInSpaceOnly(bool on) override;

    // Starts looking at the host between exchanges (see above); the link
    // then stays watched until it is destroyed. Its log must not call it.
    void watchBetweenExchanges();

    const std::string& host() const { return host_; }
    std::uint16_t port() const { return port_; }
    // Where the lost and found lines go (stderr unless set).
    void setLog(LinkWatch::Log log);
    // How long a pass waits for its request's reply; kReplyWait unless set.
    void setReplyWait(std::chrono::milliseconds wait);

    // What the link cost so far, for benchmarks and tests.
    struct Counts
    {
        std::uint64_t requests = 0; // sent to the host
        std::uint64_t waits = 0;    // times an exchange waited on the network
    };
    Counts counts() const;

    // A round trip a wired or a good wireless network makes; a slower link
    // is served from the copy without waiting.
    static constexpr std::chrono::milliseconds kReplyWait{10};
    // No reply that long is a lost simulator.
    static constexpr std::chrono::milliseconds kNoReplyIsLost{2000};
    // No reply that long is a connection not worth keeping.
    static constexpr std::chrono::milliseconds kNoReplyDrops{10000};
    // A host is given that long to answer a request before its silence is
    // said; a watched link asks a host through which nothing went for
    // kAskAfter, after a program that exchanges every second has asked.
    static constexpr std::chrono::milliseconds kAnswerTime{750};
    static constexpr std::chrono::milliseconds kAskAfter = kNoReplyIsLost - kAnswerTime;
    // How often a watched link asks a host said lost that has nothing to
    // answer (one whose space is gone answers at once).
    static constexpr std::chrono::milliseconds kAskWhileLost{100};
    // Requests sent and not yet answered, and bytes not yet taken by the
    // connection: past either, an exchange fails instead of queueing more.
    static constexpr std::size_t kMaxInFlight = 1024;
    static constexpr std::size_t kMaxUnsent = 1 << 20;
    // What writes the host has not yet taken may keep, with their bases, as
    // a file link's on its copy.
    static constexpr std::size_t kMostOwed = OwedWrites::kMostBytes;
    // How long a link closed with writes refused tries them again.
    static constexpr std::chrono::milliseconds kCloseWait{2000};

private:
    using Clock = std::chrono::steady_clock;
    // The public calls, under mutex_.
    bool openLocked();
    void closeLocked();
    bool processLocked();
    bool drainLocked(std::chrono::milliseconds wait);
    // The host's addresses looked up afresh, to be connected to in turn;
    // false (fault_ says why) when there are none.
    bool resolve();
    // Starts connecting to the next address that takes a connect; true once
    // one is connecting (or connected).
    bool startConnect();
    enum class Connect { Done, InProgress, Failed };
    // Looks at the connect in progress until `deadline`; past its bound it
    // has failed. A connect failed says why in fault_.
    Connect finishConnect(Clock::time_point deadline);
    // Connects to the first address that answers, waiting for each.
    bool connectToHost();
    // True while a connection is open; a lost one is opened again about
    // once a second, its greeting sent and not waited for.
    bool reconnect();
    void dropConnection();
    // The connection lost for `reason`.
    void lose(std::string_view reason);
    // Connected, greeted, and answering.
    bool ready() const { return fd_ >= 0 && !connecting_ && greeted_ && !down_; }

    // Sends what the connection takes and reads the replies come so far
    // (none when `receive` is false); false when the connection was lost.
    bool pump(bool receive = true);
    // Takes the replies received; they came after `since`.
    bool takeReplies(Clock::time_point since);
    // Pumps until request `seq` is answered or `deadline`.
    bool await(std::uint64_t seq, Clock::time_point deadline);
    // Says the link lost, or drops it, when no reply came for too long.
    void checkSilence(Clock::time_point now);
    // Whether this exchange may wait on the network: on a quick link, or for
    // the one look a second on a slow one.
    bool mayWait(Clock::time_point now);
    // Says the link back once a reply went through after it was lost.
    void sayIfBack();
    // The watch between exchanges: one look, which says until when and for
    // what on the connection the thread may sleep, and the thread's loop.
    struct WatchWait
    {
        Clock::time_point until = Clock::time_point::max();
        int fd = -1;
        short events = 0;
    };
    WatchWait look();
    void watchLoop();
    // Cuts the watch's sleep short: the link opened, or it is to stop.
    void wakeWatcher();

    enum class Kind : std::uint8_t { Greeting, Writes, Refresh, Probe };
    // Room for one more request of `bytes`.
    bool roomFor(std::size_t bytes) const;
    // Starts a request of `kind` with `body` bytes in the outgoing bytes;
    // its sequence number.
    std::uint64_t beginRequest(Kind kind, std::uint32_t body, std::uint32_t replyBytes);
    // The bytes of a request of the writes among [from, to), at most.
    std::size_t mostBody(std::size_t from, std::size_t to) const;
    // The operations a request of writes begins with, before its first.
    void putPrefix();
    // The writes among the batch's requests [from, to) sent as one request,
    // each write after what the program read of its bytes that the host was
    // not yet told, then laid on the copy; false (nothing done) when they do
    // not fit. The chain's reads are served from the copy and seen.
    bool sendWrites(std::size_t from, std::size_t to);
    // Appends seen operations for the bytes of [offset, offset + size) the
    // program read and the host was not told, to `ops`.
    void tell(std::uint32_t offset, std::uint32_t size, std::vector<std::uint8_t>& ops);
    // One request that reads every range of the copy; false when it does not fit.
    bool sendRefresh();
    // A read of one byte, to hear from the host; its value is not kept.
    void sendProbe();
    // Marks the read ranges of requests [from, to) as ranges of the copy;
    // true when one of them is not in the copy yet.
    bool learnReads(std::size_t from, std::size_t to);
    bool inCopy(std::uint32_t offset, std::uint32_t size) const;
    void rebuildSpans();
    // A refresh's reply laid on the copy, the writes not yet answered on top.
    void applyRefresh(const std::uint8_t* bytes);

    std::string host_;
    std::uint16_t port_;
    int fd_ = -1;
    bool open_ = false;
    struct Address
    {
        int family;
        int socktype;
        int protocol;
        sockaddr_storage addr;
        socklen_t len;
    };
    std::vector<Address> addresses_;
    std::size_t nextAddress_ = 0;
    // fd_ is connecting, given up at connectGiveUp_.
    bool connecting_ = false;
    Clock::time_point connectGiveUp_{};
    std::chrono::milliseconds replyWait_ = kReplyWait;
    Clock::time_point nextTry_{};
    LinkWatch watch_;
    std::string fault_; // why the last connection failed or was lost
    std::string openError_;
    Batch batch_;
    bool holding_ = false;
    bool passRefreshed_ = false;

    // The state of the connection.
    bool greeted_ = false;       // its greeting answered
    bool down_ = false;          // said lost: no reply, or refused, for too long
    bool noSpace_ = false;       // the last reply refused: the host's space is gone
    bool writesRefused_ = false; // a request of writes refused since the last drain
    bool quick_ = true;          // its last awaited reply came within the wait
    bool spaceAnswered_ = false; // a request of the space went through on it
    Clock::time_point nextLook_{};
    Clock::time_point lastReply_{};   // when the last reply came, at the earliest
    Clock::time_point lastSent_{};    // the last request begun
    Clock::time_point drained_{};     // the connection last found with nothing to read
    Clock::time_point lastThrough_{}; // the last reply of an exchange done

    // Requests sent and not yet answered, oldest first, in a ring whose
    // slots keep their storage.
    struct Span
    {
        std::uint32_t offset, size;
    };
    struct Sent
    {
        Kind kind;
        std::uint64_t seq;
        std::uint32_t replyBytes;
        Clock::time_point at;
        // A refresh's ranges, in its reply's order; the bytes a request of
        // writes told the host the program's base of.
        std::vector<Span> spans;
    };
    Sent& sentAt(std::size_t i) { return ring_[(head_ + i) % ring_.size()]; }
    std::vector<Sent> ring_;
    std::size_t head_ = 0;
    std::size_t inFlight_ = 0;
    std::uint64_t nextSeq_ = 0;
    std::uint64_t answered_ = 0; // requests answered on this connection

    std::vector<std::uint8_t> out_; // bytes for the connection
    std::size_t outAt_ = 0;         // of them sent
    std::vector<std::uint8_t> in_;  // bytes received and not yet taken
    std::size_t inLength_ = 0;

    // The copy: the space's bytes, which of them the program reads, and
    // which hold the host's value.
    std::vector<std::uint8_t> copy_;
    std::vector<std::uint8_t> watched_;
    std::vector<std::uint8_t> have_;
    std::vector<Span> spans_; // the watched ranges, a refresh's reads
    // Their read operations, as every refresh sends them.
    std::vector<std::uint8_t> refreshOps_;
    // What the program read, with its writes that went over the copy laid
    // (space_view.h), and which bytes read the host was not told on this
    // connection.
    SpaceView view_;
    std::vector<std::uint8_t> untold_;
    bool inSpaceOnly_ = false;
    std::vector<std::uint8_t> body_; // the request being made
    // The program's writes whose fate the host has not told, in their order
    // (write_log.h).
    WriteLog log_{view_, copy_, have_, untold_};
    // Owes the writes among the batch's requests [from, to), judged on the
    // copy, after those owed; false (nothing done) past the bound.
    bool oweWrites(std::size_t from, std::size_t to);
    // What the writes among the batch's requests [from, to) take logged.
    std::size_t keptBytes(std::size_t from, std::size_t to) const;
    // Room for `bytes` more logged; past the bound, said once until all go.
    bool roomToOwe(std::size_t bytes);
    // The reads among the batch's requests [from, to), their bytes in
    // reads_ and the writes' fate in wrote_: into their destinations, and
    // into the base, where a later write of the exchange did not lay them.
    void seeReads(std::size_t from, std::size_t to);
    struct Wrote
    {
        std::size_t entry; // in log_, or WriteLog::kFolded
        bool laid;
    };
    std::vector<Wrote> wrote_;       // the exchange's writes, in order
    std::size_t writesInFlight_ = 0; // requests of writes sent and not yet answered
    bool hostRefused_ = false;       // the last answer to writes was a refusal
    bool owedFullSaid_ = false;
    std::vector<std::uint8_t> marks_; // scratch, zero between uses
    std::vector<std::size_t> after_;  // scratch: the write laid after a read
    std::vector<Span> told_;          // the bytes told in the request being made
    std::vector<std::uint8_t> reads_; // the exchange's reads, until it went out

    Counts counts_;

    // Every call and the watch take it: they share the connection's state.
    mutable std::mutex mutex_;
    int wakeFd_ = -1; // the watch's sleep ends when it is written
    bool stopWatching_ = false;
    std::thread watcher_;
};

} // namespace simlink
