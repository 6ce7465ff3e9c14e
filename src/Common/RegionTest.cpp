#include "Common/RegionTest.h"

#include "Common/AppConfig.h"

#include <QDebug>
#include <QProcess>
#include <QTextCodec>

bool pingOutputShowsReply(const QString& output)
{
    return output.contains(QStringLiteral("TTL="));
}

bool isCnip()
{
    QProcess ping;
    // The host is passed as one argument, so its text cannot add options or commands.
    ping.start(QStringLiteral("ping"), {AppConfig::instance().regionTestHost}, QIODevice::ReadOnly);
    ping.waitForFinished(1000);
    const QString output = QTextCodec::codecForLocale()->toUnicode(ping.readAllStandardOutput());
    qDebug() << output;
    return pingOutputShowsReply(output);
}
