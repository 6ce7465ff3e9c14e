#pragma once

#include <QString>
#include <QtGlobal>

class QNetworkRequest;

// Replies of the maker's web API (table actions and file information).
namespace WebReply {

// A table row or a file's information takes a few hundred bytes; a reply longer than this is no
// answer of the web API.
constexpr qint64 kMaxBytes = 8 * 1024 * 1024;

// One blocking GET; text is the body up to its first NUL byte, decoded as UTF-8. False when the
// request failed, answered with an error status, sent more than kMaxBytes or timed out
// (NetworkWait::timeoutMs()).
bool fetch(const QNetworkRequest& request, QString& text);

// The part of a reply before its msg field (comma, quote, "msg"): the parsers ignore the
// message text, which may hold anything. The whole reply when there is no such field.
QString beforeMsgField(const QString& reply);

} // namespace WebReply
