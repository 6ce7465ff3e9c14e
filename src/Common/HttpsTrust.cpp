/*
 * Applies the certificate trust to one request before it is sent: system authorities, forced peer
 * verification, and the configured CA file added when one is named.
 */
#include "Common/HttpsTrust.h"

#include "Common/AppConfig.h"

#include <QDebug>
#include <QNetworkRequest>
#include <QSslConfiguration>

void HttpsTrust::apply(QNetworkRequest& request)
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    const QString caFile = AppConfig::instance().tlsCaFile;
    // An unreadable or empty CA file only logs a warning; the request still goes out with the
    // system authorities alone.
    if (!caFile.isEmpty() && !tls.addCaCertificates(caFile))
        qWarning() << "no certificate authority could be read from" << caFile;
    request.setSslConfiguration(tls);
}
