#include "Common/MySQLManager.h"

#include "Common/AppConfig.h"
#include "Common/DataManager.h"

#include <QDebug>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkConfigurationManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSqlDatabase>
#include <QUrl>

MySQLManager* MySQLManager::m_mySQLManager = nullptr;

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
    QNetworkConfigurationManager manager;
    return manager.isOnline();
}

bool MySQLManager::sendPostRequest(QStringList& out, QString query)
{
    const QString url = apiBaseUrl + query;
    qDebug() << "url: " << url;
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(url, QUrl::TolerantMode)));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    QByteArray body = reply->readAll();
    reply->deleteLater();
    const int nul = body.indexOf('\0');
    if (nul >= 0)
        body.truncate(nul);
    const QString text = QString::fromUtf8(body);
    qDebug() << "databuff: " << text;

    QString work = text;
    const int marker = work.indexOf(QStringLiteral(",\"msg"));
    if (marker >= 0)
        work.truncate(marker);
    for (const QString& c : {"{", "}", "[", "]", "\""})
        work.remove(c);
    if (!text.contains(QStringLiteral("success")))
        return false;
    work.remove(QStringLiteral("list:"));
    const QStringList pieces = work.split(',', Qt::SkipEmptyParts);
    for (int i = 0; i < pieces.size();) {
        QString value;
        if (pieces[i].count(':') == 1)
            value = pieces[i].section(':', 1);
        int j = i + 1;
        while (j < pieces.size() && !pieces[j].contains(':'))
            value += ',' + pieces[j++];
        out.append(value);
        i = j;
    }
    return true;
}

void MySQLManager::getSelectPersion(QStringList& out, QString account)
{
    QStringList byPhone;
    QStringList byMail;
    sendPostRequest(byPhone, QStringLiteral("g=App&m=Diyapp&a=queryTable&tablename=PersonInfo&where=phono='%1'").arg(account));
    sendPostRequest(byMail, QStringLiteral("g=App&m=Diyapp&a=queryTable&tablename=PersonInfo&where=message='%1'").arg(account));
    if (byPhone.size() >= 2)
        out = byPhone;
    else if (byMail.size() >= 2)
        out = byMail;
}

bool MySQLManager::execSql(QString sql)
{
    QSqlQuery unused;
    return execSql(sql, unused);
}

bool MySQLManager::execSql(QString sql, QSqlQuery& query)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(sqlSettings.driverType);
    db.setHostName(sqlSettings.hostName);
    db.setPort(sqlSettings.port);
    db.setUserName(sqlSettings.userName);
    db.setPassword(sqlSettings.password);
    db.setDatabaseName(sqlSettings.databaseName);
    for (int attempt = 0; !db.isOpen() && attempt < 3; ++attempt)
        db.open();
    if (!db.isOpen())
        return false;
    QSqlQuery executed(db);
    const bool ok = executed.exec(sql);
    qDebug() << (ok ? "query.exec true: " : "query.exec false: ") << sql;
    if (ok)
        query = executed;
    return ok;
}
