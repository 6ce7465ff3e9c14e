#pragma once

#include <QString>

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
};

// Skips the calling test function when no server set runs.
#define REQUIRE_LOCAL_SERVERS()                                                                  \
    do {                                                                                         \
        if (!LocalServers::available())                                                          \
            QSKIP(qPrintable(LocalServers::skipMessage()));                                      \
    } while (false)
