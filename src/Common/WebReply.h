#pragma once

#include <QString>

class QNetworkRequest;

// Replies of the maker's web API (table actions and file information).
namespace WebReply {

// One blocking GET; text is the body up to its first NUL byte, decoded as UTF-8. False when the
// request failed, answered with an error status or timed out (NetworkWait::timeoutMs()).
bool fetch(const QNetworkRequest& request, QString& text);

// The part of a reply before its msg field (comma, quote, "msg"): the parsers ignore the
// message text, which may hold anything. The whole reply when there is no such field.
QString beforeMsgField(const QString& reply);

} // namespace WebReply
