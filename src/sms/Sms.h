#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSslError>
#include <QString>

class BoundedBody;
class QNetworkAccessManager;
class QNetworkReply;

// Sends a code by SMS to a mobile number in mainland China through the cloud SMS service: one
// signed JSON request per message, posted over HTTPS. The forms call the two public slots by name
// (QMetaObject::invokeMethod with two QString arguments, number first); a slot returns at once
// and the outcome arrives later as sendFinished(). The service address and the account's
// application id and key come from the configuration (AppConfig::sms).
//
// Neither the key nor the content (a code) is ever written to a log line.
class Sms : public QObject
{
    Q_OBJECT
public:
    explicit Sms(QObject* parent = nullptr);
    ~Sms() override;

    // Lower-case hex SHA-256 of "appkey=<key>&random=<random>&time=<time>&mobile=<mobile>".
    static QString signature(const QString& appKey, const QString& random, const QString& time,
                             const QString& mobile);

    // Message templates of the service account.
    static constexpr int kCodeTemplateChinese = 984048;
    static constexpr int kCodeTemplateEnglish = 1693612;
    static constexpr int kRepairCodeTemplate = 1439636;
    // The most of an answer that is read. The service answers with one small JSON object, an
    // acceptance ({"result":0,"errmsg":"OK","ext":"","sid":..,"fee":1}) or an error code and its
    // message: a few hundred bytes. 16 KiB leaves room for a message many times longer.
    static constexpr qint64 kMaxReplyBytes = 16 * 1024;

public slots:
    // A verification code (log-in, contact change); template by interface language.
    void singleMessage(QString number, QString content);
    // The repair code of a stored repair declaration.
    void singleCode(QString mobile, QString content);

signals:
    // Once per call of a slot above: ok is true only when the service answered that it accepted
    // the message. A number that is not 11 digits is refused without a request (ok false).
    void sendFinished(QString number, QString content, bool ok);

protected slots:
    void finished(QNetworkReply* reply);
    void sslErrors(QNetworkReply* reply, const QList<QSslError>& errors);

private:
    struct Pending
    {
        QString number;
        QString content;
        BoundedBody* answer = nullptr;  // a child of the reply
    };
    void send(const QString& number, const QString& content, int templateId);

    QNetworkAccessManager* manager;
    QString time;          // seconds since the epoch of the latest request
    const QString random;  // always "0"; part of the query and of the signed text
    QHash<QNetworkReply*, Pending> pending;
};
