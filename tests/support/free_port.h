#pragma once
// A loopback port for a test's own server.

#include <QByteArray>
#include <QFile>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>

namespace testsupport {

// A loopback port nobody listens on at the time of asking, taken outside the
// range the system hands to outgoing connections: a port from that range can
// go to another test's client before this test's server listens on it.
inline quint16 freePort()
{
    int lo = 32768, hi = 60999;
    QFile range("/proc/sys/net/ipv4/ip_local_port_range");
    if (range.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> f = range.readAll().simplified().split(' ');
        if (f.size() == 2) {
            lo = f[0].toInt();
            hi = f[1].toInt();
        }
    }
    const bool below = lo > 11000;
    const int first = below ? 10000 : hi + 1;
    const int last = below ? lo - 1 : 65535;
    for (int i = 0; first <= last && i < 1000; ++i) {
        const auto port =
            static_cast<quint16>(QRandomGenerator::global()->bounded(first, last + 1));
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, port)) return port;
    }
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

} // namespace testsupport
