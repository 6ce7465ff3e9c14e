/*
 * Helpers for the after-sales tests: loopback addresses where nothing listens, rows of typed text
 * for data-driven tests, a widget-state sampler, file writing and reading, rows read directly from
 * RepairTabel through MySQLManager, and mails recorded by the local SMTP server. recordedMail
 * finds a mail's raw text, and mailHtml decodes the body from that text.
 */
#include "support/AfterSales.h"

#include "Common/MySQLManager.h"
#include "support/LocalServers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpServer>
#include <QtTest>

int AfterSales::closedPort()
{
    // The system picks a free port for the probe. The probe closes when it is destroyed on return,
    // leaving that port with no listener.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

QString AfterSales::unreachableApiBase()
{
    return QStringLiteral("http://127.0.0.1:%1/index.php?").arg(closedPort());
}

void AfterSales::addTypedTextRows()
{
    QTest::newRow("quote") << "O'Brien \"x\"";
    QTest::newRow("backslash") << "C:\\dir\\ \\' \\";
    QTest::newRow("emoji") << "坏了😀";
    QTest::newRow("markup") << "<b>x</b><script>alert(1)</script>";
    // 1000 CJK characters plus 1000 ASCII letters make 2000 characters.
    QTest::newRow("2000 characters") << QString(1000, QChar(0x6c49)) + QString(1000, 'a');
}

AfterSales::EnabledStates::EnabledStates(const QWidget* widget)
{
    // The timer fires only while an event loop runs; each tick appends the widget's state. The
    // widget must outlive the sampling.
    QObject::connect(&m_timer, &QTimer::timeout, [this, widget] { seen << widget->isEnabled(); });
    m_timer.start(1);
}

QString AfterSales::writeFile(const QString& path, const QByteArray& data)
{
    // Creates the parent folders the file needs.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(data);
    return path;
}

QByteArray AfterSales::readFile(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<QStringList> AfterSales::repairRows(const QString& column, const QString& value)
{
    QSqlQuery query;
    // The column name is pasted into the SQL; the value is bound as a parameter.
    MySQLManager::GetInstance()->execSql(
        QStringLiteral("select * from RepairTabel where %1=? order by Model").arg(column), {value}, query);
    QList<QStringList> rows;
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < query.record().count(); ++i)
            values << query.value(i).toString();
        rows << values;
    }
    return rows;
}

QByteArray AfterSales::recordedMail(const QString& recipient)
{
    const QDir folder(LocalServers::value(QStringLiteral("Smtp/MailDir")));
    // Returns the first .eml file, in the folder's listing order, whose first line contains the
    // recipient.
    for (const QString& name : folder.entryList({QStringLiteral("*.eml")}, QDir::Files)) {
        const QByteArray text = readFile(folder.filePath(name));
        // The server's envelope lines come first.
        if (text.left(text.indexOf("\r\n")).contains(recipient.toUtf8()))
            return text;
    }
    return QByteArray();
}

QString AfterSales::mailHtml(const QByteArray& mail)
{
    // Everything after the first blank line is decoded as one base64 block. If there is no blank
    // line, indexOf gives -1 and the decoding starts at offset 3.
    return QString::fromUtf8(QByteArray::fromBase64(mail.mid(mail.indexOf("\r\n\r\n") + 4)));
}
