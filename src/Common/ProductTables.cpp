// Reading the transmitter and receiver product-id tables from the System folder.
#include "Common/ProductTables.h"

#include "Common/DataManager.h"

#include <QFile>
#include <QTextStream>

namespace {

const QString kSendorTable = QStringLiteral("Product_ID_List._Sendor.csv");
const QString kGeterTable = QStringLiteral("Product_ID_List.csv");

// The rows after the header whose column 1 is neither empty nor "END", each padded with empty
// columns to `columns` (a short row stays usable instead of being lost).
QList<QStringList> readTableRows(const QString& path, int columns)
{
    QList<QStringList> rows;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    QStringList lines;
    while (!stream.atEnd())
        lines.append(stream.readLine());
    for (int i = 1; i < lines.size(); ++i) {
        QStringList cells = lines.at(i).split(',');
        if (cells.size() < 2 || cells.at(1).isEmpty() || cells.at(1) == QLatin1String("END"))
            continue;
        while (cells.size() < columns)
            cells.append(QString());
        rows.append(cells);
    }
    return rows;
}

} // namespace

QList<SendorContent> readSendorTable(const QString& path)
{
    QList<SendorContent> rows;
    for (const QStringList& c : readTableRows(path, 7))
        rows.append({c[0], c[1], c[2], c[3], c[4], c[5], c[6]});
    return rows;
}

void DataManager::ParseSendorCSV()
{
    sendorContents = readSendorTable(dirs.systemDir + kSendorTable);
}

void DataManager::ParseGeterCSV()
{
    geterContents.clear();
    for (const QStringList& c : readTableRows(dirs.systemDir + kGeterTable, 9))
        geterContents.append({c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8]});
}
