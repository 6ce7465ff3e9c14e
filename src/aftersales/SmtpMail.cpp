/*
 * Sends an HTML mail over SMTP through libcurl. compose() builds the headers and base64 body,
 * readMessage() hands those bytes to curl as the upload, and send() checks the addresses, sets up
 * the session and maps curl's result to an SmtpStep. Addresses are checked before any connection,
 * so a bad one never reaches the server. The Reader lives on send()'s stack for the whole
 * transfer, since curl reads from it only inside curl_easy_perform.
 */
#include "aftersales/SmtpMail.h"

#include "Common/CurlHandle.h"

#include <QDebug>
#include <QUuid>

#include <cstring>

namespace {

struct Reader
{
    QByteArray data;
    qsizetype offset = 0;
};

size_t readMessage(char* buffer, size_t size, size_t count, void* source)
{
    auto* reader = static_cast<Reader*>(source);
    const size_t left = size_t(reader->data.size() - reader->offset);
    // Copies at most what curl's buffer holds. Once offset reaches the end, 0 is returned, which
    // tells curl the message is complete.
    const size_t chunk = qMin(left, size * count);
    std::memcpy(buffer, reader->data.constData() + reader->offset, chunk);
    reader->offset += qsizetype(chunk);
    return chunk;
}

bool isSafeAddress(const QString& address)
{
    if (address.trimmed().isEmpty())
        return false;
    for (const QChar c : address) {
        // Control characters, DEL and angle brackets are refused, since each address is written
        // inside "<...>" in the headers and in the envelope.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == '<' || c == '>')
            return false;
    }
    return true;
}

// A header text in RFC 2047 form, so that any character reaches the reader unchanged.
QByteArray encodedWord(const QString& text)
{
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

QByteArray wrapped(const QByteArray& base64)
{
    QByteArray lines;
    // Breaks the base64 body into lines of 76 characters, each ending in CRLF; 200 characters give
    // lines of 76, 76 and 48.
    for (qsizetype i = 0; i < base64.size(); i += 76)
        lines += base64.mid(i, 76) + "\r\n";
    return lines;
}

SmtpStep stepOf(CURLcode code)
{
    switch (code) {
    case CURLE_OK:
        return SmtpStep::Done;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return SmtpStep::Connect;
    case CURLE_LOGIN_DENIED:
        return SmtpStep::Login;
    // Any other curl error, including the server refusing the sender, a recipient or the message,
    // counts as Send.
    default:
        return SmtpStep::Send;
    }
}

} // namespace

QByteArray SmtpMail::compose(const SmtpMessage& message, const QDateTime& date)
{
    QByteArray to;
    for (const QString& address : message.to)
        to += (to.isEmpty() ? "<" : ", <") + address.toUtf8() + '>';
    // Everything after the sender's first '@' becomes the Message-ID domain; a sender without '@'
    // falls back to localhost.
    const QByteArray domain = message.from.section(QLatin1Char('@'), 1).toUtf8();
    QByteArray mail;
    mail += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    mail += "From: <" + message.from.toUtf8() + ">\r\n";
    mail += "To: " + to + "\r\n";
    mail += "Subject: " + encodedWord(message.subject) + "\r\n";
    mail += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@'
        + (domain.isEmpty() ? QByteArray("localhost") : domain) + ">\r\n";
    mail += "MIME-Version: 1.0\r\n";
    mail += "Content-Type: text/html; charset=utf-8\r\n";
    mail += "Content-Transfer-Encoding: base64\r\n\r\n";
    mail += wrapped(message.html.toUtf8().toBase64());
    return mail;
}

SmtpOutcome SmtpMail::send(const SmtpAccount& account, const SmtpMessage& message)
{
    if (message.to.isEmpty()) {
        qDebug() << "邮件发送失败!";
        return {SmtpStep::NoRecipient, QString()};
    }
    // The sender is checked along with the recipients, and the first failing address is returned
    // as the detail.
    const QStringList addresses = QStringList(message.to) << message.from;
    for (const QString& address : addresses) {
        if (!isSafeAddress(address)) {
            qDebug() << "邮件发送失败!";
            return {SmtpStep::BadAddress, address};
        }
    }
    prepareCurl();

    CurlHandle session;
    CURL* h = session.handle;
    char error[CURL_ERROR_SIZE] = {};
    // The path of the URL is the name the client greets the server with.
    const QByteArray url = "smtp://" + account.host.toUtf8() + ':' + QByteArray::number(account.port)
        + "/localhost";
    const QByteArray from = '<' + message.from.toUtf8() + '>';
    for (const QString& address : message.to)
        session.list = curl_slist_append(session.list, ('<' + address.toUtf8() + '>').constData());
    // The whole message is composed before the transfer, with the current time as its Date header.
    Reader reader{compose(message, QDateTime::currentDateTime()), 0};

    session.prepare(error, account.user, account.password, 5000L, 5L);
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_LOGIN_OPTIONS, "AUTH=PLAIN");
    session.useTls(CURLUSESSL_ALL, account.caFile);
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, session.list);
    curl_easy_setopt(h, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(h, CURLOPT_READDATA, &reader);
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    // A server that trickles its replies is given up like a silent one.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, 5L);

    const CURLcode code = curl_easy_perform(h);
    const SmtpStep step = stepOf(code);
    if (step == SmtpStep::Connect)
        qDebug() << "服务器连接失败!";
    else if (step == SmtpStep::Login)
        qDebug() << "用户登录失败!";
    qDebug() << (step == SmtpStep::Done ? "邮件发送成功!" : "邮件发送失败!");
    // On failure the detail is the text of curl's error buffer, which may be empty.
    return {step, step == SmtpStep::Done ? QString() : QString::fromUtf8(error)};
}
