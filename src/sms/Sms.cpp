/*
 * Sends one SMS for each slot call, without waiting. send() checks the number, builds and signs
 * the JSON body, posts it, and files the reply in pending together with its number, content and a
 * capped body reader. The manager's finished signal brings every reply to finished(), which takes
 * the entry back out, judges the outcome and emits sendFinished. Several sends can be in flight at
 * once, matched to their replies only through the pending hash. The time member is overwritten by
 * each send.
 */
#include "sms/Sms.h"

#include "Common/AppConfig.h"
#include "Common/BoundedBody.h"
#include "Common/DataManager.h"
#include "Common/HttpsTrust.h"
#include "Common/NetworkWait.h"
#include "Common/PlainReply.h"
#include "sms/VerificationCodes.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

Sms::Sms(QObject* parent)
    : QObject(parent)
    , manager(new QNetworkAccessManager(this))
    , random(QStringLiteral("0"))
{
    // A single handler serves all replies; the pending hash, keyed by reply pointer, tells them
    // apart.
    connect(manager, &QNetworkAccessManager::finished, this, &Sms::finished);
    // TLS errors are only logged in this slot.
    connect(manager, &QNetworkAccessManager::sslErrors, this, &Sms::sslErrors);
}

Sms::~Sms() = default;

QString Sms::signature(const QString& appKey, const QString& random, const QString& time,
                       const QString& mobile)
{
    // For example, key k, random 0, time 100 and mobile m give
    // "appkey=k&random=0&time=100&mobile=m". This text is hashed as UTF-8 and returned as 64
    // lower-case hex characters.
    const QString text = QStringLiteral("appkey=%1&random=%2&time=%3&mobile=%4")
                             .arg(appKey, random, time, mobile);
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

void Sms::singleMessage(QString number, QString content)
{
    send(number, content,
         DataManager::GetInstance()->isEnglish ? kCodeTemplateEnglish : kCodeTemplateChinese);
}

void Sms::singleCode(QString mobile, QString content)
{
    send(mobile, content, kRepairCodeTemplate);
}

void Sms::send(const QString& number, const QString& content, int templateId)
{
    // Only exactly eleven digits pass, so an e-mail address or a number with a country prefix is
    // refused here without a request.
    if (VerificationCodes::kindOf(number) != VerificationCodes::Kind::Phone) {
        qDebug() << "sms refused: the number is not 11 digits";
        // Reported like every other outcome: after the slot has returned.
        QMetaObject::invokeMethod(this, [this, number, content] {
            emit sendFinished(number, content, false);
        }, Qt::QueuedConnection);
        return;
    }
    const AppConfig::Sms& account = AppConfig::instance().sms;
    // Whole seconds are kept as text so that the signed text and the body's numeric time field
    // carry the same value.
    time = QString::number(QDateTime::currentMSecsSinceEpoch() / 1000);

    QJsonObject tel;
    tel.insert(QStringLiteral("mobile"), number);
    tel.insert(QStringLiteral("nationcode"), QStringLiteral("86"));
    QJsonObject body;
    body.insert(QStringLiteral("ext"), QString());
    body.insert(QStringLiteral("extend"), QString());
    // The code is the template's only parameter.
    body.insert(QStringLiteral("params"), QJsonArray{content});
    body.insert(QStringLiteral("sig"), signature(account.appKey, random, time, number));
    body.insert(QStringLiteral("sign"), QStringLiteral("TavLex科技"));
    body.insert(QStringLiteral("tel"), tel);
    body.insert(QStringLiteral("time"), time.toInt());
    body.insert(QStringLiteral("tpl_id"), templateId);

    QUrl url(account.url);
    QUrlQuery query;
    // random appears both in the query and in the signed text, and both uses read the same member.
    query.addQueryItem(QStringLiteral("sdkappid"), account.appId);
    query.addQueryItem(QStringLiteral("random"), random);
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    HttpsTrust::apply(request);
    PlainReply::askUnpacked(request);

    // The body carries the code: only the address goes to the log.
    qDebug() << "sms request: " << url.toString(QUrl::RemoveQuery);
    QNetworkReply* reply = manager->post(request, QJsonDocument(body).toJson(QJsonDocument::Indented));
    // The entry stays until finished() takes it out by this reply pointer.
    pending.insert(reply, {number, content, new BoundedBody(reply, kMaxReplyBytes)});
    // The whole exchange is bounded, a trickling answer included; abort() ends in finished().
    QTimer::singleShot(NetworkWait::timeoutMs(), reply, &QNetworkReply::abort);
}

void Sms::finished(QNetworkReply* reply)
{
    // deleteLater rather than delete, because the reply is still read below; it goes only once
    // control is back in the event loop.
    reply->deleteLater();
    // take() removes the entry, so pending keeps no pointer to a reply that is about to be
    // deleted.
    const Pending request = pending.take(reply);
    bool ok = false;
    request.answer->finish();
    const QByteArray body = request.answer->bytes();
    // A refused body comes first, then a transport error (including the abort by the time-out),
    // and only then the service's own result field.
    if (!request.answer->refusal().isEmpty()) {
        qDebug() << "sms failed: " << request.answer->refusal();
    } else if (reply->error() != QNetworkReply::NoError) {
        qDebug() << "sms failed: " << reply->errorString();
    } else {
        qDebug() << "sms reply: " << body;
        const QJsonValue result = QJsonDocument::fromJson(body).object().value(QStringLiteral("result"));
        // Only a numeric result equal to 0 counts. A missing or text result is not a double, and
        // toInt(-1) gives -1 for a double that is not a whole number, such as 0.5.
        ok = result.isDouble() && result.toInt(-1) == 0;
    }
    // Emitted for every reply that reaches this slot, whether it succeeded or not.
    emit sendFinished(request.number, request.content, ok);
}

void Sms::sslErrors(QNetworkReply* reply, const QList<QSslError>& errors)
{
    Q_UNUSED(reply);
    qDebug() << "sms TLS errors: " << errors;
}
