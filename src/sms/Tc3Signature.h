#pragma once

#include <QByteArray>
#include <QString>

// TC3-HMAC-SHA256 request signature of the cloud API, for a POST to "/" without query whose
// signed headers are content-type and host.
namespace Tc3Signature {

// "yyyy-MM-dd" of the UTC day of a timestamp (seconds since the epoch).
QString dateOf(qint64 timestamp);
// The service name: the first label of the product host ("ses" of "ses.example.com").
QString serviceOf(const QString& host);

QByteArray canonicalRequest(const QByteArray& contentType, const QByteArray& host,
                            const QByteArray& payload);
QByteArray stringToSign(qint64 timestamp, const QString& service, const QByteArray& canonicalRequest);
// Lower-case hex HMAC chain over the string to sign.
QByteArray signature(const QByteArray& secretKey, const QString& date, const QString& service,
                     const QByteArray& stringToSign);
// The whole Authorization header value.
QByteArray authorization(const QString& secretId, const QByteArray& secretKey, qint64 timestamp,
                         const QString& service, const QByteArray& contentType,
                         const QByteArray& host, const QByteArray& payload);

} // namespace Tc3Signature
