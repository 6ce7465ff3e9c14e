#pragma once

#include <QString>

class QNetworkReply;
class QNetworkRequest;

// HTTP bodies taken as the server sent them. Left to itself, Qt's network access asks for gzip
// and unpacks each arriving chunk whole on its own thread, before any reader sees a byte: 1 MB of
// gzip becomes 1 GiB there. Every request of the program asks for its body unpacked, and every
// reader refuses a reply that comes packed all the same.
namespace PlainReply {

// Asks for the body unpacked (Accept-Encoding: identity); Qt then unpacks nothing.
void askUnpacked(QNetworkRequest& request);

// True when the reply's Content-Encoding names no packing: absent, or each coding of its list
// "identity" or "none" (no registered coding, but servers send it to say that they packed
// nothing), in any letter case, with blanks around.
bool isUnpacked(const QNetworkReply& reply);

// The refusal of a packed reply, for the log: "reply packed as <its Content-Encoding>".
QString packedRefusal(const QNetworkReply& reply);

} // namespace PlainReply
