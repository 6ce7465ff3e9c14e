/*
 * Runs file downloads against a local web server double and checks the result from both sides: the
 * local files, their times and leftovers, and the requests the double logged. Each test serves
 * files from its own uniquely named server folder and downloads into a fresh temporary directory,
 * so log entries and files never mix between tests. Faults are switched on per file through the
 * double, and the network timeout is lowered where a fault should expire quickly. KVDAFtpTools is
 * one shared instance, so its queue and signals carry over between tests.
 */
#include "Common/Download.h"
#include "Common/DownloadControl.h"
#include "Common/KVDAFtpTools.h"
#include "Common/NetworkWait.h"
#include "support/LocalServers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

// Downloads through KVDAFtpTools from the web double: file information, skip rule, three
// ranges, server time, and what a failure leaves behind.
class TestSegmentedDownload : public QObject
{
    Q_OBJECT

    KVDAFtpTools* m_tools = nullptr;
    // Replaced in init, which gives every test an empty local directory.
    QScopedPointer<QTemporaryDir> m_local;
    QString m_folder;  // this test's own folder on the server
    const QString m_timeFormat = "yyyy-MM-dd hh:mm:ss";
    // Each served file gets this modification time, so a test can tell the server's copy from an
    // older local one by its time.
    const QDateTime m_serverTime = QDateTime(QDate(2024, 3, 5), QTime(6, 7, 8));

    QString localDir() const { return m_local->path() + "/"; }

