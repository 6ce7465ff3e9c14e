#pragma once

#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

// A port of 127.0.0.1 that nothing listens on at the moment (machines are shared).
inline int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// Waits, at most about 30 s, until a server started beside the benchmark takes connections.
inline bool waitForPort(int port)
{
    for (int i = 0; i < 100; ++i) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(port));
        if (socket.waitForConnected(200))
            return true;
        QThread::msleep(100);
    }
    return false;
}

// Starts the web double (tools/serverset/webdouble.py at `script`) on `port` with its content and
// state folders, its output passed through; false when it does not take connections.
inline bool startWebDouble(QProcess& web, const QString& script, int port, const QString& content,
                           const QString& state)
{
    web.setProcessChannelMode(QProcess::ForwardedChannels);
    web.start("/usr/bin/python3", {script, "--port", QString::number(port), "--content", content, "--state", state});
    return web.waitForStarted() && waitForPort(port);
}
