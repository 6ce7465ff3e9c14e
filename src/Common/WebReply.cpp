/*
 * Performs one blocking GET through the shared network access, capping the body with BoundedBody,
 * and turns any failure into false plus a debug line. beforeMsgField cuts a reply before its
 * message text.
 */
#include "Common/WebReply.h"

#include "Common/BoundedBody.h"
#include "Common/NetworkAccess.h"
#include "Common/NetworkWait.h"
#include "Common/PlainReply.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

bool WebReply::fetch(const QNetworkRequest& request, QString& text)
{
    QNetworkRequest plain(request);
    PlainReply::askUnpacked(plain);
    QNetworkReply* reply = NetworkAccess::shared().get(plain);
    auto* body = new BoundedBody(reply, kMaxBytes);
    const bool inTime = NetworkWait::waitForReply(reply);
    if (inTime)
        body->finish();
    QString refusal = body->refusal();
    // A text ends at a NUL byte in many places; a reply holding one is no answer of the web API.
    if (refusal.isEmpty() && body->bytes().contains('\0'))
        refusal = QStringLiteral("reply holds a NUL byte");
    const bool failed = !inTime || !refusal.isEmpty() || reply->error() != QNetworkReply::NoError;
    if (failed) {
        qDebug() << "request failed: "
                 << (!refusal.isEmpty() ? refusal : inTime ? reply->errorString() : QStringLiteral("timed out"));
        delete reply;
        return false;
    }
    text = QString::fromUtf8(body->bytes());
    delete reply;
    return true;
}

QString WebReply::beforeMsgField(const QString& reply)
{
    // The first match wins: for {"list":[],"status":"success","msg":"x"} the result ends after
    // "success".
    const int marker = reply.indexOf(QStringLiteral(",\"msg"));
    return marker < 0 ? reply : reply.left(marker);
}
