/*
 * Asks for unpacked bodies and judges a reply's Content-Encoding, so readers can refuse a packed
 * body with a short log text.
 */
#include "Common/PlainReply.h"

#include <QNetworkReply>
#include <QNetworkRequest>

void PlainReply::askUnpacked(QNetworkRequest& request)
{
    request.setRawHeader("Accept-Encoding", "identity");
}

bool PlainReply::isUnpacked(const QNetworkReply& reply)
{
    for (const QByteArray& coding : reply.rawHeader("Content-Encoding").split(',')) {
        const QByteArray name = coding.trimmed().toLower();
        // An absent header splits into one empty item, which is skipped, so a reply without the
        // header counts as unpacked.
        if (!name.isEmpty() && name != "identity" && name != "none")
            return false;
    }
    return true;
}

QString PlainReply::packedRefusal(const QNetworkReply& reply)
{
    return QStringLiteral("reply packed as %1")
        .arg(QString::fromLatin1(reply.rawHeader("Content-Encoding").trimmed().left(40)));
}
