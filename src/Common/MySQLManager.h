#pragma once

#include "Common/ServerSet.h"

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
    // One blocking GET of apiBaseUrl + query; appends the reply's values to out and returns
    // whether the reply says "success". A failed or timed-out request returns false.
    bool sendPostRequest(QStringList& out, QString query);
    // sendPostRequest of formatQuery(pattern, values); the reply's values go to out when given.
    bool sendTableAction(const QString& pattern, const QStringList& values, QStringList* out = nullptr);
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
    // Turns a table-API reply into values (appended to out); returns whether it says "success".
    static bool parseTableReply(const QString& reply, QStringList& out);

    SqlSettings sqlSettings;
    QString apiBaseUrl;

private:
    MySQLManager();
    // Registers the default connection afresh and opens it, trying up to three times.
    bool openDatabase(QSqlDatabase& db);
    bool runStatement(const QString& sql, const QVariantList* values, QSqlQuery& query);
    // Whether a failed statement ran into the driver's read or write time-out.
    bool timedOut(const QSqlError& error, qint64 elapsedMs) const;

    static MySQLManager* m_mySQLManager;
};
