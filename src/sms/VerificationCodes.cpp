/*
 * Keeps at most one pending code, together with its address, issue time and count of wrong tries.
 * issue() replaces it, while check(), discard() and the send-failure slot clear it through
 * forget(). Time comes from the injected clock, or else from the object's own monotonic timer.
 */
#include "sms/VerificationCodes.h"

#include <QRandomGenerator>

VerificationCodes::VerificationCodes(std::function<qint64()> clock, QObject* parent)
    : QObject(parent)
    , m_clock(std::move(clock))
{
    if (!m_clock) {
        m_monotonic.start();
        // The lambda reads m_monotonic through this, so the default clock lives exactly as long as
        // the object.
        m_clock = [this] { return m_monotonic.elapsed(); };
    }
}

VerificationCodes::Kind VerificationCodes::kindOf(const QString& address)
{
    if (address.size() == 11) {
        bool digits = true;
        for (const QChar c : address)
            digits = digits && c >= '0' && c <= '9';
        if (digits)
            return Kind::Phone;
    }
    const int at = address.indexOf('@');
    // This rejects "@x", "x@" and "a@b@c"; "a@b" passes with the "@" at index 1.
    if (at <= 0 || at == address.size() - 1 || address.indexOf('@', at + 1) >= 0)
        return Kind::Invalid;
    for (const QChar c : address) {
        if (c.isSpace() || c == '"' || c == '\'')
            return Kind::Invalid;
    }
    return Kind::Mail;
}

QString VerificationCodes::issue(const QString& address)
{
    forget();
    if (kindOf(address) == Kind::Invalid)
        return QString();
    // bounded() yields 0 to 999999, and zero padding turns, for example, 42 into "000042".
    const quint32 number = QRandomGenerator::system()->bounded(1000000u);
    m_code = QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0'));
    m_address = address;
    m_issuedAt = m_clock();
    return m_code;
}

void VerificationCodes::discard(const QString& address, const QString& code)
{
    if (!m_code.isEmpty() && address == m_address && code == m_code)
        forget();
}

VerificationCodes::Check VerificationCodes::check(const QString& address, const QString& typed)
{
    if (m_code.isEmpty())
        return Check::NoCode;
    // Expiry is checked before the comparison, so even the right code gives Expired once
    // kLifetimeMs has passed; exactly kLifetimeMs already counts as expired.
    if (m_clock() - m_issuedAt >= kLifetimeMs) {
        forget();
        return Check::Expired;
    }
    if (address == m_address && typed == m_code) {
        forget();
        return Check::Accepted;
    }
    // A right code typed for another address also counts as wrong. On the fifth wrong try the
    // counter reaches 5, and TriesUsedUp is returned instead of Wrong.
    if (++m_wrongTries >= kWrongTries) {
        forget();
        return Check::TriesUsedUp;
    }
    return Check::Wrong;
}

void VerificationCodes::onSendFinished(QString address, QString code, bool ok)
{
    // discard() forgets only a code that matches both the current address and the current code, so
    // a failure reported for an earlier code leaves a newer one in place.
    if (!ok)
        discard(address, code);
}

void VerificationCodes::forget()
{
    m_address.clear();
    m_code.clear();
    m_issuedAt = 0;
    m_wrongTries = 0;
}
