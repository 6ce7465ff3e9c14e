/*
 * Builds the process-wide configuration: fixed defaults first, then any INI file found by locate()
 * overrides them key by key through ConfigReader, which records each key it is asked for in
 * keysRead. instance() creates the object on first use and keeps it for the life of the process,
 * and setInstance() swaps its values later. A missing file is not an error, only an empty
 * sourcePath and a warning.
 */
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

// Reads keys of the configuration file and notes each key it was asked for.
class ConfigReader
{
public:
    // keysRead is held by reference, so it must outlive the reader; fromFile passes the keysRead
    // of the config it is filling and returns.
    ConfigReader(const QString& path, QStringList& keysRead)
        : m_ini(path, QSettings::IniFormat)
        , m_keysRead(keysRead)
    {
        m_ini.setIniCodec("UTF-8");
    }
    QString text(const QString& key, const QString& fallback = QString())
    {
        m_keysRead.append(key);
        return m_ini.value(key, fallback).toString();
    }
    int number(const QString& key, int fallback)
    {
        m_keysRead.append(key);
        // A value that is present but not a number converts to 0, not to the fallback; only an
        // absent key yields the fallback.
        return m_ini.value(key, fallback).toInt();
    }

private:
    QSettings m_ini;
    QStringList& m_keysRead;
};

// set arrives by value and supplies each key's fallback, so an absent key keeps what defaults()
// put there; keys are looked up under the group, e.g. "ServerSetB/SqlPort".
ServerSet readServerSet(ConfigReader& ini, const QString& group, ServerSet set)
{
    const QString g = group + '/';
    set.apiBaseUrl = ini.text(g + "ApiBaseUrl", set.apiBaseUrl);
    set.sql.driverType = ini.text(g + "SqlDriver", set.sql.driverType);
    set.sql.hostName = ini.text(g + "SqlHost", set.sql.hostName);
    set.sql.port = ini.number(g + "SqlPort", set.sql.port);
    set.sql.userName = ini.text(g + "SqlUser", set.sql.userName);
    set.sql.password = ini.text(g + "SqlPassword", set.sql.password);
    set.sql.databaseName = ini.text(g + "SqlDatabase", set.sql.databaseName);
    set.ftpHost = ini.text(g + "FtpHost", set.ftpHost);
    set.ftpPort = ini.number(g + "FtpPort", set.ftpPort);
    set.ftpUser = ini.text(g + "FtpUser", set.ftpUser);
    set.ftpPassword = ini.text(g + "FtpPassword", set.ftpPassword);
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
    // With no path, or a path that names no file, the defaults come back with sourcePath empty and
    // keysRead untouched, which instance() turns into a warning.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return config;
    config.sourcePath = path;

    ConfigReader ini(path, config.keysRead);
    config.setA = readServerSet(ini, "ServerSetA", config.setA);
    config.setB = readServerSet(ini, "ServerSetB", config.setB);
    // Keys read without a fallback become empty strings when the file lacks them.
    config.regionTestHost = ini.text("Region/PingHost");
    config.smtp.host = ini.text("Smtp/Host");
    config.smtp.port = ini.number("Smtp/Port", config.smtp.port);
    config.sms.url = ini.text("Sms/Url");
    config.sms.appId = ini.text("Sms/AppId");
    config.sms.appKey = ini.text("Sms/AppKey");
    config.cloudMail.url = ini.text("CloudMail/Url");
    config.cloudMail.host = ini.text("CloudMail/Host");
    config.cloudMail.region = ini.text("CloudMail/Region", config.cloudMail.region);
    config.cloudMail.secretId = ini.text("CloudMail/SecretId");
    config.cloudMail.secretKey = ini.text("CloudMail/SecretKey");
    config.cloudMail.fromAddress = ini.text("CloudMail/FromAddress");
    config.tlsCaFile = ini.text("Tls/CaFile");
    return config;
}

QString AppConfig::locate()
{
    const QString fromEnvironment = qEnvironmentVariable(kEnvironmentVariable);
    // A set variable wins even when its file does not exist; fromFile then returns the defaults
    // and the other places are never tried.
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
