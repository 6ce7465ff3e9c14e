/*
 * Issues a verification code on each send, remembers the newest address and code, and routes the
 * code to the SMS sender or the e-mail service by the address's kind. Both routes end in finish,
 * which discards the code of a failed send and reports only the answer that matches the newest
 * send.
 */
#include "account/CodeSender.h"

#include "sms/Sms.h"
#include "sms/ses.h"

#include <QDebug>

CodeSender::CodeSender(QObject* parent)
    : QObject(parent)
    , codes(std::make_unique<VerificationCodes>())
    , sms(new Sms(this))
{
    connect(sms, &Sms::sendFinished, this, &CodeSender::onSmsFinished);
}

CodeSender::~CodeSender() = default;

void CodeSender::setClock(std::function<qint64()> clock)
{
    // Replaces the whole code store, so every code issued before this call is gone.
    codes = std::make_unique<VerificationCodes>(std::move(clock));
}

bool CodeSender::send(const QString& address)
{
    const VerificationCodes::Kind kind = VerificationCodes::kindOf(address);
    if (kind == VerificationCodes::Kind::Invalid)
        return false;
    const QString code = codes->issue(address);
    // Stored before the send so that finish can match its answer, including the e-mail answer that
    // arrives before send returns.
    lastAddress = address;
    lastCode = code;
    if (kind == VerificationCodes::Kind::Phone) {
        // By name, as every form reaches the SMS sender; its answer comes through sendFinished.
        QMetaObject::invokeMethod(sms, "singleMessage", Qt::AutoConnection, Q_ARG(QString, address),
                                  Q_ARG(QString, code));
        return true;
    }
    const bool ok = ses::GetInstance()->singleSes(address, code);
    qDebug() << (ok ? "邮件发送成功!" : "邮件发送失败!");
    finish(address, code, ok);
    return true;
}

void CodeSender::onSmsFinished(const QString& number, const QString& code, bool ok)
{
    finish(number, code, ok);
}

void CodeSender::finish(const QString& address, const QString& code, bool ok)
{
    // Discarding comes before the match test, so a failed older send still loses its code.
    if (!ok)
        codes->discard(address, code);
    // An answer to an older code says nothing about the one the user waits for.
    if (address == lastAddress && code == lastCode)
        emit sendFinished(ok);
}

void CodeSender::forget()
{
    codes->discard(lastAddress, lastCode);
    lastAddress.clear();
    lastCode.clear();
}

VerificationCodes::Check CodeSender::check(const QString& address, const QString& typed)
{
    return codes->check(address, typed);
}

QString CodeSender::refusalText(VerificationCodes::Check check)
{
    switch (check) {
    case VerificationCodes::Check::Accepted:
        return QString();
    case VerificationCodes::Check::Expired:
        return tr("验证码已过期,请重新获取!");
    case VerificationCodes::Check::TriesUsedUp:
        return tr("验证码错误次数过多,请重新获取!");
    case VerificationCodes::Check::Wrong:
    // Both fall through to the generic wrong-code message below.
    case VerificationCodes::Check::NoCode:
        break;
    }
    return tr("验证码错误!");
}

QString CodeSender::sendFailedText()
{
    return tr("验证码发送失败,请稍后再试!");
}
