#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

// Helpers of the after-sales tests: names no other test uses, files, the rows and mails the
// servers of the local server set received, and children of forms by object name.
namespace AfterSales {

// A loopback port on which nothing listens.
int closedPort();
// A web table API address on which nothing listens.
QString unreachableApiBase();

// Adds the rows of texts typed into a form that must reach every server as typed (quotes,
// backslashes, emoji, markup, 2000 characters) to a _data function with the column "value".
void addTypedTextRows();

// Records, every millisecond until stopped, whether a widget is enabled (a button that must
// stay off while a submission awaits its servers in local event loops).
class EnabledStates
{
public:
    explicit EnabledStates(const QWidget* widget);
    void stop() { m_timer.stop(); }
    QList<bool> seen;

private:
    QTimer m_timer;
};

// Writes data to path, making its folders.
QString writeFile(const QString& path, const QByteArray& data);
QByteArray readFile(const QString& path);

// The RepairTabel rows whose column equals value, each as its values by position, by model.
QList<QStringList> repairRows(const QString& column, const QString& value);
// The raw text of the mail the SMTP server received for recipient; empty when none arrived.
QByteArray recordedMail(const QString& recipient);
// The HTML of a recorded report mail.
QString mailHtml(const QByteArray& mail);

template <typename T>
T* child(QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

} // namespace AfterSales
