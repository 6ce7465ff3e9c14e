#include "Common/StartupSettings.h"

#include <QSettings>

StartupSettings StartupSettings::read(const QString& settingFilePath)
{
    QSettings settings(settingFilePath, QSettings::IniFormat);
    settings.setIniCodec("GB2312");
    StartupSettings result;
    result.key = settings.value("system/key").toInt();
    result.user = settings.value("system/user").toString();
    result.language = settings.value("system/remarks1").toString();
    return result;
}

StartupRoute chooseStartupRoute(const StartupSettings& settings, const QStringList& accountRow)
{
    const bool accountFound = accountRow.size() > 1;
    return settings.key != 1 && accountFound ? StartupRoute::AutoLogin : StartupRoute::LoginDialog;
}
