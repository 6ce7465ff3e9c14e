#pragma once

#include "sms/VerificationCodes.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class Sms;

// The verification code of one form: made for the address the user typed, sent by SMS to a
// mobile number or by cloud e-mail to an e-mail address, and checked when the user types it
// back. The outcome of a send arrives as sendFinished(); a failed send leaves no valid code.
class CodeSender : public QObject
{
    Q_OBJECT
public:
    explicit CodeSender(QObject* parent = nullptr);
    ~CodeSender() override;

    // Makes a new code for address (replacing the one before) and hands it to the sender of the
    // address's kind. False, with nothing sent, when the address is neither a mobile number nor
    // an e-mail address. An e-mail send waits for the service (the window stays responsive):
    // its sendFinished() has come when this returns.
    bool send(const QString& address);
    VerificationCodes::Check check(const QString& address, const QString& typed);
    // Drops the code sent last; an answer still on its way for it is no longer reported.
    void forget();

    // The message for a check that did not accept the code, and for a failed send.
    static QString refusalText(VerificationCodes::Check check);
    static QString sendFailedText();

    // Clock of the codes' lifetime (tests); a monotonic clock otherwise.
    void setClock(std::function<qint64()> clock);

signals:
    // The outcome of the newest send: ok when the service accepted the message.
    void sendFinished(bool ok);

private:
    void onSmsFinished(const QString& number, const QString& code, bool ok);
    void finish(const QString& address, const QString& code, bool ok);

    std::unique_ptr<VerificationCodes> codes;
    Sms* sms;
    QString lastAddress;
    QString lastCode;
};
