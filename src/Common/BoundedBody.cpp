/*
 * Collects one reply's body up to a byte bound and aborts the reply when it is packed or runs past
 * the bound; take() runs when headers arrive and on each arrival, and finish() runs once more at
 * the end.
 */
#include "Common/BoundedBody.h"

#include "Common/PlainReply.h"

#include <QNetworkReply>

BoundedBody::BoundedBody(QNetworkReply* reply, qint64 maxBytes)
    : QObject(reply)
    , m_reply(reply)
    , m_maxBytes(maxBytes)
{
    reply->setReadBufferSize(maxBytes);
    connect(reply, &QNetworkReply::metaDataChanged, this, &BoundedBody::take);
    connect(reply, &QNetworkReply::readyRead, this, &BoundedBody::take);
}

void BoundedBody::finish()
{
    if (m_refusal.isEmpty() && m_reply->error() == QNetworkReply::NoError)
        take();
}

void BoundedBody::take()
{
    if (!m_refusal.isEmpty())
        return;
    if (!PlainReply::isUnpacked(*m_reply)) {
        refuse(PlainReply::packedRefusal(*m_reply));
        return;
    }
    // Asking for one byte past the bound makes an overrun visible: with bound 100 and 95 bytes
    // held it reads at most 6, and 101 bytes held triggers the refusal.
    m_bytes += m_reply->read(m_maxBytes + 1 - m_bytes.size());
    if (m_bytes.size() > m_maxBytes)
        refuse(QStringLiteral("reply longer than %1 bytes").arg(m_maxBytes));
}

void BoundedBody::refuse(const QString& why)
{
    m_refusal = why;
    m_reply->abort();
}
