#pragma once

#include <QCoreApplication>
#include <QString>

// What the device pages share: the receiver check that ends a flow while a receiver is on, and
// the progress dialog over the right window.
class DevicePages
{
    Q_DECLARE_TR_FUNCTIONS(DevicePages)
public:
    // The pages' receiver check. When the transmitter reports a powered receiver the user is
    // told to switch it off, and the result is true: the flow must end.
    static bool receiverIsOn();

    // Runs one device job in the progress dialog over the offline devices window (offline
    // pages) or over the main window, and returns the dialog's result; once no other job runs
    // (a job that still holds the link after the bounded wait makes it Rejected, unstarted).
    static int runJob(bool offline, const QString& title, int type, const QString& arg = QString());

    // A model name as the pages show it: names from the transmitter and from model files keep
    // their NUL fill, which is not shown.
    static QString shownName(const QString& name) { return QString(name).remove(QChar(0)); }

    // A file name made of a name from a device, a file or a table: path separators and a
    // leading dot cannot make it name another folder.
    static QString safeFileName(const QString& name);
};
