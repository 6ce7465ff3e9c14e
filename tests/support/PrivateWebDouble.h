#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A web double of the calling test's own: the sample content of the server set, but its own state
// folder, so that a test can change what the server says (another version file, a missing
// installer) or how it answers (fault switches) without touching the shared server set.
class PrivateWebDouble
{
public:
    // Starts tools/serverset/webdouble.py on a free port of 127.0.0.1.
    PrivateWebDouble();
    // Stops the double by its PID and points the program back where it pointed before use().
    ~PrivateWebDouble();

    bool started() const { return m_started; }
    QString apiBaseUrl() const;

    // Serves `bytes` for `serverPath` (as the server files name it, "/home/qorvel/...") in place
    // of the sample content.
    void putFile(const QString& serverPath, const QByteArray& bytes);
    // Fault switches of the double for that path, e.g. "silent-info" (see webdouble.py).
    void setFaults(const QString& serverPath, const QStringList& faults);
    // Makes table actions fail: each line an action name, optionally followed by a blank and the
    // message of the error reply (see webdouble.py); no lines end the failures.
    void setTableFaults(const QString& table, const QStringList& lines);
    // Changes how table actions answer: each line an action name and the words of the double's
    // reply switch, e.g. "queryTable fill=1048576 gzip" (see webdouble.py); no lines end them.
    void setTableReplies(const QString& table, const QStringList& lines);
    // The rows of one of the double's tables whose column holds value, as stored.
    QList<QStringList> tableRows(const QString& table, const QString& column, const QString& value) const;
    // The requests answered so far, each as the double logged it ("method", "path", "query").
    QList<QJsonObject> requests() const;

    // Points the program's web API and file information at this double.
    void use();
    // Makes the double answer as a server `milliseconds` away would (its latency switch).
    void setLatencyMs(int milliseconds);

private:
    QString servedPath(const QString& serverPath) const;

    QTemporaryDir m_state;
    QProcess m_process;
    int m_port = 0;
    bool m_started = false;
    bool m_used = false;
    QString m_oldApiBase;
    QString m_oldFileInfoBase;
};
