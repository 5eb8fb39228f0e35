#pragma once
// The server's side of the TCP link: accepts the client programs, hands on
// the whole records each connection sends, and sends texts to every
// connection. A connection that goes away (closed, aborted or reset by its
// peer) is dropped without a word; other socket errors are logged.
//
// What a connection is owed in a pass (the records relayed to it, then its
// frame) is gathered and handed to the system with one write when the frame
// goes out, or kOwedFlushMs after the first of it when no frame comes (no
// simulator, no cycle): a write per record per connection cost more than the
// records.
//
// A connection whose unsent backlog (gathered or handed over) would pass
// kBacklogCap skips whole sends (a frame, a relayed record) until it has
// caught up, so a client that stops reading costs bounded memory and never
// gets half a frame.
//
// Frames come first. Relayed records go out to a connection only while its
// backlog is under kRelayBacklogShare, so relays never take the room frames
// need; and each sender has a relay budget (bytes a second, with a burst):
// a sender over it loses its own relays, never anyone's frames. Every record
// a connection sends, whatever its kind, counts against its record budget,
// kRecordsPerPass in each kPassMs with a burst of kRecordsBurst (a script
// typing a flight plan): the excess is dropped against its sender, and a
// connection with none left is not read again until the next pass.
//
// What peers send costs the log a few lines: the first kPeerLogLines about
// each connection, kPeerLogLinesPerPeriod about all of them, and beyond that
// one summary line per connection each kLogSummaryMs with the counts. At
// most kMaxConnections are held; one more is closed at once.

#include "platform/net/framing.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace net {

inline constexpr qint64 kBacklogCap = 1024 * 1024;
inline constexpr qint64 kRelayBacklogShare = kBacklogCap / 4;
// Far above what a panel sends (a few short records a second).
inline constexpr qint64 kRelayBytesPerSecond = 64 * 1024;
inline constexpr qint64 kRelayBurstBytes = 64 * 1024;
// The server's pass, and how long gathered records wait for a frame that
// does not come.
inline constexpr int kPassMs = 50;
inline constexpr int kOwedFlushMs = kPassMs * 3 / 2;
// Far above what a panel sends (five records each 55 ms) or hands on a
// keyboard type.
inline constexpr int kRecordsPerPass = 16;
inline constexpr int kRecordsBurst = 64;
// The most one read of a connection takes: a flood is handled a slice at a
// time between the passes, never in one read of the whole socket buffer.
inline constexpr qint64 kReadChunk = 64 * 1024;
// Client connections held at once: far above a cockpit's programs and panels.
inline constexpr int kMaxConnections = 64;
inline constexpr int kPeerLogLines = 5;
inline constexpr int kPeerLogLinesPerPeriod = 50;
inline constexpr int kLogSummaryMs = 60 * 1000;

class LinkServer
{
public:
    // Whole records of one read of one connection; runs inside the handler guard.
    using Received = std::function<void(const QByteArray& records)>;
    // A connection, told apart from every other one of the run: numbers are
    // never reused, so a peer that connects again is a new connection.
    using ConnectionId = quint64;
    using ReceivedFrom = std::function<void(ConnectionId from, const QByteArray& records)>;
    using Closed = std::function<void(ConnectionId)>;

    // `keywords` open the records clients send (for reassembly after a broken read).
    explicit LinkServer(std::vector<QByteArray> keywords);
    ~LinkServer();
    LinkServer(const LinkServer&) = delete;
    LinkServer& operator=(const LinkServer&) = delete;

    // Listens on every interface; port 0 picks a free one. False (logged) when
    // the port cannot be had.
    bool listen(quint16 port);
    quint16 port() const;
    // Stops listening and drops every connection.
    void close();
    void setOnReceived(Received onReceived) { onReceived_ = std::move(onReceived); }
    // Replaces setOnReceived's handler, for a reader that keeps state per connection.
    void setOnReceivedFrom(ReceivedFrom onReceived) { onReceivedFrom_ = std::move(onReceived); }
    // A connection went away (not called by close()).
    void setOnClosed(Closed onClosed) { onClosed_ = std::move(onClosed); }

