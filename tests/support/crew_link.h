#pragma once
// A crew at the server over loopback, as the FCU panel and the MCDU terminal
// are: key records out, and every FCU window the server's frames show in.

#include "common/wire/fcu_record.h"
#include "tests/support/qt_wait.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace testsupport {

class Crew
{
public:
    bool connect(quint16 port)
    {
        QObject::connect(&socket_, &QTcpSocket::readyRead, &socket_, [this] { take(); });
        return waitFor([&] {
            if (socket_.state() == QAbstractSocket::ConnectedState) return frames_ > 5;
            socket_.abort();
            socket_.connectToHost(QHostAddress::LocalHost, port);
            socket_.waitForConnected(500);
            return false;
        });
    }
    void press(const char* key) { send("#FCUkey@" + std::to_string(++seq_) + "@" + key + "@fin#"); }
    // An MCDU key by its text ("INIT", "RSK1"), and a keyboard key by its
    // virtual key code.
    void pressMcdu(std::string_view key)
    {
        send("#MCDUkey@" + std::to_string(++mcduSeq_) + "@" + std::string(key) + "#");
    }
    void typeMcdu(int virtualKey)
    {
        send("#MCDUkey@" + std::to_string(++mcduSeq_) + "@KEY@" + std::to_string(virtualKey) +
             "@fin#");
    }
    void wait(std::chrono::milliseconds ms)
    {
        waitFor([] { return false; }, static_cast<int>(ms.count()));
    }
    // Every window the frames show from now on goes to `watch`.
    void watch(std::function<void(const wire::FcuRecord&)> w) { watch_ = std::move(w); }
    const wire::FcuRecord& shown() const { return last_; }

private:
    void send(const std::string& record)
    {
        socket_.write(record.c_str());
        socket_.flush();
    }
    void take()
    {
        buffer_ += socket_.readAll().toStdString();
        for (;;) {
            const auto at = buffer_.find(wire::kFcu);
            const auto end = at == std::string::npos ? at : buffer_.find("@fin#", at);
            if (end == std::string::npos) break;
            wire::FcuRecord r;
            if (wire::readFcuRecord(std::string_view(buffer_).substr(at, end + 5 - at), r)) {
                last_ = r;
                ++frames_;
                if (watch_) watch_(r);
            }
            buffer_.erase(0, end + 5);
        }
        // What holds no FCU record start is not kept.
        if (buffer_.find('#') == std::string::npos) buffer_.clear();
        if (buffer_.size() > 1'000'000) buffer_.erase(0, buffer_.size() - 100'000);
    }

    QTcpSocket socket_;
    std::string buffer_;
    long long seq_ = 0;
    int mcduSeq_ = 0;
    int frames_ = 0;
    wire::FcuRecord last_;
    std::function<void(const wire::FcuRecord&)> watch_;
};

} // namespace testsupport
