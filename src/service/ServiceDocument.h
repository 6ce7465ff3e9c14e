#pragma once

#include <QCoreApplication>
#include <QString>

// The documents of the after-sales pages (the after-sales policy, the serial-number guide),
// fetched into the System folder under the names the server gave them.
class ServiceDocument
{
    Q_DECLARE_TR_FUNCTIONS(ServiceDocument)
public:
    // Hands the document to the desktop's viewer when it is a PDF file, by the same suffix rule
    // as the firmware help; any other file could be a program or a launcher, and the user is
    // told instead.
    static void open(const QString& fileName);
};
