#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// One HTML mail.
struct SmtpMessage
{
    QString from;
    QStringList to;
    QString subject;
    QString html;
};

// The account and server a mail is sent through.
struct SmtpAccount
{
    QString host;
    int port = 25;
    QString user;
    QString password;
    QString caFile;  // trusted besides the system's authorities; empty for none
};

// The step at which sending stopped; Done when the server accepted the mail.
enum class SmtpStep {
    Done,
    NoRecipient,  // nothing to send to
    BadAddress,   // an address carries a control character or is empty
    Connect,      // the server could not be reached, did not answer in time, offered no TLS
                  // or showed a certificate that is not trusted
    Login,        // the account was refused
    Send,         // the server refused the sender, a recipient or the message
};

struct SmtpOutcome
{
    SmtpStep step = SmtpStep::Done;
    QString detail;
    bool ok() const { return step == SmtpStep::Done; }
};

// Sends mails over SMTP with AUTH PLAIN, always after STARTTLS with a checked certificate: the
// login never crosses the network in clear, so a server that offers no STARTTLS (or whose offer
// was taken out of its greeting on the way) is not logged in to. Every reply is awaited at most
// 5 s. Blocks the caller.
namespace SmtpMail {

SmtpOutcome send(const SmtpAccount& account, const SmtpMessage& message);

// The message as it goes on the wire: headers, then the HTML as UTF-8 in base64.
QByteArray compose(const SmtpMessage& message, const QDateTime& date);

} // namespace SmtpMail
