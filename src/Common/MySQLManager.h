#pragma once

#include "Common/ServerSet.h"

#include <QObject>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

// Process-wide gateway to the server data of the server set chosen at start-up: the web table
// API, SQL statements on the set's MySQL server, and the operating system's online state.
class MySQLManager : public QObject
{
public:
    static MySQLManager* GetInstance();

    bool connectStatus();
    // One blocking GET of apiBaseUrl + query; appends the reply's values to out.
    bool sendPostRequest(QStringList& out, QString query);
    // Looks an account up in PersonInfo by phone number, then by e-mail address.
    void getSelectPersion(QStringList& out, QString account);
    bool execSql(QString sql);
    bool execSql(QString sql, QSqlQuery& query);

    SqlSettings sqlSettings;
    QString apiBaseUrl;

private:
    MySQLManager();
    static MySQLManager* m_mySQLManager;
};
