/*
 * Builds the TC3-HMAC-SHA256 Authorization value in four stages. First a canonical request from
 * method, path, the two signed headers and the body hash; then a string to sign from the
 * algorithm, the timestamp, the scope and the hash of that request. Next a signing key is derived
 * through an HMAC chain from the secret, the UTC date and the service. Last comes the header
 * naming the credential scope, the signed headers and the hex signature. authorization() computes
 * the date once, so the scope and the key chain use the same day.
 */
#include "sms/Tc3Signature.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QMessageAuthenticationCode>

namespace {

const char* const kAlgorithm = "TC3-HMAC-SHA256";
// This must name exactly the headers written into the canonical request, in lower case and in the
// same order.
const char* const kSignedHeaders = "content-type;host";

QByteArray sha256Hex(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

QByteArray hmac(const QByteArray& key, const QByteArray& message)
{
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
}

QByteArray scope(const QString& date, const QString& service)
{
    // For service "ses", this gives "<date>/ses/tc3_request".
    return (date + '/' + service + QStringLiteral("/tc3_request")).toUtf8();
}

} // namespace

QString Tc3Signature::dateOf(qint64 timestamp)
{
    return QDateTime::fromSecsSinceEpoch(timestamp, Qt::UTC).date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString Tc3Signature::serviceOf(const QString& host)
{
    // Returns the text before the first dot; a host without a dot is returned whole.
    return host.section('.', 0, 0);
}

QByteArray Tc3Signature::canonicalRequest(const QByteArray& contentType, const QByteArray& host,
                                          const QByteArray& payload)
{
    const QByteArray headers = "content-type:" + contentType + "\nhost:" + host + "\n";
    // The empty line after "/" is the empty query string. The header block ends with its own
    // newline and is followed by a separating newline, then the signed header names and the body's
    // hex hash.
    return "POST\n/\n\n" + headers + "\n" + kSignedHeaders + "\n" + sha256Hex(payload);
}

QByteArray Tc3Signature::stringToSign(qint64 timestamp, const QString& service,
                                      const QByteArray& canonicalRequest)
{
    return QByteArray(kAlgorithm) + "\n" + QByteArray::number(timestamp) + "\n"
        + scope(dateOf(timestamp), service) + "\n" + sha256Hex(canonicalRequest);
}

QByteArray Tc3Signature::signature(const QByteArray& secretKey, const QString& date,
                                   const QString& service, const QByteArray& stringToSign)
{
    // Each HMAC result stays raw bytes and keys the next step; only the final one is turned into
    // hex.
    const QByteArray dateKey = hmac("TC3" + secretKey, date.toUtf8());
    const QByteArray serviceKey = hmac(dateKey, service.toUtf8());
    const QByteArray signingKey = hmac(serviceKey, "tc3_request");
    return hmac(signingKey, stringToSign).toHex();
}

QByteArray Tc3Signature::authorization(const QString& secretId, const QByteArray& secretKey,
                                       qint64 timestamp, const QString& service,
                                       const QByteArray& contentType, const QByteArray& host,
                                       const QByteArray& payload)
{
    const QString date = dateOf(timestamp);
    const QByteArray signatureHex = signature(
        secretKey, date, service,
        stringToSign(timestamp, service, canonicalRequest(contentType, host, payload)));
    // The credential part reads "<secretId>/<date>/<service>/tc3_request", the same scope that
    // went into the string to sign.
    return QByteArray(kAlgorithm) + " Credential=" + secretId.toUtf8() + '/' + scope(date, service)
        + ", SignedHeaders=" + kSignedHeaders + ", Signature=" + signatureHex;
}
