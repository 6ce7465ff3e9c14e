#include "Common/AppConfig.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

const char* const kFileName = "tavlex-assistant.ini";
const char* const kEnvironmentVariable = "TAVLEX_ASSISTANT_CONFIG";

AppConfig* g_config = nullptr;

ServerSet readServerSet(QSettings& ini, const QString& group, ServerSet set)
{
    ini.beginGroup(group);
    set.apiBaseUrl = ini.value("ApiBaseUrl", set.apiBaseUrl).toString();
    set.sql.driverType = ini.value("SqlDriver", set.sql.driverType).toString();
    set.sql.hostName = ini.value("SqlHost", set.sql.hostName).toString();
    set.sql.port = ini.value("SqlPort", set.sql.port).toInt();
    set.sql.userName = ini.value("SqlUser", set.sql.userName).toString();
    set.sql.password = ini.value("SqlPassword", set.sql.password).toString();
    set.sql.databaseName = ini.value("SqlDatabase", set.sql.databaseName).toString();
    set.ftpHost = ini.value("FtpHost", set.ftpHost).toString();
    set.ftpPort = ini.value("FtpPort", set.ftpPort).toInt();
    set.ftpUser = ini.value("FtpUser", set.ftpUser).toString();
    set.ftpPassword = ini.value("FtpPassword", set.ftpPassword).toString();
    ini.endGroup();
    return set;
}

} // namespace

AppConfig AppConfig::defaults()
{
    AppConfig config;
    config.setA.sql.driverType = QStringLiteral("QMYSQL");
    config.setA.folderName = QStringLiteral("SEVER A");
    config.setB.sql.driverType = QStringLiteral("QMYPostImgSQL");
    config.setB.folderName = QStringLiteral("SEVER B");
    return config;
}

AppConfig AppConfig::fromFile(const QString& path)
{
    AppConfig config = defaults();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return config;
    config.sourcePath = path;

    QSettings ini(path, QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    config.setA = readServerSet(ini, "ServerSetA", config.setA);
    config.setB = readServerSet(ini, "ServerSetB", config.setB);
    config.regionTestHost = ini.value("Region/PingHost").toString();
    config.smtp.host = ini.value("Smtp/Host").toString();
    config.smtp.port = ini.value("Smtp/Port", config.smtp.port).toInt();
    config.sms.url = ini.value("Sms/Url").toString();
    config.sms.appId = ini.value("Sms/AppId").toString();
    config.sms.appKey = ini.value("Sms/AppKey").toString();
    config.cloudMail.url = ini.value("CloudMail/Url").toString();
    config.cloudMail.host = ini.value("CloudMail/Host").toString();
    config.cloudMail.region = ini.value("CloudMail/Region", config.cloudMail.region).toString();
    config.cloudMail.secretId = ini.value("CloudMail/SecretId").toString();
    config.cloudMail.secretKey = ini.value("CloudMail/SecretKey").toString();
    config.cloudMail.fromAddress = ini.value("CloudMail/FromAddress").toString();
    config.tlsCaFile = ini.value("Tls/CaFile").toString();
    return config;
}

QString AppConfig::locate()
{
    const QString fromEnvironment = qEnvironmentVariable(kEnvironmentVariable);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;

    const QString userFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString inUserFolder = QDir(userFolder).filePath(kFileName);
    if (QFileInfo::exists(inUserFolder))
        return inUserFolder;

    const QString besideProgram = QDir(QCoreApplication::applicationDirPath()).filePath(kFileName);
    if (QFileInfo::exists(besideProgram))
        return besideProgram;
    return QString();
}

const AppConfig& AppConfig::instance()
{
    if (!g_config) {
        g_config = new AppConfig(fromFile(locate()));
        if (g_config->sourcePath.isEmpty())
            qWarning() << "no server configuration found: set" << kEnvironmentVariable
                       << "or put" << kFileName << "into the configuration folder";
    }
    return *g_config;
}

void AppConfig::setInstance(const AppConfig& config)
{
    if (!g_config)
        g_config = new AppConfig(config);
    else
        *g_config = config;
}
