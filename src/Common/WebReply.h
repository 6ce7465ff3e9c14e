#pragma once

#include <QString>
#include <QtGlobal>

class QNetworkRequest;

// Replies of the maker's web API (table actions and file information).
namespace WebReply {

// The most a reply may hold. The largest real answer is a PersonInfo lookup: ten columns a row,
// the typed ones at most 50 characters (the address 200), some 3.5 KB a row even with every
// character escaped as \uXXXX, and a lookup selects the account's row and perhaps a few
// look-alikes'. A CodeProduct row, a write's confirmation and a file's information take a few
// hundred bytes. 256 KiB leaves room for dozens of such rows and for values longer than the
// fields allow (the personal page keeps such values whole), while what a hostile server can
// make the program hold stays small.
constexpr qint64 kMaxBytes = 256 * 1024;

// One blocking GET; text is the body decoded as UTF-8. The request asks for the body unpacked
// (PlainReply). False when the request failed, answered with an error status, came packed all
// the same, sent more than kMaxBytes, held a NUL byte or timed out (NetworkWait::timeoutMs()).
bool fetch(const QNetworkRequest& request, QString& text);

// The part of a reply before its msg field (comma, quote, "msg"): the parsers ignore the
// message text, which may hold anything. The whole reply when there is no such field.
QString beforeMsgField(const QString& reply);

} // namespace WebReply
