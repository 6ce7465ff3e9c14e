#include "Common/AccountRecord.h"

#include "Common/MySQLManager.h"

namespace {

const QStringList kColumns{
    QStringLiteral("ID"), QStringLiteral("phono"),   QStringLiteral("message"), QStringLiteral("VX"),
    QStringLiteral("QQ"), QStringLiteral("Facebook"), QStringLiteral("address"), QStringLiteral("Date2"),
    QStringLiteral("Key"), QStringLiteral("Date")};
const QString kPhone = QStringLiteral("phono");
const QString kMail = QStringLiteral("message");

// An empty key names no account: as a condition it would match every row whose other key is set.
bool namesAnAccount(const QString& key)
{
    return !key.trimmed().isEmpty();
}

bool send(const QString& pattern, const QStringList& values, QStringList* out = nullptr)
{
    return MySQLManager::GetInstance()->sendTableAction(pattern, values, out);
}

// The text with A-Z lowered and every other character as it is. Qt's case-insensitive
// comparison folds all of Unicode: KELVIN SIGN would equal "k", LONG S "s", MICRO SIGN Greek mu.
QString lowerAsciiLetters(QString text)
{
    for (QChar& c : text) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return text;
}

// Whether a row's own key column holds the account: a phone number exactly, an e-mail address
// exactly or in other ASCII letter case. The server compares texts by its collation, which also
// ignores accents and folds Unicode case: a row it finds for a look-alike address belongs to
// someone else.
bool holdsAccount(const TableRow& row, const QString& column, const QString& account)
{
    if (column == kMail)
        return lowerAsciiLetters(row.value(column)) == lowerAsciiLetters(account);
    return row.value(column) == account;
}

// The rows that the condition column = account selects on the server.
struct Selection
{
    bool answered = false;
    QList<QStringList> own;  // the account's rows, values in column order
    bool foreign = false;    // it also selects another account's row

    // A write under this condition changes the account's row and no other.
    bool writable() const { return answered && !own.isEmpty() && !foreign; }
};

Selection select(const QString& column, const QString& account)
{
    Selection selection;
    QList<TableRow> rows;
    if (!MySQLManager::GetInstance()->queryTableRows(
            QStringLiteral("g=App&m=Diyapp&a=queryTable&tablename=PersonInfo&where=") + column
                + QStringLiteral("='%1'"),
            {account}, rows))
        return selection;
    for (const TableRow& row : rows) {
        QStringList values;
        for (const QString& name : kColumns) {
            // A row without the columns of PersonInfo cannot be told apart: the lookup failed.
            if (!row.has(name))
                return Selection();
            values.append(row.value(name));
        }
        if (holdsAccount(row, column, account))
            selection.own.append(values);
        else
            selection.foreign = true;
    }
    selection.answered = true;
    return selection;
}

// Sends the modyTable request with `assignments` (the "&column=%n" pairs after the key, %1 being
// the key) under each key column whose condition selects the account's row and no other one.
// True when at least one was sent and the server confirmed every one sent.
bool writeOwnRow(const QString& key, const Selection& byPhone, const Selection& byMail,
                 const QString& assignments, const QStringList& values)
{
    bool sent = false;
    for (const QString& column : {kPhone, kMail}) {
        const Selection& selection = column == kPhone ? byPhone : byMail;
        if (!selection.writable())
            continue;
        if (!send(QStringLiteral("g=App&m=Diyapp&a=modyTable&tablename=PersonInfo&where=") + column
                      + QStringLiteral("=%1") + assignments,
                  QStringList{key} + values))
            return false;
        sent = true;
    }
    return sent;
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
    const Selection byPhone = select(kPhone, account);
    const Selection byMail = select(kMail, account);
    for (const Selection* selection : {&byPhone, &byMail}) {
        if (!selection->own.isEmpty()) {
            values = selection->own.first();
            return Lookup::Found;
        }
    }
    return byPhone.answered && byMail.answered ? Lookup::Missing : Lookup::Failed;
}

AccountRecord::Login AccountRecord::recordLogin(const QString& account, const QDate& today)
{
    if (!namesAnAccount(account))
        return Login::NotRecorded;
    const QString date = dateText(today);
    const Selection byPhone = select(kPhone, account);
    const Selection byMail = select(kMail, account);
    if (!byPhone.own.isEmpty() || !byMail.own.isEmpty())
        return writeOwnRow(account, byPhone, byMail, QStringLiteral("&Date2=%2"), {date})
            ? Login::Stamped
            : Login::NotRecorded;
    // A failed lookup registers nothing, so no second row appears. Nor does a lookup that found a
    // look-alike's row: the server could not tell a new row from it, so every later write would
    // select both.
    if (!byPhone.answered || !byMail.answered || byPhone.foreign || byMail.foreign)
        return Login::NotRecorded;
    const bool mail = account.contains('@');
    const bool stored = send(
        QStringLiteral("g=App&m=Diyapp&a=insertTable&tablename=PersonInfo&ID=%1&phono=%2"
                       "&message=%3&VX=%4&QQ=%5&Facebook=%6&address=%7&Date2=%8&Key=%9&Date=%10"),
        {account, mail ? QString() : account, mail ? account : QString(), QString(), QString(),
         QString(), QString(), date, QStringLiteral("1"), date});
    return stored ? Login::Registered : Login::NotRecorded;
}

bool AccountRecord::save(const QString& key, const QStringList& values)
{
    if (!namesAnAccount(key))
        return false;
    QStringList row;
    for (int i = 0; i < kColumns.size(); ++i)
        row.append(values.value(i));
    const Selection byPhone = select(kPhone, key);
    const Selection byMail = select(kMail, key);
    return writeOwnRow(key, byPhone, byMail,
                       QStringLiteral("&ID=%2&phono=%3&message=%4&VX=%5&QQ=%6&Facebook=%7"
                                      "&address=%8&Date2=%9&Key=%10&Date=%11"),
                       row);
}
