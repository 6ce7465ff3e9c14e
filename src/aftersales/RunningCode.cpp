/*
 * Keeps the shared running code in a web table. draw() reads the counter row, computes the next
 * value with following() and writes it back through the table API, creating the row with the first
 * code when none exists. Any failed request gives an empty code.
 */
#include "aftersales/RunningCode.h"

#include "Common/MySQLManager.h"

#include <QRegularExpression>
#include <QUuid>

#include <limits>

namespace {
// The Date value that marks the single counter row.
const QString kCounterDate = QStringLiteral("1");
const QString kFirstCode = QStringLiteral("000001");

bool request(const QString& pattern, const QStringList& values)
{
    return MySQLManager::GetInstance()->sendTableAction(pattern, values);
}
} // namespace

QString RunningCode::following(const QString& current)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,10}$"));
    if (!digits.match(current).hasMatch())
        return QString();
    const qint64 value = current.toLongLong();
    // The 32-bit check: "2147483646" still gives "2147483647", while "2147483647" or higher gives
    // an empty string.
    if (value >= std::numeric_limits<qint32>::max())
        return QString();
    // Padded with zeros to width six; wider values keep all their digits.
    return QStringLiteral("%1").arg(value + 1, 6, 10, QLatin1Char('0'));
}

QString RunningCode::draw()
{
    QList<TableRow> rows;
    if (!MySQLManager::GetInstance()->queryTableRows(
            QStringLiteral("g=App&m=Diyapp&a=queryTable&tablename=CodeProduct&where=Date=%1"),
            {kCounterDate}, rows))
        return QString();

    QString code;
    if (!rows.isEmpty()) {
        // The counter by its column's name: where it stands among the reply's values is the
        // server's to change. A counter that is missing or not a number is not reset.
        code = following(rows.first().value(QStringLiteral("Code")));
        if (code.isEmpty())
            return QString();
    } else {
        // With no counter yet, the first code is inserted under a fresh upper-case UUID id.
        code = kFirstCode;
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        if (!request(QStringLiteral("g=App&m=Diyapp&a=insertTable&tablename=CodeProduct&ID=%1&Code=%2&Date=%3"),
                     {id, code, kCounterDate}))
            return QString();
    }
    // The write-back runs on both paths; after a fresh insert it stores the same first code again.
    if (!request(QStringLiteral("g=App&m=Diyapp&a=modyTable&tablename=CodeProduct&where=Date=%1&Code=%2"),
                 {kCounterDate, code}))
        return QString();
    return code;
}
