/*
 * Reads the server set's INI file, named by SERVERSET_DIR, and works directly on the doubles'
 * state folders on disk. It writes served files and fault markers under the web double's files
 * folder and reads its JSON tables. It reads the cloud doubles' request logs line by line and
 * writes failure switches per recipient. Each lookup opens the INI afresh, and the table and log
 * readers return nothing when their file cannot be opened.
 */
#include "support/LocalServers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>

namespace {
QString factsFile()
{
    // With the variable unset the path is empty, and available() then reports false.
    const QString dir = qEnvironmentVariable("SERVERSET_DIR");
    return dir.isEmpty() ? QString() : dir + QStringLiteral("/serverset.ini");
}

QString cloudState(LocalServers::Cloud service)
{
    return LocalServers::value(service == LocalServers::Cloud::Sms ? QStringLiteral("Sms/State")
                                                                   : QStringLiteral("CloudMail/State"));
}
}

bool LocalServers::available()
{
    const QString file = factsFile();
    return !file.isEmpty() && QFileInfo::exists(file);
}

QString LocalServers::skipMessage()
{
    return QStringLiteral("no local server set: run the tests through tools/serverset/serverset.py "
                          "(SERVERSET_DIR unset)");
}

QString LocalServers::value(const QString& key)
{
    // A fresh QSettings on each call reads the file as it stands; a missing file or key gives an
    // empty string.
    QSettings facts(factsFile(), QSettings::IniFormat);
    return facts.value(key).toString();
}

QString LocalServers::webUrl(const QString& path)
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(webPort()).arg(path);
}

QString LocalServers::serve(const QString& relativePath, const QByteArray& bytes)
{
    // The local copy goes under <Web/State>/files/<relativePath>, while callers get the server's
    // path for the same file. A failed open writes nothing but still returns the path.
    const QString local = value("Web/State") + "/files/" + relativePath;
    QDir().mkpath(QFileInfo(local).absolutePath());
    QFile file(local);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return "/home/qorvel/" + relativePath;
}

void LocalServers::setFaults(const QString& relativePath, const QStringList& faults)
{
    // The marker sits beside the served file as <path>.fault, with one switch per line; an empty
    // list deletes it.
    const QString marker = value("Web/State") + "/files/" + relativePath + ".fault";
    if (faults.isEmpty()) {
        QFile::remove(marker);
        return;
    }
    QDir().mkpath(QFileInfo(marker).absolutePath());
    QFile file(marker);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(faults.join('\n').toUtf8());
}

QList<QStringList> LocalServers::tableRows(const QString& table, const QString& column,
                                           const QString& value)
{
    return tableRowsIn(webState(), table, column, value);
}

QList<QStringList> LocalServers::tableRowsIn(const QString& state, const QString& table,
                                             const QString& column, const QString& value)
{
    QFile file(state + QStringLiteral("/tables/") + table + QStringLiteral(".json"));
    QList<QStringList> rows;
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
    // The column's position comes from the stored "columns" array; an unknown column gives -1, and
    // then no rows match.
    const int index = stored.value("columns").toArray().toVariantList().indexOf(column);
    for (const QJsonValue& row : stored.value("rows").toArray()) {
        QStringList values;
        for (const QJsonValue& field : row.toArray())
            values.append(field.toString());
        // value() returns an empty string past the row's end, so a short row matches only an empty
        // value.
        if (index >= 0 && values.value(index) == value)
            rows.append(values);
    }
    return rows;
}

QList<QJsonObject> LocalServers::cloudRequests(Cloud service, const QString& recipient)
{
    QFile file(cloudState(service) + QStringLiteral("/requests.log"));
    QList<QJsonObject> found;
    if (!file.open(QIODevice::ReadOnly))
        return found;
    // Each line holds one JSON object. A blank or unparsable line yields an empty object, which
    // has no recipients and is skipped.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QJsonObject request = QJsonDocument::fromJson(line).object();
        if (request.value("recipients").toArray().contains(recipient))
            found.append(request);
    }
    return found;
}

void LocalServers::setCloudFailure(Cloud service, const QString& recipient, const QString& mode)
{
    const QString switchFile = cloudState(service) + QStringLiteral("/fail/") + recipient;
    if (mode.isEmpty()) {
        QFile::remove(switchFile);
        return;
    }
    QFile file(switchFile);
    if (file.open(QIODevice::WriteOnly))
        file.write(mode.toUtf8());
}

namespace {

// The code in the newest accepted request to recipient.
template <class CodeOf>
QString lastAcceptedCode(LocalServers::Cloud service, const QString& recipient, CodeOf codeOf)
{
    const QList<QJsonObject> requests = LocalServers::cloudRequests(service, recipient);
    // Walks back from the newest request, so later requests that were not accepted are passed
    // over.
    for (auto it = requests.crbegin(); it != requests.crend(); ++it) {
        if (it->value("accepted").toBool())
            return codeOf(*it);
    }
    return QString();
}

} // namespace

QString LocalServers::lastSmsCode(const QString& mobile)
{
    return lastAcceptedCode(Cloud::Sms, mobile, [](const QJsonObject& request) {
        // The SMS code is the first template parameter.
        return request.value("params").toArray().at(0).toString();
    });
}

QString LocalServers::lastMailCode(const QString& address)
{
    return lastAcceptedCode(Cloud::Mail, address, [](const QJsonObject& request) {
        // The mail code is the template_data field "1".
        return request.value("template_data").toObject().value("1").toString();
    });
}
