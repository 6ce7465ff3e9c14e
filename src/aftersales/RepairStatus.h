#pragma once

#include <QList>
#include <QString>

// One row of the repair-status table.
struct TableFormt
{
    QString number = QStringLiteral("");
    QString model = QStringLiteral("");
    QString status = QStringLiteral("");
    QString progress = QStringLiteral("");
    QString courier = QStringLiteral("");
    QString trackingNo = QStringLiteral("");
};

// The repair declarations of a phone number or a query code, read from RepairTabel by column
// position.
namespace RepairStatus {

// Fills rows with every declaration row whose Phone or FindCode equals text exactly, numbered
// from 1 in the order the server returns them. False when the database could not be asked.
bool query(const QString& text, QList<TableFormt>& rows);

} // namespace RepairStatus
