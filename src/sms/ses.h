#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

// Sends template e-mails through the cloud e-mail service (action SendEmail, API version
// 2020-10-02, region "ap-hongkong"): the verification code of a log-in or contact change, and the
// product feedback mail. Each call returns whether the service accepted the mail; while it waits
// (at most 60 s) a local event loop keeps the window responsive, so a caller disables whatever
// could start a second call meanwhile. Address, credential and sender come from the configuration
// (AppConfig::cloudMail); the secret key and the mail's values never reach a log line.
class ses : public QObject
{
public:
    static ses* GetInstance();

    // The code mail to one address (template by interface language). False for an address that
    // is not an e-mail address, without a request.
    bool singleSes(QString address, QString code);
    // One feedback mail to every address of to (in order); values fill the template's fields
    // "1" to "9" (missing ones empty, further ones ignored).
    bool singleSesProduct(QStringList to, QStringList values, QString subject);

    // How long a call may wait for the service, connection included.
    void setTimeoutMs(int milliseconds) { m_timeoutMs = milliseconds; }

    static constexpr int kCodeTemplateChinese = 24821;
    static constexpr int kCodeTemplateEnglish = 24822;
    static constexpr int kFeedbackTemplate = 24975;

private:
    explicit ses(QObject* parent = nullptr);
    bool send(const QStringList& to, int templateId, const QJsonObject& fields, const QString& subject);

    static ses* m_ses;
    int m_timeoutMs = 60000;
};
