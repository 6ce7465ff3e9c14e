#pragma once

#include <QJsonObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkRequest;

// Client of the cloud vendor's JSON API: one POST per action, signed with TC3-HMAC-SHA256 and
// sent over verified HTTPS. call() waits in a local event loop, so the window keeps painting and
// its timers keep running, for at most the profile's time-out (connection included).
class CloudApiClient
{
public:
    struct Credential
    {
        QString secretId;
        QString secretKey;  // only ever used as HMAC key; never logged
    };
    struct Profile
    {
        QString url;         // where the request is posted
        QString host;        // product host: signed, and sent as the Host header
        QString region;
        QString version;     // API version of the product
        int timeoutMs = 60000;
    };

    CloudApiClient(const Credential& credential, const Profile& profile, QNetworkAccessManager* manager);

    // True when the service answered a Response without Error; response is that object. error
    // describes a failure for the log (service code and message, or the transport's text).
    bool call(const QString& action, const QJsonObject& payload, QJsonObject& response,
              QString& error) const;

    // The signed request for a body, as call() sends it at that timestamp; it asks for the
    // answer unpacked (PlainReply).
    QNetworkRequest request(const QString& action, const QByteArray& body, qint64 timestamp) const;

    static constexpr const char* kContentType = "application/json; charset=utf-8";
    // The most of an answer that is read. An answer is one small JSON object, a Response with
    // its MessageId and RequestId or with an Error's Code and Message: a few hundred bytes. 16 KiB
    // leaves room for a message many times longer.
    static constexpr qint64 kMaxAnswerBytes = 16 * 1024;

private:
    Credential m_credential;
    Profile m_profile;
    QNetworkAccessManager* m_manager;
};
