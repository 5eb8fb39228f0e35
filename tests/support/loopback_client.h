#pragma once
// A Qt client of the server on loopback that keeps every byte it receives.

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QTcpSocket>

namespace testsupport {

struct LoopbackClient
{
    QTcpSocket socket;
    QByteArray received;

    bool open(quint16 port)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket,
                         [this] { received += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, port);
        return socket.waitForConnected(2000);
    }
    void send(const QByteArray& text)
    {
        socket.write(text);
        socket.flush();
    }
};

} // namespace testsupport
