#pragma once

#include <QString>

// MySQL account of one server set.
struct SqlSettings
{
    QString driverType;
    QString hostName;
    int port = 3306;
    QString userName;
    QString password;
    QString databaseName;
    // Bounds of the driver's waits, so that a silent server cannot freeze the window.
    int connectTimeoutSeconds = 10;
    int readTimeoutSeconds = 30;
    int writeTimeoutSeconds = 30;
};

// One of the maker's two server sets. Every value is deployment configuration (AppConfig);
// only the local folder name is fixed by the program.
struct ServerSet
{
    QString apiBaseUrl;      // web table API, ends in "/index.php?"
    SqlSettings sql;
    QString ftpHost;         // empty: the set has no upload server
    int ftpPort = 21;
    QString ftpUser;
    QString ftpPassword;
    QString folderName;      // "SEVER A" or "SEVER B"

    QString fileInfoBaseUrl() const
    {
        return apiBaseUrl + QStringLiteral("g=App&m=Diyapp&a=kqfiledown&filepath=");
    }
    bool hasFtp() const { return !ftpHost.isEmpty(); }
};
