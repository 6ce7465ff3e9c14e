#include "Common/AccountRecord.h"

#include "Common/MySQLManager.h"

namespace {

// A lookup reply holds the row's values and then the status; a row has at least two values.
bool holdsRow(const QStringList& values)
{
    return values.size() >= 2;
}

// An empty key names no account: as a condition it would match every row whose other key is set.
bool namesAnAccount(const QString& key)
{
    return !key.trimmed().isEmpty();
}

bool send(const QString& pattern, const QStringList& values, QStringList* out = nullptr)
{
    return MySQLManager::GetInstance()->sendTableAction(pattern, values, out);
}

} // namespace

QString AccountRecord::dateText(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy.MM.dd"));
}

AccountRecord::Lookup AccountRecord::find(const QString& account, QStringList& values)
{
    if (!namesAnAccount(account))
        return Lookup::Missing;
    QStringList byPhone;
    QStringList byMail;
    const bool phoneAnswered = send(
        QStringLiteral("g=App&m=Diyapp&a=queryTable&tablename=PersonInfo&where=phono='%1'"),
        {account}, &byPhone);
    const bool mailAnswered = send(
        QStringLiteral("g=App&m=Diyapp&a=queryTable&tablename=PersonInfo&where=message='%1'"),
        {account}, &byMail);
    if (phoneAnswered && holdsRow(byPhone)) {
        values = byPhone;
        return Lookup::Found;
    }
    if (mailAnswered && holdsRow(byMail)) {
        values = byMail;
        return Lookup::Found;
    }
    return phoneAnswered && mailAnswered ? Lookup::Missing : Lookup::Failed;
}

AccountRecord::Login AccountRecord::recordLogin(const QString& account, const QDate& today)
{
    if (!namesAnAccount(account))
        return Login::NotRecorded;
    const QString date = dateText(today);
    QStringList values;
    switch (find(account, values)) {
    case Lookup::Failed:
        return Login::NotRecorded;
    case Lookup::Missing: {
        const bool mail = account.contains('@');
        const bool stored = send(
            QStringLiteral("g=App&m=Diyapp&a=insertTable&tablename=PersonInfo&ID=%1&phono=%2"
                           "&message=%3&VX=%4&QQ=%5&Facebook=%6&address=%7&Date2=%8&Key=%9&Date=%10"),
            {account, mail ? QString() : account, mail ? account : QString(), QString(), QString(),
             QString(), QString(), date, QStringLiteral("1"), date});
        return stored ? Login::Registered : Login::NotRecorded;
    }
    case Lookup::Found:
        break;
    }
    const bool byPhone = send(
        QStringLiteral("g=App&m=Diyapp&a=modyTable&tablename=PersonInfo&where=phono=%1&Date2=%2"),
        {account, date});
    const bool byMail = send(
        QStringLiteral("g=App&m=Diyapp&a=modyTable&tablename=PersonInfo&where=message=%1&Date2=%2"),
        {account, date});
    return byPhone && byMail ? Login::Stamped : Login::NotRecorded;
}

bool AccountRecord::save(const QString& key, const QStringList& values)
{
    if (!namesAnAccount(key))
        return false;
    const QString columns = QStringLiteral("&ID=%2&phono=%3&message=%4&VX=%5&QQ=%6&Facebook=%7"
                                           "&address=%8&Date2=%9&Key=%10&Date=%11");
    QStringList arguments{key};
    for (int i = 0; i < 10; ++i)
        arguments.append(values.value(i));
    const bool byPhone = send(
        QStringLiteral("g=App&m=Diyapp&a=modyTable&tablename=PersonInfo&where=phono=%1") + columns,
        arguments);
    const bool byMail = send(
        QStringLiteral("g=App&m=Diyapp&a=modyTable&tablename=PersonInfo&where=message=%1") + columns,
        arguments);
    return byPhone && byMail;
}
