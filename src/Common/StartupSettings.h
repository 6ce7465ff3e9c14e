#pragma once

#include <QString>
#include <QStringList>

// What start-up reads from "setting.ini" to decide between automatic log-in and the login dialog.
struct StartupSettings
{
    int key = 0;          // 1: the login dialog is shown; missing or not a number reads as 0
    QString user;         // the remembered account
    QString language;     // "en" switches English on

    static StartupSettings read(const QString& settingFilePath);
    bool english() const { return language == QLatin1String("en"); }
};

enum class StartupRoute { AutoLogin, LoginDialog };

// An account lookup found the account when it gave more than one value.
StartupRoute chooseStartupRoute(const StartupSettings& settings, const QStringList& accountRow);
