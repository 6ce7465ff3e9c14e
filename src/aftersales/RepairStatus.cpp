/*
 * Reads the repair rows matching a phone number or find code and turns each into a status-table
 * row. The values are picked by their fixed column positions in RepairTabel, where position 0 is
 * the id.
 */
#include "aftersales/RepairStatus.h"

#include "Common/MySQLManager.h"

#include <QSqlQuery>

namespace {
// Positions in RepairTabel.
enum Column { Model = 5, TrackingNo = 25, Status = 28, Progress = 29, Courier = 33 };
}

bool RepairStatus::query(const QString& text, QList<TableFormt>& rows)
{
    QSqlQuery query;
    if (!MySQLManager::GetInstance()->execSql(
            QStringLiteral("select * from RepairTabel where Phone=? or FindCode=?;"), {text, text}, query))
        return false;
    // number counts from 1 in the server's order, and rows are appended to whatever the list
    // already holds.
    for (int number = 1; query.next(); ++number) {
        TableFormt row;
        row.number = QString::number(number);
        row.model = query.value(Model).toString();
        row.status = query.value(Status).toString();
        row.progress = query.value(Progress).toString();
        row.trackingNo = query.value(TrackingNo).toString();
        // A courier without a tracking number has not shipped anything yet.
        if (!row.trackingNo.isEmpty())
            row.courier = query.value(Courier).toString();
        rows.append(row);
    }
    return true;
}
