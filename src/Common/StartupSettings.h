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
    // An empty (or blank) account is no account: looked up, its phone condition would match
    // an e-mail account, whose phone is empty, and log the user in as that stranger.
    bool hasAccount() const { return !user.trimmed().isEmpty(); }
};

enum class StartupRoute { AutoLogin, LoginDialog };

class MySQLManager;

// The remembered account's row from the server; without an account nothing is asked.
QStringList lookUpRememberedAccount(const StartupSettings& settings, MySQLManager& server);

// Automatic log-in needs key != 1, an account, and a lookup that gave more than one value.
StartupRoute chooseStartupRoute(const StartupSettings& settings, const QStringList& accountRow);
