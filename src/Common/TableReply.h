#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One row of a table-API reply: its columns as the server named them, in the server's order.
struct TableRow
{
    QStringList columns;
    QStringList values;

    bool has(const QString& column) const { return columns.contains(column); }
    // The value of the named column; empty when the row has no such column.
    QString value(const QString& column) const { return values.value(columns.indexOf(column)); }
};

// A reply of the web table API, read as the JSON it is, escapes undone:
// {"list":[{"ID":"7","phono":"138",...},...],"status":"success","msg":"..."}.
class TableReply
{
public:
    // False when text is not a JSON object, or its "list" is not an array of rows (objects whose
    // values are strings, numbers, true, false or null).
    bool read(const QString& text);

    // The verdict: the status field is the text "success". Nothing else in the reply counts.
    bool succeeded() const { return m_succeeded; }
    const QList<TableRow>& rows() const { return m_rows; }
    // Every member's values but the message's, in the server's order, the list giving its rows'
    // values row after row: for the usual reply the rows' values and then the status. Numbers,
    // true, false and null as the server wrote them.
    const QStringList& values() const { return m_values; }

private:
    bool m_succeeded = false;
    QList<TableRow> m_rows;
    QStringList m_values;
};
