/*
 * Pure-function tests for the download helpers. partRanges splits a file size into byte ranges for
 * three parts. parseFileInfo pulls the time, size and url out of a server reply.
 * ChangeFileDateTime sets a file's modification time. The time test changes TZ and calls tzset so
 * that local-time conversion follows the row's zone, and it puts the old zone back before
 * comparing.
 */
#include "Common/DownloadControl.h"
#include "Common/KVDAFtpTools.h"

#include <QtTest>

#include <cstdlib>
#include <ctime>

// What the download asks for: the parts' byte ranges, the file information, the file time.
class TestDownloadPlanning : public QObject
{
    Q_OBJECT

private slots:
    void plansRanges_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QList<qint64>>("bounds");  // start, end of each part; end -1: no range
        // Part ends come from size / 3: for 10 bytes they are 3, 6 and 10. Each later part starts
        // one byte before the previous part's end (0, 3-1=2, 6-1=5). For 3 bytes this gives (0,1),
        // (0,2), (1,3).
        QTest::newRow("ten bytes") << qint64(10) << QList<qint64>{0, 3, 2, 6, 5, 10};
        QTest::newRow("three bytes") << qint64(3) << QList<qint64>{0, 1, 0, 2, 1, 3};
        // Sizes below three give one part, (0, -1), instead of ranges.
        QTest::newRow("two bytes in one request") << qint64(2) << QList<qint64>{0, -1};
        QTest::newRow("one byte in one request") << qint64(1) << QList<qint64>{0, -1};
        QTest::newRow("empty file in one request") << qint64(0) << QList<qint64>{0, -1};
        // 3 000 000 000 is above the 32-bit int limit, so the ends 1e9, 2e9 and 3e9 and the starts
        // one below them are correct only if the arithmetic stays 64-bit.
        QTest::newRow("above 715 MB, no overflow") << qint64(3000000000LL)
            << QList<qint64>{0, 1000000000LL, 999999999LL, 2000000000LL, 1999999999LL, 3000000000LL};
    }
    void plansRanges()
    {
        QFETCH(qint64, size);
        QFETCH(QList<qint64>, bounds);
        QList<qint64> planned;
        // Each planned pair is flattened into start, end order so that a whole plan compares as
        // one list.
        for (const auto& range : DownloadControl::partRanges(size, 3))
            planned << range.first << range.second;
        QCOMPARE(planned, bounds);
    }

    void parsesFileInformation_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("escaped slashes")
            << R"({"time":"2024-01-02 10:20:30","size":"123","url":"http:\/\/127.0.0.1:8080\/f\/SystemFile.ini","status":true,"msg":"ok"})"
            << QStringList{"2024-01-02 10:20:30", "123", "http://127.0.0.1:8080/f/SystemFile.ini"};
        QTest::newRow("unescaped slashes are stripped")
            << R"({"time":"2024-01-02 10:20:30","size":"1","url":"http://h/f","status":true,"msg":"ok"})"
            << QStringList{"2024-01-02 10:20:30", "1", "http:hf"};
        QTest::newRow("no msg marker")
            << R"({"time":"t","size":"2","url":"u","status":true})" << QStringList{"t", "2", "u"};
        // A false status yields an empty list, whatever the other fields hold.
        QTest::newRow("not true") << R"({"time":"","size":"","url":"","status":false,"msg":"no such file"})"
                                  << QStringList{};
        QTest::newRow("empty reply") << "" << QStringList{};
        // The result is neither padded nor cut to three entries: with only time and status,
        // status's own value "true" becomes the second entry.
        QTest::newRow("fewer than three entries") << R"({"time":"t","status":true})"
                                                  << QStringList{"t", "true"};
        // Percent-encoding in the url is kept as it is, not decoded.
        QTest::newRow("encoded path in the url")
            << R"({"time":"t","size":"3","url":"http:\/\/h\/download\/a%20b\/c.ini","status":true,"msg":"ok"})"
            << QStringList{"t", "3", "http://h/download/a%20b/c.ini"};
    }
    void parsesFileInformation()
    {
        QFETCH(QString, reply);
        QFETCH(QStringList, values);
        QCOMPARE(KVDAFtpTools::parseFileInfo(reply), values);
    }

    // The stamped time reads back as the server's time, in and out of summer time.
    void stampsFileTime_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("time");
        QTest::newRow("summer, Berlin") << "Europe/Berlin" << "2024-07-01 12:30:45";
        QTest::newRow("winter, Berlin") << "Europe/Berlin" << "2024-01-15 08:00:01";
        QTest::newRow("summer, New York") << "America/New_York" << "2023-08-31 23:59:59";
        QTest::newRow("no summer time, Shanghai") << "Asia/Shanghai" << "2024-07-01 12:30:45";
    }
    void stampsFileTime()
    {
        QFETCH(QString, zone);
        QFETCH(QString, time);
        // The old TZ is saved so that later tests run in the zone the process started with.
        const QByteArray oldZone = qgetenv("TZ");
        qputenv("TZ", zone.toUtf8());
        // tzset makes the C runtime reread TZ, so local time is computed in the row's zone.
        tzset();
        QTemporaryFile file;
        // Opening the temporary file creates it on disk, so its time can be changed.
        QVERIFY(file.open());
        const QString format = "yyyy-MM-dd hh:mm:ss";
        const QDateTime stamp = QDateTime::fromString(time, format);
        // Zero means the time was set; the next test expects -1 for each refusal.
        QCOMPARE(DownloadControl::ChangeFileDateTime(stamp, QDateTime::currentDateTime(), file.fileName()), 0);
        // The stamp is parsed as local time and read back as local time, so the round trip matches
        // only if both ends use the same offset, including summer time.
        const QString readBack = QFileInfo(file.fileName()).lastModified().toLocalTime().toString(format);
        // TZ is restored before QCOMPARE, because a failing QCOMPARE returns at once and would
        // leave the zone changed for the rest of the run.
        if (oldZone.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", oldZone);
        tzset();
        QCOMPARE(readBack, time);
    }

    void refusesBadTimes_data()
    {
        QTest::addColumn<QDateTime>("modified");
        QTest::addColumn<QString>("path");
        // Parsing "not a time" yields an invalid QDateTime; the other two rows pass a valid time
        // with an empty path or a path that does not exist.
        QTest::newRow("invalid time") << QDateTime::fromString("not a time", "yyyy-MM-dd hh:mm:ss") << "/tmp/x";
        QTest::newRow("empty path") << QDateTime::currentDateTime() << "";
        QTest::newRow("missing file") << QDateTime::currentDateTime() << "/nonexistent/folder/file";
    }
    void refusesBadTimes()
    {
        QFETCH(QDateTime, modified);
        QFETCH(QString, path);
        QCOMPARE(DownloadControl::ChangeFileDateTime(modified, QDateTime::currentDateTime(), path), -1);
    }
};

QTEST_GUILESS_MAIN(TestDownloadPlanning)
#include "TestDownloadPlanning.moc"
