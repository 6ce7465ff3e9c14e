#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QNetworkReply;

// The body of one reply, read as it arrives and never more than a bound of it: Qt buffers no more
// than the bound (the rest waits in the connection until read, so a body without a length cannot
// pile up either), and the reply is aborted the moment it shows a packed body or a byte past the
// bound. It lives as the reply's child.
class BoundedBody : public QObject
{
public:
    BoundedBody(QNetworkReply* reply, qint64 maxBytes);

    // Takes what arrived last; call once the reply has finished.
    void finish();
    const QByteArray& bytes() const { return m_bytes; }
    // Why the reply was aborted (packed, or longer than the bound); empty when it was not.
    const QString& refusal() const { return m_refusal; }

private:
    void take();
    void refuse(const QString& why);

    QNetworkReply* m_reply;
    qint64 m_maxBytes;
    QByteArray m_bytes;
    QString m_refusal;
};
