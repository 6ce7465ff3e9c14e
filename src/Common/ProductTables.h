#pragma once

#include "Common/ServerRecords.h"

#include <QList>
#include <QString>

// The rows of a transmitter product-id table file ("Product_ID_List._Sendor.csv"), in file
// order: the header line is skipped, and so is every row whose column 1 is empty or "END".
// A file that cannot be opened gives no rows.
QList<SendorContent> readSendorTable(const QString& path);
