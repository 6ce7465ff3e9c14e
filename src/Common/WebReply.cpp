#include "Common/WebReply.h"

#include "Common/NetworkAccess.h"
#include "Common/NetworkWait.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

bool WebReply::fetch(const QNetworkRequest& request, QString& text)
{
    QNetworkReply* reply = NetworkAccess::shared().get(request);
    // The network side would otherwise keep whatever the server sends until the wait ends.
    bool tooLong = false;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, &tooLong](qint64 received, qint64) {
        if (received > kMaxBytes && !tooLong) {
            tooLong = true;
            reply->abort();
        }
    });
    const bool inTime = NetworkWait::waitForReply(reply);
    const bool failed = !inTime || tooLong || reply->error() != QNetworkReply::NoError;
    if (failed) {
        qDebug() << "request failed: "
                 << (tooLong ? QStringLiteral("reply longer than %1 bytes").arg(kMaxBytes)
                             : inTime ? reply->errorString() : QStringLiteral("timed out"));
        delete reply;
        return false;
    }
    QByteArray body = reply->readAll();
    delete reply;
    const int nul = body.indexOf('\0');
    if (nul >= 0)
        body.truncate(nul);
    text = QString::fromUtf8(body);
    return true;
}

QString WebReply::beforeMsgField(const QString& reply)
{
    const int marker = reply.indexOf(QStringLiteral(",\"msg"));
    return marker < 0 ? reply : reply.left(marker);
}
