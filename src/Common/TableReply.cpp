/*
 * Parses a table-API reply with OrderedJson, which keeps the server's key order. The list array
 * becomes rows, the status decides success, and every other scalar except the message's is
 * flattened into values. read resets the object first, so nothing of an earlier read survives.
 */
#include "Common/TableReply.h"

#include "Common/OrderedJson.h"

namespace {

// Every scalar of value, in text order.
void collectScalars(const OrderedJson& value, QStringList& out)
{
    if (value.isScalar()) {
        out.append(value.text);
        return;
    }
    for (const OrderedJson& child : value.children)
        collectScalars(child, out);
}

// Nested cells are refused, so a row's columns and values stay paired one to one.
bool readRow(const OrderedJson& value, TableRow& row)
{
    if (value.kind != OrderedJson::Kind::Object)
        return false;
    for (const OrderedJson& cell : value.children) {
        if (!cell.isScalar())
            return false;
        row.values.append(cell.text);
    }
    row.columns = value.keys;
    return true;
}

} // namespace

bool TableReply::read(const QString& text)
{
    *this = TableReply();
    OrderedJson reply;
    if (!OrderedJson::parse(text, reply) || reply.kind != OrderedJson::Kind::Object)
        return false;
    // A reply without a list member is still read; it simply has no rows.
    if (const OrderedJson* list = reply.member(QStringLiteral("list"))) {
        if (list->kind != OrderedJson::Kind::Array)
            return false;
        for (const OrderedJson& item : list->children) {
            TableRow row;
            if (!readRow(item, row))
                return false;
            m_rows.append(row);
        }
    }
    const OrderedJson* status = reply.member(QStringLiteral("status"));
    m_succeeded = status && status->kind == OrderedJson::Kind::String
        && status->text == QLatin1String("success");
    // The message is free text for people; it may hold anything.
    for (size_t i = 0; i < reply.children.size(); ++i) {
        // Key i names child i, so a nested list contributes every cell of every row.
        if (reply.keys.at(int(i)) != QLatin1String("msg"))
            collectScalars(reply.children.at(i), m_values);
    }
    return true;
}
