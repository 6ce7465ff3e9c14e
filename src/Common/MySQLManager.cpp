/*
 * Carries the program's database work in two ways. Table actions become requests to the web API,
 * with formatQuery filling pattern placeholders with percent-encoded values and TableReply reading
 * the answers. SQL statements run over one named Qt SQL connection that openDatabase sets up and
 * opens again for each statement. The server set, chosen from DataManager's isOverseas when the
 * single instance is made, supplies the API address and the connection settings. Each request
 * method returns false on failure and leaves the caller's output unchanged.
 */
#include "Common/MySQLManager.h"

#include "Common/AccountRecord.h"
#include "Common/AppConfig.h"
#include "Common/DataManager.h"
#include "Common/NetworkState.h"
#include "Common/TableReply.h"
#include "Common/WebReply.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QNetworkRequest>
#include <QUrl>

MySQLManager* MySQLManager::m_mySQLManager = nullptr;

namespace {
const QString kConnectionName = QStringLiteral("tavlex-server");
}

MySQLManager* MySQLManager::GetInstance()
{
    if (!m_mySQLManager)
        m_mySQLManager = new MySQLManager;
    return m_mySQLManager;
}

MySQLManager::MySQLManager()
{
    const ServerSet& set = AppConfig::instance().serverSet(DataManager::GetInstance()->isOverseas);
    sqlSettings = set.sql;
    apiBaseUrl = set.apiBaseUrl;
}

bool MySQLManager::connectStatus()
{
    return NetworkState::isOnline();
}

QString MySQLManager::encodeValue(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// Backslash-escapes backslashes and both kinds of quote, then percent-encodes; for example,
// O'Brien becomes O\'Brien and then O%5C%27Brien.
QString MySQLManager::encodeQuotedValue(const QString& value)
{
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        if (c == '\\' || c == '\'' || c == '"')
            escaped += '\\';
        escaped += c;
    }
    return encodeValue(escaped);
}

namespace {
// Whether position lies in the value of the "where" parameter of a query pattern.
bool inCondition(const QString& pattern, int position)
{
    // lastIndexOf searches back from position, so start falls just after the nearest "&". For
    // "a=1&where=id=%1" the text up to the placeholder is "where=id=", which is inside the
    // condition.
    const int start = pattern.lastIndexOf('&', position) + 1;
    return pattern.midRef(start, position - start).startsWith(QLatin1String("where="));
}
} // namespace

QString MySQLManager::formatQuery(const QString& pattern, const QStringList& values)
{
    QString result;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // A "%" that is not followed by a digit, or that ends the pattern, is copied as it stands.
        if (c != '%' || i + 1 >= pattern.size() || !pattern.at(i + 1).isDigit()) {
            result += c;
            continue;
        }
        // Like QString::arg: "%10" is placeholder 10 when there are ten values, else %1 and "0".
        int number = pattern.at(i + 1).digitValue();
        int length = 2;
        if (i + 2 < pattern.size() && pattern.at(i + 2).isDigit()) {
            const int twoDigits = number * 10 + pattern.at(i + 2).digitValue();
            if (twoDigits <= values.size()) {
                number = twoDigits;
                length = 3;
            }
        }
        // A placeholder with no value, such as %0 or %5 with four values, leaves its "%" here; its
        // digits are copied on the following passes.
        if (number < 1 || number > values.size()) {
            result += c;
            continue;
        }
        // A placeholder already written between quotes, as in '%1', gets only the escaped value.
        // Inside a where clause without quotes, the value is wrapped in encoded quotes, so that it
        // is always compared as a string.
        const bool quoted = i > 0 && pattern.at(i - 1) == '\''
            && i + length < pattern.size() && pattern.at(i + length) == '\'';
        const QString& value = values.at(number - 1);
        if (quoted)
            result += encodeQuotedValue(value);
        else if (inCondition(pattern, i))
            result += QStringLiteral("%27") + encodeQuotedValue(value) + QStringLiteral("%27");
        else
            result += encodeValue(value);
        // Moves past the one or two digits; the loop's own increment moves past the "%".
        i += length - 1;
    }
    return result;
}

bool MySQLManager::parseTableReply(const QString& reply, QStringList& out)
{
    TableReply read;
    if (!read.read(reply) || !read.succeeded())
        return false;
    // Appends to out rather than replacing it.
    out += read.values();
    return true;
}

bool MySQLManager::fetchTableReply(const QString& query, TableReply& reply)
{
    const QString url = apiBaseUrl + query;
    qDebug() << "url: " << url;
    QString text;
    // False when no reply arrived, when the reply is not a table reply, or when the reply reports
    // failure.
    if (!WebReply::fetch(QNetworkRequest(QUrl(url, QUrl::TolerantMode)), text))
        return false;
    qDebug() << "databuff: " << text;
    if (!reply.read(text)) {
        qDebug() << "not a table reply";
        return false;
    }
    return reply.succeeded();
}

