#include "support/LocalServers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {
QString factsFile()
{
    const QString dir = qEnvironmentVariable("SERVERSET_DIR");
    return dir.isEmpty() ? QString() : dir + QStringLiteral("/serverset.ini");
}
}

bool LocalServers::available()
{
    const QString file = factsFile();
    return !file.isEmpty() && QFileInfo::exists(file);
}

QString LocalServers::skipMessage()
{
    return QStringLiteral("no local server set: run the tests through tools/serverset/serverset.py "
                          "(SERVERSET_DIR unset)");
}

QString LocalServers::value(const QString& key)
{
    QSettings facts(factsFile(), QSettings::IniFormat);
    return facts.value(key).toString();
}

QString LocalServers::webUrl(const QString& path)
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(webPort()).arg(path);
}

QString LocalServers::serve(const QString& relativePath, const QByteArray& bytes)
{
    const QString local = value("Web/State") + "/files/" + relativePath;
    QDir().mkpath(QFileInfo(local).absolutePath());
    QFile file(local);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return "/home/qorvel/" + relativePath;
}
