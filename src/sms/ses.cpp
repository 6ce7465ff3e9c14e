/*
 * Turns a mail request into one SendEmail call that waits for its answer. The public methods
 * choose a template and fill its numbered fields. send() then checks every recipient, builds the
 * request from the configuration, and hands it to a CloudApiClient made for this call alone, whose
 * call() waits in a local event loop. The single instance is created on first use with no parent.
 */
#include "sms/ses.h"

#include "Common/AppConfig.h"
#include "Common/DataManager.h"
#include "sms/CloudApiClient.h"
#include "sms/VerificationCodes.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QUrl>

ses* ses::m_ses = nullptr;

ses* ses::GetInstance()
{
    // It is created on the first call without a parent and is not deleted here.
    if (!m_ses)
        m_ses = new ses;
    return m_ses;
}

ses::ses(QObject* parent)
    : QObject(parent)
{
}

bool ses::singleSes(QString address, QString code)
{
    const int templateId = DataManager::GetInstance()->isEnglish ? kCodeTemplateEnglish
                                                                  : kCodeTemplateChinese;
    // The code template has one field, "1", which holds the code.
    return send({address}, templateId, QJsonObject{{QStringLiteral("1"), code}},
                QStringLiteral("验证你的电子邮件地址"));
}

bool ses::singleSesProduct(QStringList to, QStringList values, QString subject)
{
    QJsonObject fields;
    // There are always nine fields. values.value(i) gives an empty string past the end of the
    // list, so three values leave fields 4 to 9 empty.
    for (int i = 0; i < 9; ++i)
        fields.insert(QString::number(i + 1), values.value(i));
    return send(to, kFeedbackTemplate, fields, subject);
}

bool ses::send(const QStringList& to, int templateId, const QJsonObject& fields, const QString& subject)
{
    for (const QString& address : to) {
        // One address that is not an e-mail address refuses the whole mail before any request is
        // made.
        if (VerificationCodes::kindOf(address) != VerificationCodes::Kind::Mail) {
            qDebug() << "cloud mail refused: not an e-mail address";
            return false;
        }
    }
    // This is checked after the loop, because the loop passes an empty list without complaint.
    if (to.isEmpty()) {
        qDebug() << "cloud mail refused: no recipient";
        return false;
    }
    const AppConfig::CloudMail& config = AppConfig::instance().cloudMail;
    // The template data is a JSON text of its own, written by the JSON writer so that no value
    // can end its field or add another.
    const QJsonObject templ{
        {QStringLiteral("TemplateID"), templateId},
        {QStringLiteral("TemplateData"),
         QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact))}};
    const QJsonObject request{
        {QStringLiteral("FromEmailAddress"), config.fromAddress},
        {QStringLiteral("Destination"), QJsonArray::fromStringList(to)},
        {QStringLiteral("Template"), templ},
        {QStringLiteral("Subject"), subject}};

    // A connection of its own per mail: mails are rare, and each is verified afresh.
    QNetworkAccessManager manager;
    // The product host is the URL's own unless the configuration names another one.
    const QString host = config.host.isEmpty() ? QUrl(config.url).host() : config.host;
    // The time-out is the one set through setTimeoutMs; the API version is fixed here.
    const CloudApiClient client({config.secretId, config.secretKey},
                                {config.url, host, config.region,
                                 QStringLiteral("2020-10-02"), m_timeoutMs},
                                &manager);
    QJsonObject response;
    QString error;
    // call() returns only after the answer or the time-out. The error holds the service's code and
    // message or the transport's text, never the request body.
    if (!client.call(QStringLiteral("SendEmail"), request, response, error)) {
        qDebug() << "cloud mail failed: " << error;
        return false;
    }
    // Only the service's ids are logged, not the recipients or the field values.
    qDebug() << "cloud mail accepted: " << response.value(QStringLiteral("MessageId")).toString()
             << response.value(QStringLiteral("RequestId")).toString();
    return true;
}
