/*
 * Signs one JSON action for the cloud API, posts it, and turns the answer into a Response object
 * or an error text. request() sets the headers and an Authorization value computed over the exact
 * body bytes. call() serialises the payload once, sends it stamped with the current second, reads
 * the answer through BoundedBody with the kMaxAnswerBytes cap, and waits in NetworkWait until the
 * reply ends or the profile's time-out passes. Every value is copied out of the reply before the
 * reply is scheduled for deletion.
 */
#include "sms/CloudApiClient.h"

#include "Common/BoundedBody.h"
#include "Common/HttpsTrust.h"
#include "Common/NetworkWait.h"
#include "Common/PlainReply.h"
#include "sms/Tc3Signature.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

CloudApiClient::CloudApiClient(const Credential& credential, const Profile& profile,
                               QNetworkAccessManager* manager)
    : m_credential(credential)
    , m_profile(profile)
    , m_manager(manager)
{
}

QNetworkRequest CloudApiClient::request(const QString& action, const QByteArray& body,
                                        qint64 timestamp) const
{
    // These same bytes go into the Host header and into the signature, so the signed host is the
    // one that is sent.
    const QByteArray host = m_profile.host.toUtf8();
    QNetworkRequest request{QUrl(m_profile.url)};
    request.setRawHeader("Content-Type", kContentType);
    request.setRawHeader("Host", host);
    request.setRawHeader("X-TC-Action", action.toUtf8());
    request.setRawHeader("X-TC-Timestamp", QByteArray::number(timestamp));
    request.setRawHeader("X-TC-Version", m_profile.version.toUtf8());
    request.setRawHeader("X-TC-Region", m_profile.region.toUtf8());
    // The one timestamp parameter feeds both X-TC-Timestamp and the signature, so the two always
    // agree.
    request.setRawHeader("Authorization", Tc3Signature::authorization(
        m_credential.secretId, m_credential.secretKey.toUtf8(), timestamp,
        Tc3Signature::serviceOf(m_profile.host), kContentType, host, body));
    HttpsTrust::apply(request);
    PlainReply::askUnpacked(request);
    return request;
}

bool CloudApiClient::call(const QString& action, const QJsonObject& payload, QJsonObject& response,
                          QString& error) const
{
    // The payload is serialised once, and these exact bytes are both signed and posted.
    const QByteArray body = QJsonDocument(payload).toJson(QJsonDocument::Compact);
    QNetworkReply* reply = m_manager->post(
        request(action, body, QDateTime::currentSecsSinceEpoch()), body);
    auto* bounded = new BoundedBody(reply, kMaxAnswerBytes);

    const bool inTime = NetworkWait::waitForReply(reply, m_profile.timeoutMs);

    // finish() runs only for a completed reply. After a time-out, whatever arrived is still read
    // out, but the call fails below.
    if (inTime)
        bounded->finish();
    const QByteArray answer = bounded->bytes();
    const QString refusal = bounded->refusal();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError transport = reply->error();
    const QString transportText = reply->errorString();
    // Status, error and body were all copied above, so the reply can be released before the
    // checks.
    reply->deleteLater();

    // The checks run in a fixed order: time-out, the body reader's refusal, the service's Error
    // object, then transport error or HTTP status, then a missing Response.
    if (!inTime) {
        error = QStringLiteral("no answer within %1 ms").arg(m_profile.timeoutMs);
        return false;
    }
    if (!refusal.isEmpty()) {
        error = refusal;
        return false;
    }
    // The service answers its own errors with status 200 and an Error object; read those first.
    const QJsonObject object =
        QJsonDocument::fromJson(answer).object().value(QStringLiteral("Response")).toObject();
    const QJsonObject fault = object.value(QStringLiteral("Error")).toObject();
    if (!fault.isEmpty()) {
        // For example, {"Response":{"Error":{"Code":"C","Message":"m"},"RequestId":"r"}} gives "C:
        // m (request r)".
        error = QStringLiteral("%1: %2 (request %3)")
                    .arg(fault.value(QStringLiteral("Code")).toString(),
                         fault.value(QStringLiteral("Message")).toString(),
                         object.value(QStringLiteral("RequestId")).toString());
        return false;
    }
    if (transport != QNetworkReply::NoError || status != 200) {
        // When both are wrong, the transport's text wins over the status number.
        error = transport != QNetworkReply::NoError ? transportText
                                                    : QStringLiteral("HTTP status %1").arg(status);
        return false;
    }
    // A 200 answer that is not JSON, or has no Response object, ends here: fromJson on bad text
    // yields an empty document, so object() is empty too.
    if (object.isEmpty()) {
        error = QStringLiteral("the answer is not a Response object");
        return false;
    }
    response = object;
    return true;
}
