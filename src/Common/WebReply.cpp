#include "Common/WebReply.h"

#include "Common/NetworkAccess.h"
#include "Common/NetworkWait.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

bool WebReply::fetch(const QNetworkRequest& request, QString& text)
{
    // Left to itself, Qt's network access asks for gzip and unpacks each arriving chunk whole on
    // its own thread, before anything here sees a byte: 1 MB of gzip becomes 1 GiB there. A
    // reply is asked for unpacked, and one that comes packed all the same is refused.
    QNetworkRequest plain(request);
    plain.setRawHeader("Accept-Encoding", "identity");
    QNetworkReply* reply = NetworkAccess::shared().get(plain);
    // Qt buffers no more than this of the body; the rest waits in the connection until read.
    reply->setReadBufferSize(kMaxBytes);
    QByteArray body;
    QString refusal;
    const auto refuse = [reply, &refusal](const QString& why) {
        if (refusal.isEmpty()) {
            refusal = why;
            reply->abort();
        }
    };
    const auto take = [reply, &body, &refuse] {
        body += reply->read(kMaxBytes + 1 - body.size());
        if (body.size() > kMaxBytes)
            refuse(QStringLiteral("reply longer than %1 bytes").arg(kMaxBytes));
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, &refuse] {
        const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
        if (!encoding.isEmpty() && encoding != "identity")
            refuse(QStringLiteral("reply packed as %1").arg(QString::fromLatin1(encoding.left(40))));
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    const bool inTime = NetworkWait::waitForReply(reply);
    if (inTime && refusal.isEmpty() && reply->error() == QNetworkReply::NoError)
        take();
    // A text ends at a NUL byte in many places; a reply holding one is no answer of the web API.
    if (refusal.isEmpty() && body.contains('\0'))
        refusal = QStringLiteral("reply holds a NUL byte");
    const bool failed = !inTime || !refusal.isEmpty() || reply->error() != QNetworkReply::NoError;
    if (failed) {
        qDebug() << "request failed: "
                 << (!refusal.isEmpty() ? refusal : inTime ? reply->errorString() : QStringLiteral("timed out"));
        delete reply;
        return false;
    }
    delete reply;
    text = QString::fromUtf8(body);
    return true;
}

QString WebReply::beforeMsgField(const QString& reply)
{
    const int marker = reply.indexOf(QStringLiteral(",\"msg"));
    return marker < 0 ? reply : reply.left(marker);
}
