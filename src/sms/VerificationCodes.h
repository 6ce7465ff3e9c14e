#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <functional>

// The verification code of one form (the login dialog, the contact change dialog): made from the
// system's cryptographic generator, bound to the address it was sent to, valid for 10 minutes,
// five wrong tries, used once. Only the newest code counts. Codes never reach a log line.
//
// A form asks for a code with issue(address), hands it to a sender, and calls discard() when the
// sender reports a failure (onSendFinished() fits Sms::sendFinished directly). check() answers
// whether the typed text is the code sent to that address.
class VerificationCodes : public QObject
{
    Q_OBJECT
public:
    enum class Kind { Invalid, Phone, Mail };
    enum class Check {
        Accepted,      // right code for this address: the code is used up
        Wrong,         // wrong code, or a code sent to another address; tries are left
        TriesUsedUp,   // the fifth wrong try: the code is gone
        Expired,       // older than 10 minutes: the code is gone
        NoCode         // none was sent, or it was used, discarded or is gone
    };

    static constexpr qint64 kLifetimeMs = 10 * 60 * 1000;
    static constexpr int kWrongTries = 5;

    // Clock in milliseconds; a monotonic clock unless tests pass their own.
    explicit VerificationCodes(std::function<qint64()> clock = {}, QObject* parent = nullptr);

    // Phone: exactly 11 digits. Mail: one "@" with text on both sides, no blanks, no quotes.
    static Kind kindOf(const QString& address);

    // A new six-digit code bound to address; it replaces any earlier code. Empty (and no code
    // kept) when the address is neither a phone number nor an e-mail address.
    QString issue(const QString& address);
    // Forgets the code when it is still the one sent to address (its sending failed).
    void discard(const QString& address, const QString& code);
    Check check(const QString& address, const QString& typed);

public slots:
    void onSendFinished(QString address, QString code, bool ok);

private:
    void forget();

    std::function<qint64()> m_clock;
    QElapsedTimer m_monotonic;
    QString m_address;
    QString m_code;
    qint64 m_issuedAt = 0;
    int m_wrongTries = 0;
};
