/*
 * Runs a private copy of the Python web double for one test and tells the program's singletons to
 * use it. The constructor picks a free local port, starts the script on the project's sample
 * content with a temporary state folder, and polls until the port accepts connections. The file,
 * fault and reply methods only write files into that state folder for the script to read. requests
 * reads back the script's log. use saves the program's former base URLs on its first call, and the
 * destructor restores them before stopping the process.
 */
#include "support/PrivateWebDouble.h"

#include "Common/KVDAFtpTools.h"
#include "Common/MySQLManager.h"
#include "Common/ServerSet.h"
#include "support/LocalServers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace {
// Server paths beginning with this prefix are mapped below the state folder's files directory
// without it.
const QString kServerPrefix = QStringLiteral("/home/qorvel/");
}

PrivateWebDouble::PrivateWebDouble()
{
    {
        // The probe listens on port 0 so the system picks a free port; it closes at the end of the
        // braces, freeing the port for the script.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        m_port = probe.serverPort();
    }
    // The script's error output shows in the test log, and its standard output is discarded.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(TAVLEX_SOURCE_DIR "/tools/serverset/webdouble.py"),
                     QStringLiteral("--port"), QString::number(m_port), QStringLiteral("--content"),
                     QStringLiteral(TAVLEX_SOURCE_DIR "/tools/serverset/content"),
                     QStringLiteral("--state"), m_state.path()});
    // A process that does not start within 10 s leaves m_started false, which started() reports.
    if (!m_process.waitForStarted(10000))
        return;
    // At most 100 tries, each waiting up to 200 ms for a connection and then 100 ms more, so the
    // wait ends after about 30 s; m_started becomes true only once a connection succeeds.
    for (int attempt = 0; attempt < 100 && !m_started; ++attempt) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(m_port));
        m_started = socket.waitForConnected(200);
        if (!m_started)
            QThread::msleep(100);
    }
}

PrivateWebDouble::~PrivateWebDouble()
{
    // The old URLs are saved only by use(), so they are restored only if use() ran.
    if (m_used) {
        MySQLManager::GetInstance()->apiBaseUrl = m_oldApiBase;
        KVDAFtpTools::GetInstance()->fileInfoBaseUrl = m_oldFileInfoBase;
    }
    // Asks the process to end first, and kills it if it has not ended within 5 s.
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished(5000);
}

QString PrivateWebDouble::apiBaseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/index.php?").arg(m_port);
}

// For example, "/home/qorvel/a/b.bin" becomes "<state>/files/a/b.bin"; a path without the prefix
// is appended unchanged.
QString PrivateWebDouble::servedPath(const QString& serverPath) const
{
    QString relative = serverPath;
    if (relative.startsWith(kServerPrefix))
        relative = relative.mid(kServerPrefix.size());
    return m_state.path() + QStringLiteral("/files/") + relative;
}

void PrivateWebDouble::putFile(const QString& serverPath, const QByteArray& bytes)
{
    const QString path = servedPath(serverPath);
    // Parent folders are created first, so any depth of server path can be served.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

void PrivateWebDouble::setFaults(const QString& serverPath, const QStringList& faults)
{
    const QString served = servedPath(serverPath);
    // The fault marker works only beside a served file, so the sample file is copied into the
    // state folder first. The prefix is removed from the path to find the sample below the source
    // tree's content folder.
    if (!QFileInfo::exists(served)) {
        // The switch sits beside the served file: serve the sample file from the state folder.
        QString relative = serverPath;
        relative.remove(kServerPrefix);
        QFile sample(QStringLiteral(TAVLEX_SOURCE_DIR "/tools/serverset/content/files/") + relative);
        sample.open(QIODevice::ReadOnly);
        putFile(serverPath, sample.readAll());
    }
    // One switch per line in "<served>.fault"; an empty list leaves an empty marker.
    QFile marker(served + QStringLiteral(".fault"));
    marker.open(QIODevice::WriteOnly | QIODevice::Truncate);
    marker.write(faults.join('\n').toUtf8());
}

void PrivateWebDouble::setTableFaults(const QString& table, const QStringList& lines)
{
    // Table markers live in "<state>/tables/<table>.fault", one action per line.
    QFile marker(m_state.path() + QStringLiteral("/tables/") + table + QStringLiteral(".fault"));
    marker.open(QIODevice::WriteOnly | QIODevice::Truncate);
    marker.write(lines.join('\n').toUtf8());
}

void PrivateWebDouble::setTableReplies(const QString& table, const QStringList& lines)
{
    // Same layout as the fault marker, in "<state>/tables/<table>.reply".
    QFile marker(m_state.path() + QStringLiteral("/tables/") + table + QStringLiteral(".reply"));
    marker.open(QIODevice::WriteOnly | QIODevice::Truncate);
    marker.write(lines.join('\n').toUtf8());
}

QList<QStringList> PrivateWebDouble::tableRows(const QString& table, const QString& column,
                                               const QString& value) const
{
    return LocalServers::tableRowsIn(m_state.path(), table, column, value);
}

// The log holds one JSON object per line. Blank lines are skipped, a line that is not valid JSON
// gives an empty object, and a missing log gives an empty list.
QList<QJsonObject> PrivateWebDouble::requests() const
{
    QList<QJsonObject> entries;
    QFile log(m_state.path() + QStringLiteral("/requests.log"));
    if (!log.open(QIODevice::ReadOnly))
        return entries;
    for (const QByteArray& line : log.readAll().split('\n')) {
        if (!line.trimmed().isEmpty())
            entries.append(QJsonDocument::fromJson(line).object());
    }
    return entries;
}

// Sends a raw HTTP request to the script's /control path. It gives up silently if no connection is
// made within 5 s.
void PrivateWebDouble::setLatencyMs(int milliseconds)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(m_port));
    if (!socket.waitForConnected(5000))
        return;
    socket.write(QStringLiteral("GET /control?latency_ms=%1 HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                "Connection: close\r\n\r\n").arg(milliseconds).toLatin1());
    socket.waitForBytesWritten(5000);
    // Connection: close makes the script close the socket after replying; reading until then, or
    // until 5 s pass without data, lets the switch take effect before the call returns.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000))
        socket.readAll();
}

void PrivateWebDouble::use()
{
    MySQLManager* server = MySQLManager::GetInstance();
    KVDAFtpTools* tool = KVDAFtpTools::GetInstance();
    // Only the first call saves, so calling use() again does not overwrite the program's real URLs
    // with this double's.
    if (!m_used) {
        m_oldApiBase = server->apiBaseUrl;
        m_oldFileInfoBase = tool->fileInfoBaseUrl;
        m_used = true;
    }
    ServerSet set;
    set.apiBaseUrl = apiBaseUrl();
    server->apiBaseUrl = set.apiBaseUrl;
    // The file information URL is not built here: ServerSet derives it from a set whose API base
    // is this double.
    tool->fileInfoBaseUrl = set.fileInfoBaseUrl();
}
