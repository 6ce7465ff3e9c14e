#pragma once

#include "Common/ServerSet.h"

#include <QString>
#include <QStringList>

// Deployment values of the maker's servers, read once from a configuration file so that no
// address, account or secret lives in the code. The file is looked up in this order:
//   1. the path in the environment variable TAVLEX_ASSISTANT_CONFIG;
//   2. "tavlex-assistant.ini" in the user's configuration folder;
//   3. "tavlex-assistant.ini" beside the executable.
// Secrets read from it are never written to a log line.
class AppConfig
{
public:
    struct Smtp
    {
        QString host;
        int port = 25;
    };
    struct Sms
    {
        QString url;         // full address of the send request, path "/v5/tlssmssvr/sendsms"
        QString appId;
        QString appKey;
    };
    struct CloudMail
    {
        QString url;         // address the request is posted to
        QString host;        // product host the request is signed for and sent to (Host header)
        QString region = QStringLiteral("ap-hongkong");
        QString secretId;
        QString secretKey;
        QString fromAddress;
    };

    static const AppConfig& instance();

    // Reads a configuration file; missing keys keep their defaults.
    static AppConfig fromFile(const QString& path);
    // Where the configuration is looked for, first match wins (see above).
    static QString locate();
    // Replaces the process-wide configuration (tests point it at their own servers).
    static void setInstance(const AppConfig& config);

    const ServerSet& serverSet(bool overseas) const { return overseas ? setB : setA; }

    QString sourcePath;      // file the values came from; empty when none was found
    QStringList keysRead;    // every key looked for in that file, in order
    ServerSet setA;
    ServerSet setB;
    QString regionTestHost;
    Smtp smtp;
    Sms sms;
    CloudMail cloudMail;
    // Certificate authority file trusted for HTTPS, SMTP and FTP besides the system's authorities;
    // empty for none. Verification itself is never turned off.
    QString tlsCaFile;

private:
    static AppConfig defaults();
};
