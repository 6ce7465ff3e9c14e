#pragma once

#include <QCoreApplication>
#include <QString>

// What the device pages share: the receiver check that ends a flow while a receiver is on, and
// the progress dialog over the right window. Both first wait for the link (LinkWait).
class DevicePages
{
    Q_DECLARE_TR_FUNCTIONS(DevicePages)
public:
    // The pages' receiver check; true when the flow may go on (also when the transmitter does
    // not answer: the job reports that). When it reports a powered receiver the user is told to
    // switch it off; when a job still holds the link, that the transmitter is busy.
    static bool receiverCheckPasses();

    // What runJob() returns when a job still held the link: the user has been told, and
    // nothing ran.
    static constexpr int JobNotStarted = -1;

    // Runs one device job in the progress dialog over the offline devices window (offline
    // pages) or over the main window, once no other job runs, and returns the dialog's result.
    static int runJob(bool offline, const QString& title, int type, const QString& arg = QString());

    // A model name as the pages show it: names from the transmitter and from model files keep
    // their NUL fill, which is not shown.
    static QString shownName(const QString& name) { return QString(name).remove(QChar(0)); }

    // A file name made of a name from a device, a file or a table: path separators and a
    // leading dot cannot make it name another folder.
    static QString safeFileName(const QString& name);
};