    // Random bytes make a misplaced or repeated range show up as a content mismatch.
    static QByteArray bytesOf(int size)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i)
            bytes[i] = char(QRandomGenerator::global()->bounded(256));
        return bytes;
    }
    // Puts a file on the server (the double's state folder) and returns its server path.
    QString serve(const QString& name, const QByteArray& bytes, const QString& faults = QString())
    {
        // The unique folder keeps each test's files and log lines apart on the shared double.
        const QString dir = LocalServers::webState() + "/files/" + m_folder;
        QDir().mkpath(dir);
        QFile file(dir + "/" + name);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        file.flush();
        file.setFileTime(m_serverTime, QFileDevice::FileModificationTime);
        file.close();
        if (!faults.isEmpty())
            LocalServers::setFaults(m_folder + "/" + name, {faults});
        // The returned path carries the server prefix that the download code strips before asking
        // for information; unchangedFilesAreSkipped also passes a path without it.
        return "/home/qorvel/" + m_folder + "/" + name;
    }
    // The requests the double received for this test's folder: "METHOD range" per request.
    QStringList requestsFor(const QString& name) const
    {
        QFile file(LocalServers::webState() + "/requests.log");
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList found;
        // Each log line is one JSON object; a line that is not JSON, such as the empty one after
        // the last newline, gives an empty object and adds nothing.
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QJsonObject entry = QJsonDocument::fromJson(line).object();
            if (entry["path"].toString().endsWith(m_folder + "/" + name))
                found << entry["method"].toString() + " " + entry["range"].toString();
            // Information requests name the file in a filepath parameter rather than in the path,
            // so they are matched here and reported as "INFO" followed by that value.
            for (const QJsonValue& pair : entry["params"].toArray()) {
                if (pair.toArray().at(0).toString() == "filepath"
                    && pair.toArray().at(1).toString().endsWith(m_folder + "/" + name))
                    found << "INFO " + pair.toArray().at(1).toString();
            }
        }
        return found;
    }
    // The double's log entries of this test's folder whose file name starts with `prefix`.
    QList<QJsonObject> entriesFor(const QString& prefix) const
    {
        QFile file(LocalServers::webState() + "/requests.log");
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QList<QJsonObject> found;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QJsonObject entry = QJsonDocument::fromJson(line).object();
            QString path = entry["path"].toString();
            // A filepath parameter takes the place of the path, so information requests count
            // toward the file they ask about.
            for (const QJsonValue& pair : entry["params"].toArray()) {
                if (pair.toArray().at(0).toString() == "filepath")
                    path = pair.toArray().at(1).toString();
            }
            if (path.contains(m_folder + "/" + prefix))
                found << entry;
        }
        return found;
    }
    // A set of the double's connection numbers, used to count how many distinct connections served
    // the requests.
    QSet<int> connectionsFor(const QString& prefix) const
    {
        QSet<int> connections;
        for (const QJsonObject& entry : entriesFor(prefix))
            connections << entry["connection"].toInt();
        return connections;
    }
    int requestCount(const QString& prefix) const { return entriesFor(prefix).size(); }
    QByteArray localBytes(const QString& name) const
    {
        QFile file(localDir() + name);
        // A missing file reads as a marker that no test expects, so QCOMPARE fails showing
        // "<missing>" rather than an empty value.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QString localTime(const QString& name) const
    {
        return QFileInfo(localDir() + name).lastModified().toString(m_timeFormat);
    }
    QStringList leftovers() const
    {
        // Partly written files end in ".download"; Hidden also catches names that start with a
        // dot.
        return QDir(localDir()).entryList({"*.download"}, QDir::Files | QDir::Hidden);
    }

private slots:
    void initTestCase()
    {
        REQUIRE_LOCAL_SERVERS();
        m_tools = KVDAFtpTools::GetInstance();
    }
    void init()
    {
        // Resetting deletes the previous test's directory along with its files.
        m_local.reset(new QTemporaryDir);
        m_folder = "test-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        // Restores the long timeout, since several tests lower it and the setting is shared.
        NetworkWait::setTimeoutMs(30000);
    }

    void downloadsWholeFiles_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QStringList>("gets");
        // Files of zero to two bytes are fetched whole: one GET with no range.
        QTest::newRow("empty") << 0 << QStringList{"GET "};
        QTest::newRow("one byte") << 1 << QStringList{"GET "};
        QTest::newRow("two bytes") << 2 << QStringList{"GET "};
        // From three bytes on, a file is fetched in three range requests; the expected ranges are
        // as the double logs them.
        QTest::newRow("three bytes") << 3 << QStringList{"GET Bytes=0-1", "GET Bytes=0-2", "GET Bytes=1-3"};
        QTest::newRow("ten bytes") << 10 << QStringList{"GET Bytes=0-3", "GET Bytes=2-6", "GET Bytes=5-10"};
        QTest::newRow("odd size") << 4099 << QStringList{"GET Bytes=0-1366", "GET Bytes=1365-2732", "GET Bytes=2731-4099"};
        // The list is in text order, not byte order: "1398105" sorts before "699052" because '1'
        // comes before '6'.
        QTest::newRow("two megabytes") << 2 * 1024 * 1024 + 7
            << QStringList{"GET Bytes=0-699053", "GET Bytes=1398105-2097159", "GET Bytes=699052-1398106"};
    }
    void downloadsWholeFiles()
    {
        QFETCH(int, size);
        QFETCH(QStringList, gets);
        const QByteArray bytes = bytesOf(size);
        const QString serverPath = serve("data.bin", bytes);
        QSignalSpy finished(m_tools, &KVDAFtpTools::DownloadFinished);
        m_tools->downLoadFiles(localDir(), {serverPath});
        // The signal may already have come before the call returned, so the count is checked
        // before waiting.
        QVERIFY(finished.count() == 1 || finished.wait(20000));
        QCOMPARE(finished.count(), 1);
        // The first argument is 0 when the whole queue succeeded.
        QCOMPARE(finished.first().first().toInt(), 0);
        QCOMPARE(localBytes("data.bin"), bytes);
        // The local copy takes the server's modification time, which is what later lets an
        // unchanged file be skipped.
        QCOMPARE(localTime("data.bin"), m_serverTime.toString(m_timeFormat));
        QVERIFY(leftovers().isEmpty());

        // Every request asks for the bytes unpacked: information, size and parts alike.
        for (const QJsonObject& entry : entriesFor("data.bin"))
            QCOMPARE(entry["accept_encoding"].toString(), QString("identity"));
        QStringList requests = requestsFor("data.bin");
        // The "/home/qorvel/" prefix is removed before the information is asked for.
        QCOMPARE(requests.takeFirst(), "INFO " + m_folder + "/data.bin");
        // The size is asked for with a HEAD before any part, so it follows the information
        // request.
        QCOMPARE(requests.takeFirst(), QString("HEAD "));
        requests.sort();  // the parts run in parallel; compare them as text, in order
        QCOMPARE(requests, gets);
    }

    void unchangedFilesAreSkipped()
    {
        // The third entry has no server prefix and "说明 b.ini" has a non-ASCII name with a space;
        // both must still download.
        const QStringList list{serve("a.ini", "first"), serve("说明 b.ini", "second"), m_folder + "/c.ini"};
        serve("c.ini", "third, asked for without the prefix");
        QSignalSpy finished(m_tools, &KVDAFtpTools::DownloadFinished);
        m_tools->downLoadFiles(localDir(), list);
        QVERIFY(finished.count() == 1 || finished.wait(20000));
        QCOMPARE(localBytes("说明 b.ini"), QByteArray("second"));
        QCOMPARE(localBytes("c.ini"), QByteArray("third, asked for without the prefix"));
        const auto transfers = [this] {
            const QStringList all = requestsFor("a.ini") + requestsFor("说明 b.ini") + requestsFor("c.ini");
            return all.filter(QRegularExpression("^(GET|HEAD) ")).size();
        };
        const int transfersBefore = transfers();
        // Three files, each with one HEAD and three range GETs, make twelve transfers.
        QCOMPARE(transfersBefore, 12);  // a HEAD and three range GETs each

        // Every local copy carries the server's time: the signal comes before the call returns.
        m_tools->downLoadFiles(localDir(), list);
        // No wait: with every file unchanged, the finished signal is emitted before downLoadFiles
        // returns.
        QCOMPARE(finished.count(), 2);
        QCOMPARE(transfers(), transfersBefore);
        // Even after a finished run, the queue keeps its last entry.
        QCOMPARE(m_tools->fileQueue.size(), 1);  // the last entry stays until the next queue
    }

    void addressesNamingNoFileAreRefused_data()
    {
        QTest::addColumn<QString>("url");
        // %2E%2E is an encoded "..", which leaves no file name to save under.
        QTest::newRow("dot dot") << LocalServers::webUrl("/download/a/%2E%2E");
        QTest::newRow("encoded dot dot") << LocalServers::webUrl("/download/%2E%2E%2F%2E%2E");
        QTest::newRow("backslash dot dot") << LocalServers::webUrl("/download/x%5C..");
    }
    void addressesNamingNoFileAreRefused()
    {
        QFETCH(QString, url);
        const QString dir = localDir() + "inner/";
        QVERIFY(QDir().mkpath(dir));
        DownloadControl control;
        QSignalSpy failed(&control, &DownloadControl::FileDownloadFailed);
        QSignalSpy finished(&control, &DownloadControl::FileDownloadFinished);
        // Both signals are counted right after the call, so the refusal happens before anything
        // goes out on the network.
        control.StartFileDownload(url, 3, dir);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(finished.count(), 1);
        // Nothing may appear next to the target folder either, so a name climbing out of it would
        // show here.
        QCOMPARE(QDir(localDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"inner"});
        QVERIFY(QDir(dir).isEmpty());
    }

    void emptyListDoesNothing()
    {
        QSignalSpy finished(m_tools, &KVDAFtpTools::DownloadFinished);
        m_tools->fileQueue = QStringList{"kept"};
        // An empty list leaves the current queue in place.
        m_tools->downLoadFiles(localDir(), {});
        QCOMPARE(m_tools->fileQueue, QStringList{"kept"});
        // No finished signal may arrive for an empty list, not even later.
        QVERIFY(!finished.wait(300));
    }

    void failedDownloadKeepsOlderCopy_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("olderCopy");
        QTest::newRow("server error") << "status-500" << true;
        QTest::newRow("short part") << "short" << true;
        QTest::newRow("range ignored") << "ignore-range" << true;
        QTest::newRow("silent part") << "silent" << true;
        QTest::newRow("silent size request") << "silent-head" << true;
        QTest::newRow("server error, no older copy") << "status-500" << false;
        QTest::newRow("flood beyond the range") << "flood" << true;
        QTest::newRow("trickle") << "trickle" << true;
    }
    void failedDownloadKeepsOlderCopy()
    {
        QFETCH(QString, fault);
        QFETCH(bool, olderCopy);
        // The short timeout lets the silent faults expire quickly instead of after the default
        // thirty seconds.
        NetworkWait::setTimeoutMs(600);
        const QDateTime oldTime(QDate(2020, 1, 2), QTime(3, 4, 5));
        if (olderCopy) {
            QFile old(localDir() + "bad.bin");
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("good older copy");
            old.flush();
            old.setFileTime(oldTime, QFileDevice::FileModificationTime);
        }
        // Only bad.bin gets the fault; next.bin checks that the queue continues after the failure.
        const QStringList list{serve("bad.bin", bytesOf(5000), fault), serve("next.bin", "after the failure")};
        QSignalSpy finished(m_tools, &KVDAFtpTools::DownloadFinished);
        QSignalSpy failed(m_tools->downloadControl, &DownloadControl::FileDownloadFailed);
        m_tools->downLoadFiles(localDir(), list);
        QVERIFY(finished.count() == 1 || finished.wait(20000));

        // The failure names the file by its local name.
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.first().first().toString(), QString("bad.bin"));
        if (olderCopy) {
            QCOMPARE(localBytes("bad.bin"), QByteArray("good older copy"));
            QCOMPARE(localTime("bad.bin"), oldTime.toString(m_timeFormat));
        } else {
            // Without an older copy, a failure leaves no file at all, not even a partial one.
            QVERIFY(!QFileInfo::exists(localDir() + "bad.bin"));
        }
        // Parts are written to ".download" files, and a failure must remove them all.
        QVERIFY(leftovers().isEmpty());
        QCOMPARE(localBytes("next.bin"), QByteArray("after the failure"));  // the queue went on
    }

    // A part that comes packed though unpacked bytes were asked for fails like any failed part:
    // Qt would unpack it whole before the part could compare it with the announced size. The
    // switches pack bytes that pack well, so that a packed part is no longer than the range.
    void packedPartsAreRefused_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("success");
        QTest::newRow("each part packed with gzip though not asked") << "gzip" << false;
        QTest::newRow("labelled gzip, sent plain") << "label=gzip" << false;
        QTest::newRow("labelled with a coding of no standard") << "label=x-packed" << false;
        // 64 << 20 is 67108864 bytes, 64 MiB, for the double to pack into a small part.
        QTest::newRow("gzip bomb") << QString("bomb=%1").arg(64 << 20) << false;
        // "none" is no registered coding, but servers send it to say that they packed nothing.
        QTest::newRow("labelled none") << "label=none" << true;
        QTest::newRow("labelled IDENTITY between blanks") << "label=%20IDENTITY%09" << true;
    }
    void packedPartsAreRefused()
    {
        QFETCH(QString, fault);
        QFETCH(bool, success);
        QFile old(localDir() + "packed.bin");
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("good older copy");
        old.close();
        // 21 characters repeated 250 times give 5250 bytes, enough for three ranges that each pack
        // well.
        const QByteArray bytes = QByteArray("parts that pack well ").repeated(250);
        const QStringList list{serve("packed.bin", bytes, fault), serve("next.bin", "after it")};
        QSignalSpy finished(m_tools, &KVDAFtpTools::DownloadFinished);
        QSignalSpy failed(m_tools, &KVDAFtpTools::FileDownloadFailed);
        m_tools->downLoadFiles(localDir(), list);
        QVERIFY(finished.count() == 1 || finished.wait(20000));
        // The older copy stays unless the download succeeded.
        QCOMPARE(failed.count(), success ? 0 : 1);
        QCOMPARE(localBytes("packed.bin"), success ? bytes : QByteArray("good older copy"));
        QVERIFY(leftovers().isEmpty());
        QCOMPARE(localBytes("next.bin"), QByteArray("after it"));
        for (const QJsonObject& entry : entriesFor("packed.bin"))
            QCOMPARE(entry["accept_encoding"].toString(), QString("identity"));
    }

    // A part never writes more than it was announced, whatever the server sends.
    void partStopsAtTheAnnouncedBytes()
    {
        serve("flood.bin", bytesOf(10), "flood");
        const QUrl url(LocalServers::webUrl("/download/" + m_folder + "/flood.bin"));
        QFile target(localDir() + "part.bin");
        QVERIFY(target.open(QIODevice::WriteOnly));
        // Used alone here, without DownloadControl or the queue.
        Download part(1, nullptr);
        part.expectedBytes = 10;
        QSignalSpy finished(&part, &Download::DownloadFinished);
        // Asks for bytes 0 through 9, exactly the ten announced, while the flood fault sends more.
        part.StartDownload(url, &target, 0, 9);
        QVERIFY(finished.wait(20000));
        QVERIFY(!part.succeeded());
        // Both the file on disk and the part's own count stop at ten bytes.
        QVERIFY(target.size() <= 10);
        QVERIFY(part.received <= 10);
    }

    // Sizes no range plan can hold are refused before any range is asked for.
    void hostileSizesAreRefused_data()
    {
        QTest::addColumn<QString>("announced");
        QTest::newRow("negative") << "-10";
        // 4611686018427387904 is 2^62; 4294967297 is 2^32 + 1, one byte above 4 GiB.
        QTest::newRow("2^62") << "4611686018427387904";
        QTest::newRow("one above 4 GiB") << "4294967297";
    }
    void hostileSizesAreRefused()
    {
        QFETCH(QString, announced);
        const QStringList list{serve("huge.bin", "small really", "announce=" + announced),
                               serve("after.bin", "still fetched")};
        QSignalSpy finished(m_tools, &KVDAFtpTools::DownloadFinished);
        QSignalSpy failed(m_tools, &KVDAFtpTools::FileDownloadFailed);
        m_tools->downLoadFiles(localDir(), list);
        QVERIFY(finished.count() == 1 || finished.wait(20000));
        QCOMPARE(failed.count(), 1);
        // The failure names the file by its server path with the "/home/qorvel/" prefix cut off.
        QCOMPARE(failed.first().first().toString(), list.first().mid(QString("/home/qorvel/").size()));
        // A size refused after the HEAD must never lead to a range request.
        QCOMPARE(requestsFor("huge.bin").filter("GET").size(), 0);
        QVERIFY(!QFileInfo::exists(localDir() + "huge.bin"));
        QVERIFY(leftovers().isEmpty());
        QCOMPARE(localBytes("after.bin"), QByteArray("still fetched"));
    }

    // A server name that gives no local file name fails like any other file; the queue goes on.
    void refusedNameIsAFailedFile()
    {
        // The server path ends in "..", so localFileName gives an empty name for it.
        const QString refused = "/home/qorvel/" + m_folder + "/..";
        QSignalSpy finished(m_tools, &KVDAFtpTools::DownloadFinished);
        QSignalSpy failed(m_tools, &KVDAFtpTools::FileDownloadFailed);
        m_tools->downLoadFiles(localDir(), {refused, serve("next.ini", "after the refusal")});
        QVERIFY(finished.count() == 1 || finished.wait(20000));
        QCOMPARE(failed.count(), 1);
        // The failure names the file by its server path, not by a local name, since it has none.
        QCOMPARE(failed.first().first().toString(), m_folder + "/..");
        QCOMPARE(localBytes("next.ini"), QByteArray("after the refusal"));
    }

    // The queue runs over the kept-alive connections of one network access: a second run of
    // unchanged files opens no connection, and the whole queue stays within Qt's six per host.
    void queueReusesConnections()
    {
        QStringList list;
        // Ten files of 300 bytes, each fetched in three ranges plus its HEAD and information
        // requests.
        for (int i = 0; i < 10; ++i)
            list << serve(QString("small-%1.ini").arg(i), bytesOf(300));
        QSignalSpy finished(m_tools, &KVDAFtpTools::DownloadFinished);
        m_tools->downLoadFiles(localDir(), list);
        QVERIFY(finished.count() == 1 || finished.wait(20000));
        const QSet<int> first = connectionsFor("small-");
        // The message shows the count of connections when there are too many.
        QVERIFY2(first.size() <= 6, qPrintable(QString::number(first.size())));

        const int before = requestCount("small-");
        m_tools->downLoadFiles(localDir(), list);
        QCOMPARE(finished.count(), 2);
        // Unchanged files cost only their information request: no HEAD and no GET.
        QCOMPARE(requestCount("small-"), before + 10);  // one information request per file
        // The second run reuses the first run's connections and opens no new ones.
        QCOMPARE(connectionsFor("small-"), first);
    }

    // A file the server does not have costs only itself; a server that does not answer at all
    // stops the queue (every later file would wait as long).
    void missingInformation_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("skipped");
        QTest::newRow("file unknown to the server") << "" << true;
        QTest::newRow("silent information request") << "silent-info" << false;
    }
    void missingInformation()
    {
        QFETCH(QString, fault);
        QFETCH(bool, skipped);
        // The short timeout makes the silent information request expire quickly.
        NetworkWait::setTimeoutMs(500);
        const QString first = fault.isEmpty() ? "/home/qorvel/" + m_folder + "/absent.ini"
                                              : serve("absent.ini", "x", fault);
        QSignalSpy finished(m_tools, &KVDAFtpTools::DownloadFinished);
        QSignalSpy failed(m_tools, &KVDAFtpTools::FileDownloadFailed);
        QSignalSpy stopped(m_tools, &KVDAFtpTools::DownloadStopped);
        m_tools->downLoadFiles(localDir(), {first, serve("later.ini", "fetched after it")});
        // When the queue stops, no finished signal may come within a second.
        QCOMPARE(finished.count() == 1 || finished.wait(skipped ? 20000 : 1000), skipped);
        QCOMPARE(stopped.count(), skipped ? 0 : 1);
        QCOMPARE(failed.count(), skipped ? 1 : 0);
        if (skipped)
            QCOMPARE(failed.first().first().toString(), m_folder + "/absent.ini");
        // later.ini is fetched only when the queue went on past the missing file.
        QCOMPARE(QFileInfo::exists(localDir() + "later.ini"), skipped);
        QVERIFY(!QFileInfo::exists(localDir() + "absent.ini"));
    }

    void newQueueReplacesTheRunningOne()
    {
        const QString stalled = serve("stalled.bin", bytesOf(3000), "silent");
        QSignalSpy finished(m_tools, &KVDAFtpTools::DownloadFinished);
        m_tools->downLoadFiles(localDir(), {stalled});
        // Leftovers right after the call show that the parts started before it returned.
        QVERIFY(!leftovers().isEmpty());  // its parts are running
        m_tools->downLoadFiles(localDir(), {serve("other.bin", "the new queue")});
        QVERIFY(finished.count() == 1 || finished.wait(20000));
        // The replaced queue's file emits no second finished signal.
        QVERIFY(!finished.wait(300));  // the dropped file never reports
        QCOMPARE(finished.count(), 1);
        QCOMPARE(localBytes("other.bin"), QByteArray("the new queue"));
        // The dropped file leaves neither its partial parts nor a final file behind.
        QVERIFY(!QFileInfo::exists(localDir() + "stalled.bin"));
        QVERIFY(leftovers().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSegmentedDownload)
#include "TestSegmentedDownload.moc"
