#pragma once
// Frames a raw client receives from the server, and records read back from
// them.

#include "tests/support/qt_wait.h"

#include <QByteArray>
#include <QHostAddress>
#include <QTcpSocket>
#include <string>
#include <vector>

namespace testsupport {

// The fields of the last whole `keyword` record ("#TITLE@") of the last whole
// frame in `received`; empty when none has come yet.
inline std::vector<std::string> lastRecord(const QByteArray& received, const std::string& keyword)
{
    const std::string all = received.toStdString();
    const std::size_t frameEnd = all.rfind("#CONNECTED#fin#");
    if (frameEnd == std::string::npos) return {};
    const std::size_t at = all.rfind(keyword, frameEnd);
    if (at == std::string::npos) return {};
    const std::size_t end = all.find("@fin#", at);
    std::vector<std::string> fields;
    std::size_t from = at + keyword.size();
    while (from <= end) {
        const std::size_t next = all.find('@', from);
        fields.push_back(all.substr(from, next - from));
        from = next + 1;
    }
    return fields;
}

// Connects `client` to the server on `port`, retrying until it listens, and
// from then on appends what arrives to `received` (the last frames only).
inline bool connectAndCollect(QTcpSocket& client, quint16 port, QByteArray& received)
{
    QObject::connect(&client, &QTcpSocket::readyRead, &client, [&client, &received] {
        received += client.readAll();
        if (received.size() > 1'000'000) received = received.right(200'000);
    });
    return waitFor([&] {
        if (client.state() == QAbstractSocket::ConnectedState) return true;
        client.abort();
        client.connectToHost(QHostAddress::LocalHost, port);
        client.waitForConnected(500);
        return false;
    });
}

// A raw client speaking as the MCDU terminal: its key records, numbered as
// the terminal numbers them (the server drops a number it has seen).
class RawTerminal
{
public:
    explicit RawTerminal(QTcpSocket& client) : client_(client) {}

    void send(const std::string& record)
    {
        client_.write(record.data(), static_cast<qint64>(record.size()));
        client_.flush();
    }
    // A key by its text ("INIT", "RSK1").
    void key(const char* keyText)
    {
        send("#MCDUkey@" + std::to_string(seq_++) + "@" + keyText + "#");
    }
    // Keyboard typing, a key code a character.
    void typed(const std::string& text)
    {
        for (char c : text)
            send("#MCDUkey@" + std::to_string(seq_++) + "@KEY@" +
                 std::to_string(c == '/'   ? 111
                                : c == '.' ? 110
                                           : static_cast<int>(c)) +
                 "@fin#");
    }

private:
    QTcpSocket& client_;
    int seq_ = 0;
};

} // namespace testsupport
