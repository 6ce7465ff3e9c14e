/*
 * Hands a server link, trimmed, to the desktop only after checking that it is an http or https
 * address with a host.
 */
#include "account/ServerLink.h"

#include <QDebug>
#include <QDesktopServices>
#include <QUrl>

bool isWebLink(const QString& link)
{
    const QUrl url(link.trimmed(), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool openServerLink(const QString& link)
{
    if (!isWebLink(link)) {
        qDebug() << "link not opened, not a web address:" << link;
        return false;
    }
    // Parsed the same tolerant way as in isWebLink, so the address that was checked is the address
    // that is opened.
    QDesktopServices::openUrl(QUrl(link.trimmed(), QUrl::TolerantMode));
    return true;
}
