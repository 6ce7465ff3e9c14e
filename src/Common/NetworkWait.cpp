/*
 * Holds one process-wide wait period and blocks on a reply in a local event loop that ends when
 * the reply finishes or a single-shot timer fires, whichever comes first.
 */
#include "Common/NetworkWait.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QTimer>

namespace {
int g_timeoutMs = 30000;
}

int NetworkWait::timeoutMs()
{
    return g_timeoutMs;
}

void NetworkWait::setTimeoutMs(int milliseconds)
{
    g_timeoutMs = milliseconds;
}

bool NetworkWait::waitForReply(QNetworkReply* reply)
{
    return waitForReply(reply, g_timeoutMs);
}

bool NetworkWait::waitForReply(QNetworkReply* reply, int timeoutMs)
{
    // A finished reply emits finished no more, so without this check the loop would wait out the
    // whole timer.
    if (reply->isFinished())
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    loop.exec();
    if (reply->isFinished())
        return true;
    reply->abort();
    return false;
}