    // Sends a frame to every connection, in the order they connected, each
    // with what it was owed before it, in one write.
    void sendToAll(const QByteArray& text);
    // Gathers a record connection `from` sent for every connection (the
    // sender included), within the sender's relay budget and each receiver's
    // share.
    void relayFrom(ConnectionId from, const QByteArray& text);
    // Whether connection `from` may have one more record handled in this
    // pass; false (counted against it) when over its budget or gone.
    bool takeRecordBudget(ConnectionId from);
    // Whether one more line about what connection `from` sent may be logged;
    // false (counted into its summary) when its few lines are out, or gone.
    bool takeLogLine(ConnectionId from);
    // The period of the summary lines (kLogSummaryMs); for tests.
    void setLogSummaryPeriod(int ms) { logSummary_.setInterval(ms); }
    // The relay budget of every sender; the clock is the link server's own.
    void setRelayBudget(qint64 bytesPerSecond, qint64 burstBytes);

    int connectionCount() const { return static_cast<int>(connections_.size()); }
    // Bytes accepted but not yet handed to the system, for connection `index`.
    qint64 backlog(int index) const;
    // Sends skipped by the backlog cap or the relay share, over all connections.
    quint64 skippedSends() const { return skipped_; }
    // Frames connection `index` skipped.
    quint64 skippedFrames(int index) const;
    // Records connection `index` sent over its relay budget, not relayed.
    quint64 droppedRelays(int index) const;
    // Records connection `index` sent over its record budget, not handled.
    quint64 droppedRecords(int index) const;

private:
    struct Connection
    {
        QPointer<QTcpSocket> socket;
        ServerBoundFraming framing;
        ConnectionId id;
        qint64 relayBytes = 0; // what is left of the relay budget
        qint64 refilledAtMs = 0;
        bool overBudgetLogged = false;
        quint64 skippedFrames = 0;
        quint64 droppedRelays = 0;
        // Gathered for the next write.
        QByteArray owed = {};
        int recordsLeft = kRecordsBurst;
        qint64 recordsRefilledAtMs = 0;
        bool overRecordBudgetLogged = false;
        quint64 droppedRecords = 0;
        // Not read until the next pass: its records for this one are spent.
        bool readPaused = false;
        int logLinesLeft = kPeerLogLines;
        // Since the last summary: lines not logged, records and relays dropped.
        quint64 linesHeld = 0;
        quint64 droppedSinceSummary = 0;
    };
    const Connection* at(int index) const;
    bool takeRelayBudget(Connection& sender, qint64 bytes);
    // What is left of `c`'s record budget in this pass.
    int recordsLeft(Connection& c);
    bool takeLogLine(Connection& c);
    // A line said once per connection (over a budget) is not one of its few:
    // it takes only from the lines about all connections.
    bool takeOnceLine(Connection& c);
    // One of the period's lines about all peers; false, with the summary
    // due, when none is left.
    bool takePeerLine();
    void armSummary();
    // Counts a record or relay dropped against `c` into its summary.
    void noteDropped(Connection& c);
    // One line each for the connections with counts, and for the refused and
    // the gone; the lines about peers are available again.
    void writeSummaries();
    void refuse(QTcpSocket* socket);
    Connection* find(ConnectionId id);
    // Gathers `text` for every connected socket within `cap`; a skip is
    // counted, and also against its connection when `text` is a frame.
    void oweToAll(const QByteArray& text, qint64 cap, bool frame);
    // Hands every connection what it is owed, one write each.
    void flush();
    void accept();
    void drop(QTcpSocket* socket);
    void readFrom(Connection& connection);

    std::vector<QByteArray> keywords_;
    QTcpServer server_;
    std::vector<std::unique_ptr<Connection>> connections_;
    Received onReceived_;
    ReceivedFrom onReceivedFrom_;
    Closed onClosed_;
    ConnectionId nextId_ = 1;
    quint64 skipped_ = 0;
    QElapsedTimer clock_;
    QTimer owedFlush_;
    qint64 relayBytesPerSecond_ = kRelayBytesPerSecond;
    qint64 relayBurstBytes_ = kRelayBurstBytes;
    QTimer logSummary_;
    int logLinesLeft_ = kPeerLogLinesPerPeriod;
    // Since the last summary: refusals not logged; counts of connections gone.
    quint64 refusedHeld_ = 0;
    quint64 goneLinesHeld_ = 0;
    quint64 goneDropped_ = 0;
};

// Whether a socket error is one of the ordinary ends of a connection that the
// programs pass over in silence.
bool isQuietError(QAbstractSocket::SocketError error);

// Writes `text` unless the socket's backlog would pass `cap` (a socket with
// nothing pending takes any text whole). False when skipped or not connected.
bool writeCapped(QTcpSocket& socket, const QByteArray& text, qint64 cap = kBacklogCap);

} // namespace net