bool MySQLManager::sendPostRequest(QStringList& out, QString query)
{
    TableReply reply;
    if (!fetchTableReply(query, reply))
        return false;
    out += reply.values();
    return true;
}

bool MySQLManager::sendTableAction(const QString& pattern, const QStringList& values,
                                   QStringList* out)
{
    QStringList unused;
    // With no out, the values go into a list that is thrown away, so only success is reported.
    return sendPostRequest(out ? *out : unused, formatQuery(pattern, values));
}

bool MySQLManager::queryTableRows(const QString& pattern, const QStringList& values,
                                  QList<TableRow>& rows)
{
    TableReply reply;
    if (!fetchTableReply(formatQuery(pattern, values), reply))
        return false;
    // rows is replaced only on success.
    rows = reply.rows();
    return true;
}

void MySQLManager::getSelectPersion(QStringList& out, QString account)
{
    AccountRecord::find(account, out);
}

bool MySQLManager::openDatabase(QSqlDatabase& db)
{
    // One named connection serves every statement, opened afresh for each: registering it anew
    // at every call would replace (and warn about) the one left by the call before.
    if (QSqlDatabase::contains(kConnectionName)) {
        db = QSqlDatabase::database(kConnectionName, false);
        // A connection left with another driver cannot be set up again. The handle is dropped
        // before removeDatabase so that no copy of it is still in use.
        if (db.driverName() != sqlSettings.driverType) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(kConnectionName);
        }
    }
    if (!QSqlDatabase::contains(kConnectionName))
        db = QSqlDatabase::addDatabase(sqlSettings.driverType, kConnectionName);
    // Closed first, so that the settings below apply to the next open.
    db.close();
    db.setHostName(sqlSettings.hostName);
    db.setPort(sqlSettings.port);
    db.setUserName(sqlSettings.userName);
    db.setPassword(sqlSettings.password);
    db.setDatabaseName(sqlSettings.databaseName);
    db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%2;"
                                        "MYSQL_OPT_WRITE_TIMEOUT=%3")
                             .arg(sqlSettings.connectTimeoutSeconds)
                             .arg(sqlSettings.readTimeoutSeconds)
                             .arg(sqlSettings.writeTimeoutSeconds));
    // Up to three tries, each bounded by the connect time-out set above.
    for (int attempt = 0; !db.isOpen() && attempt < 3; ++attempt)
        db.open();
    if (!db.isOpen()) {
        qDebug() << "database not opened:" << db.lastError().text();
        return false;
    }
    // The driver sets 3-byte utf8 on the connection; four-byte characters need utf8mb4.
    QSqlQuery(db).exec(QStringLiteral("SET NAMES utf8mb4"));
    return true;
}

bool MySQLManager::timedOut(const QSqlError& error, qint64 elapsedMs) const
{
    // The client reports a read or write time-out as a connection lost during the query.
    const qint64 shortest = 1000LL * qMin(sqlSettings.readTimeoutSeconds, sqlSettings.writeTimeoutSeconds);
    // Error 2013 counts as a time-out only when the wait reached the shorter of the two time-outs,
    // with 50 ms of slack; read 30 and write 20 means 19950 ms or more.
    return error.nativeErrorCode() == QLatin1String("2013") && elapsedMs >= shortest - 50;
}

bool MySQLManager::runStatement(const QString& sql, const QVariantList* values, QSqlQuery& query)
{
    QSqlDatabase db;
    if (!openDatabase(db))
        return false;
    QSqlQuery executed(db);
    QElapsedTimer clock;
    clock.start();
    bool ok;
    if (values) {
        ok = executed.prepare(sql);
        // Values are bound by position, in list order. A failed prepare skips both binding and
        // exec.
        for (int i = 0; ok && i < values->size(); ++i)
            executed.bindValue(i, values->at(i));
        ok = ok && executed.exec();
    } else {
        ok = executed.exec(sql);
    }
    // The statement is logged with its placeholders; bound values stay out of the log, and so
    // does the server's error text, which may quote them (only its number is written).
    if (ok) {
        qDebug() << "query.exec true: " << sql;
    } else if (timedOut(executed.lastError(), clock.elapsed())) {
        qDebug() << "query.exec false: " << sql << "timed out after" << clock.elapsed() << "ms";
    } else {
        qDebug() << "query.exec false: " << sql << "error" << executed.lastError().nativeErrorCode();
    }
    // The caller's query is replaced only on success, so on failure it keeps what it held.
    if (ok)
        query = executed;
    return ok;
}

bool MySQLManager::execSql(QString sql)
{
    QSqlQuery unused;
    return runStatement(sql, nullptr, unused);
}

bool MySQLManager::execSql(QString sql, QSqlQuery& query)
{
    return runStatement(sql, nullptr, query);
}

bool MySQLManager::execSql(const QString& sql, const QVariantList& values)
{
    QSqlQuery unused;
    return runStatement(sql, &values, unused);
}

bool MySQLManager::execSql(const QString& sql, const QVariantList& values, QSqlQuery& query)
{
    return runStatement(sql, &values, query);
}
