#include "sms/CloudApiClient.h"

#include "Common/HttpsTrust.h"
#include "Common/NetworkWait.h"
#include "sms/Tc3Signature.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {
// An answer is a small JSON object; anything larger is not one.
const qint64 kMaxAnswerBytes = 1024 * 1024;
}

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
    const QByteArray host = m_profile.host.toUtf8();
    QNetworkRequest request{QUrl(m_profile.url)};
    request.setRawHeader("Content-Type", kContentType);
    request.setRawHeader("Host", host);
    request.setRawHeader("X-TC-Action", action.toUtf8());
    request.setRawHeader("X-TC-Timestamp", QByteArray::number(timestamp));
    request.setRawHeader("X-TC-Version", m_profile.version.toUtf8());
    request.setRawHeader("X-TC-Region", m_profile.region.toUtf8());
    request.setRawHeader("Authorization", Tc3Signature::authorization(
        m_credential.secretId, m_credential.secretKey.toUtf8(), timestamp,
        Tc3Signature::serviceOf(m_profile.host), kContentType, host, body));
    HttpsTrust::apply(request);
    return request;
}

bool CloudApiClient::call(const QString& action, const QJsonObject& payload, QJsonObject& response,
                          QString& error) const
{
    const QByteArray body = QJsonDocument(payload).toJson(QJsonDocument::Compact);
    QNetworkReply* reply = m_manager->post(
        request(action, body, QDateTime::currentSecsSinceEpoch()), body);

    const bool inTime = NetworkWait::waitForReply(reply, m_profile.timeoutMs);

    const QByteArray answer = reply->isReadable() ? reply->read(kMaxAnswerBytes + 1) : QByteArray();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError transport = reply->error();
    const QString transportText = reply->errorString();
    reply->deleteLater();

    if (!inTime) {
        error = QStringLiteral("no answer within %1 ms").arg(m_profile.timeoutMs);
        return false;
    }
    // The service answers its own errors with status 200 and an Error object; read those first.
    const QJsonObject object = answer.size() <= kMaxAnswerBytes
        ? QJsonDocument::fromJson(answer).object().value(QStringLiteral("Response")).toObject()
        : QJsonObject();
    const QJsonObject fault = object.value(QStringLiteral("Error")).toObject();
    if (!fault.isEmpty()) {
        error = QStringLiteral("%1: %2 (request %3)")
                    .arg(fault.value(QStringLiteral("Code")).toString(),
                         fault.value(QStringLiteral("Message")).toString(),
                         object.value(QStringLiteral("RequestId")).toString());
        return false;
    }
    if (transport != QNetworkReply::NoError || status != 200) {
        error = transport != QNetworkReply::NoError ? transportText
                                                    : QStringLiteral("HTTP status %1").arg(status);
        return false;
    }
    if (object.isEmpty()) {
        error = QStringLiteral("the answer is not a Response object");
        return false;
    }
    response = object;
    return true;
}
