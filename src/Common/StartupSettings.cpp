/*
 * Reads the start-up choices from the INI file, asks the server for the remembered account's row
 * only when there is an account, and picks automatic log-in or the dialog from both. The calls go
 * in that order: read, lookUpRememberedAccount, then chooseStartupRoute.
 */
#include "Common/StartupSettings.h"

#include "Common/MySQLManager.h"

#include <QSettings>

StartupSettings StartupSettings::read(const QString& settingFilePath)
{
    QSettings settings(settingFilePath, QSettings::IniFormat);
    // The file is decoded as GB2312, so a non-ASCII account name reads back as written.
    settings.setIniCodec("GB2312");
    StartupSettings result;
    result.key = settings.value("system/key").toInt();
    result.user = settings.value("system/user").toString();
    result.language = settings.value("system/remarks1").toString();
    return result;
}

QStringList lookUpRememberedAccount(const StartupSettings& settings, MySQLManager& server)
{
    QStringList row;
    if (settings.hasAccount())
        server.getSelectPersion(row, settings.user);
    return row;
}

StartupRoute chooseStartupRoute(const StartupSettings& settings, const QStringList& accountRow)
{
    const bool accountFound = settings.hasAccount() && accountRow.size() > 1;
    return settings.key != 1 && accountFound ? StartupRoute::AutoLogin : StartupRoute::LoginDialog;
}
