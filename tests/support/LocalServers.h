#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// Facts about the local server set that tools/serverset/serverset.py started for this run
// (SERVERSET_DIR/serverset.ini). Server tests skip when it is absent.
class LocalServers
{
public:
    // True when SERVERSET_DIR points at a running server set.
    static bool available();
    static QString skipMessage();

    static QString value(const QString& key);     // e.g. "Web/Port", "Ftp/Root"
    static int webPort() { return value("Web/Port").toInt(); }
    static QString webState() { return value("Web/State"); }
    static QString ftpRoot() { return value("Ftp/Root"); }
    static QString webUrl(const QString& path);  // http://127.0.0.1:<port><path>
    // Puts a file on the web double (served before its content folder) and returns the file's
    // server path ("/home/qorvel/" + relativePath).
    static QString serve(const QString& relativePath, const QByteArray& bytes);
    // Fault switches of the web double for the file at relativePath, e.g. "status-500" (see
    // webdouble.py); none end them.
    static void setFaults(const QString& relativePath, const QStringList& faults);
    // The rows of a web double table whose column holds value, as stored.
    static QList<QStringList> tableRows(const QString& table, const QString& column, const QString& value);
    // The same in the state folder of another web double.
    static QList<QStringList> tableRowsIn(const QString& state, const QString& table, const QString& column,
                                          const QString& value);

    // The HTTPS doubles of the cloud services (tools/serverset/clouddoubles.py).
    enum class Cloud { Sms, Mail };
    // The requests the double recorded for a recipient (phone number or e-mail address), oldest
    // first; each as the double read it ("body", "accepted", "problems", "params", ...).
    static QList<QJsonObject> cloudRequests(Cloud service, const QString& recipient);
    // Makes requests to recipient fail ("error", "status-500" or "silent"), or changes how their
    // answers go out ("gzip", "label=CODING", "pad=N", "chunked"; see clouddoubles.py); an empty
    // mode ends the switch. Switches are per recipient, so tests running side by side keep apart.
    static void setCloudFailure(Cloud service, const QString& recipient, const QString& mode);
    // The code of the newest accepted SMS to mobile, as a person trying the program reads it.
    static QString lastSmsCode(const QString& mobile);
    // The code of the newest accepted verification mail to address.
    static QString lastMailCode(const QString& address);
    static QString caFile() { return value("Tls/CaFile"); }
    static QString strangerCaFile() { return value("Tls/StrangerCaFile"); }
};

// Skips the calling test function when no server set runs.
#define REQUIRE_LOCAL_SERVERS()                                                                  \
    do {                                                                                         \
        if (!LocalServers::available())                                                          \
            QSKIP(qPrintable(LocalServers::skipMessage()));                                      \
    } while (false)
