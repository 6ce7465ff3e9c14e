#pragma once

#include "Common/ServerSet.h"
#include "Common/TableReply.h"

#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Process-wide gateway to the server data of the server set chosen at start-up: the web table
// API, SQL statements on the set's MySQL server, and the operating system's online state.
// Every call blocks its caller (the GUI thread); web requests wait at most NetworkWait::timeoutMs(),
// SQL at most the driver time-outs of SqlSettings (per open attempt, per statement).
class MySQLManager : public QObject
{
public:
    static MySQLManager* GetInstance();

    bool connectStatus();
    // One blocking GET of apiBaseUrl + query. True only when the reply's status is "success";
    // its values (TableReply::values) are then appended to out. A failed or timed-out request, or
    // a reply that is not a table reply, returns false and leaves out as it was.
    bool sendPostRequest(QStringList& out, QString query);
    // sendPostRequest of formatQuery(pattern, values); the reply's values go to out when given.
    bool sendTableAction(const QString& pattern, const QStringList& values, QStringList* out = nullptr);
    // A queryTable request of formatQuery(pattern, values) whose rows are read by column name.
    // True when the server answered "success"; rows then holds its rows.
    bool queryTableRows(const QString& pattern, const QStringList& values, QList<TableRow>& rows);
    // Looks an account up in PersonInfo by phone number, then by e-mail address; out is left as
    // passed when no row is found. AccountRecord::find also tells a failed lookup from a miss.
    void getSelectPersion(QStringList& out, QString account);

    // Statements without outside text.
    bool execSql(QString sql);
    bool execSql(QString sql, QSqlQuery& query);
    // Statements that carry outside text: "?" placeholders bound to values, in order.
    bool execSql(const QString& sql, const QVariantList& values);
    bool execSql(const QString& sql, const QVariantList& values, QSqlQuery& query);

    // Fills the placeholders %1 .. %99 of a table-API query in one pass. Every value is
    // percent-encoded. In the condition (the "where" parameter) every value is one literal:
    // quotes and backslashes escaped, and put between single quotes when the pattern has none
    // (where=phono=%1 goes out as phono='...'). No value can add a parameter or change the
    // condition it stands in.
    static QString formatQuery(const QString& pattern, const QStringList& values);
    // Percent-encodes one value for a query (everything but letters, digits and "-._~").
    static QString encodeValue(const QString& value);
    // Escapes a value for use between single quotes in a condition, then percent-encodes it.
    static QString encodeQuotedValue(const QString& value);
    // Reads a table-API reply: true when its status is "success", and its values are then
    // appended to out; otherwise out is left as it was.
    static bool parseTableReply(const QString& reply, QStringList& out);

    SqlSettings sqlSettings;
    QString apiBaseUrl;

private:
    MySQLManager();
    // One blocking GET of apiBaseUrl + query, read as a table reply into reply. True only when
    // the reply's status is "success"; false too when the request failed or the reply is no
    // table reply.
    bool fetchTableReply(const QString& query, TableReply& reply);
    // Opens the set's database on the program's one SQL connection, trying up to three times.
    bool openDatabase(QSqlDatabase& db);
    bool runStatement(const QString& sql, const QVariantList* values, QSqlQuery& query);
    // Whether a failed statement ran into the driver's read or write time-out.
    bool timedOut(const QSqlError& error, qint64 elapsedMs) const;

    static MySQLManager* m_mySQLManager;
};
