/*
 * Drives the singleton USBManager against simulated HID transmitters on SimBus and checks what
 * reaches the device and what the reads leave in receiveFormat. Most tests plug a transmitter with
 * chosen interfaces and open the link through plugAndOpen. They then either fill sendFormat and
 * send, or first set one of the transmitter's fault switches (doubled, late, cut or missing
 * replies, failing writes or opens) and then read. Because the manager is one shared instance,
 * cleanup closes it and unplugs everything after every test, so no handle, frame counter or queued
 * reply carries over. Protocol time runs twenty times faster than real time, which keeps the waits
 * short.
 */
#include "SimBus.h"
#include "UsbManage/DeviceCommands.h"
#include "UsbManage/OutputThread.h"
#include "UsbManage/SendorUpdateThread.h"
#include "UsbManage/USBManager.h"
#include "support/TestSpeed.h"
#include "support/JobRecorder.h"
#include "support/SimModels.h"

#include <QtTest>

#include <cstring>
#include <functional>
#include <thread>

// Lets a list of interface numbers be a column of the data-driven tests.
Q_DECLARE_METATYPE(std::vector<int>)

// Makes a device job; the transmitter is plugged in and opened already.
using JobMaker = std::function<QThread*()>;
// Lets a job factory be a data column, so each row of closeDuringAJob builds its own job after the
// transmitter is open.
Q_DECLARE_METATYPE(JobMaker)

// The HID link against the simulated bus: report frames, the frame counter, the choice of the
// interface, the queue dropped before each request (but for a repeated one), cut reports, failed
// writes and opens, bounded reads and closing under a running job.
class TestUsbLink : public QObject
{
    Q_OBJECT

private:
    // The same instance serves every test, which is why cleanup must close it.
    USBManager* link = USBManager::GetInstance();
    std::shared_ptr<SimTransmitter> tx;

    // Holds the files the jobs read and write; initTestCase points the data manager's file
    // directory at it.
    QTemporaryDir folder;

    void plugAndOpen(std::vector<int> interfaces = {0})
    {
        // The default transmitter has product ID 0x5750 and offers only interface 0, so the
        // protocol interface is found at once.
        plugAndOpen(std::make_shared<SimTransmitter>(0x5750), std::move(interfaces));
    }
    void plugAndOpen(std::shared_ptr<SimTransmitter> device, std::vector<int> interfaces = {0})
    {
        tx = std::move(device);
        // The interfaces are set before plugging, so the bus enumerates exactly these entries when
        // the link opens.
        tx->interfaces = std::move(interfaces);
        SimBus::instance().plug(tx);
        // Opens by vendor and product ID given as hex strings; the open itself sends the first
        // frame.
        link->iniHidDevice("6B3D", "5750");
    }
    void writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }
    int received(std::uint32_t command)
    {
        // Jobs run on their own threads and append to the transmitter's request list, so counting
        // takes its lock.
        std::lock_guard<std::mutex> lock(tx->mutex());
        return SimModels::countRequests(*tx, command);
    }
    // Sets all five fields, so values left in sendFormat by an earlier step never travel with the
    // request.
    void send(quint64 command, quint64 p1 = 0, quint64 p2 = 0, quint64 p3 = 0, quint64 p4 = 0)
    {
        link->sendFormat.command = command;
        link->sendFormat.param1 = p1;
        link->sendFormat.param2 = p2;
        link->sendFormat.param3 = p3;
        link->sendFormat.param4 = p4;
        link->onFunctionSend(link->sendFormat);
    }

private slots:
    void initTestCase()
    {
        // At speed 20 a protocol wait of 2000 ms lasts 100 ms of real time.
        setTestSpeedup(20);
        QVERIFY(folder.isValid());
        DataManager::GetInstance()->dirs.fileDir = folder.path() + "/";
    }
    void cleanup()
    {
        // Closing before unplugging leaves the link closed even when a test ended with it open;
        // closing twice does no harm.
        link->onFunctionClose();
        SimBus::instance().unplugAll();
        tx.reset();
    }

    void openSendsNormalModeAsFirstFrame()
    {
        plugAndOpen();
        QVERIFY(link->isOpened);
        // The open sends exactly one frame: the switch to normal mode, with the counter starting
        // at 2 and the manager's counter left at 3 for the next frame.
        QCOMPARE(int(tx->requests.size()), 1);
        const SimRequest& first = tx->requests.front();
        QCOMPARE(first.sequence, 2u);
        QCOMPARE(first.command, quint32(CmdSetMode));
        QCOMPARE(first.param[0], 0u);
        QCOMPARE(first.param[1], quint32(ModeNormal));
        QCOMPARE(link->sendFormat.sequence, quint64(3));
    }

    void frameCarriesLowWordsAndPayload()
    {
        plugAndOpen();
        // Descending bytes, so a payload shifted or cut in the frame would not compare equal.
        unsigned char payload[256];
        for (int i = 0; i < 256; ++i)
            payload[i] = static_cast<unsigned char>(255 - i);
        link->sendFormat.command = 0x1234;
        link->sendFormat.param1 = 0x1'8765'4321ULL;  // only the low 32 bits travel
        link->sendFormat.param2 = 2;
        link->sendFormat.param3 = 3;
        link->sendFormat.param4 = 0xFFFFFFFF;
        // 281 is the count the write reports for one frame carrying the 256-byte payload.
        QCOMPARE(link->onFunctionSendReport(link->sendFormat, payload), 281);
        const SimRequest& frame = tx->requests.back();
        QCOMPARE(frame.command, 0x1234u);
        QCOMPARE(frame.param[0], 0x87654321u);
        QCOMPARE(frame.param[3], 0xFFFFFFFFu);
        QVERIFY(std::equal(payload, payload + 256, frame.data.begin()));

        // A request without a payload arrives with its data all zeros, not with the bytes of the
        // previous report.
        send(CmdGetLinkState);
        const SimRequest& plain = tx->requests.back();
        QVERIFY(std::all_of(plain.data.begin(), plain.data.end(), [](auto b) { return b == 0; }));
    }

    void frameCounterWrapsAfterHundredThousand()
    {
        plugAndOpen();
        // Worked example: frames carry 99999 and then 100000, and the counter then starts over at
        // 2, not at 0 or 1.
        link->sendFormat.sequence = 99999;
        for (int i = 0; i < 3; ++i)
            send(CmdGetLinkState);
        const auto& requests = tx->requests;
        QCOMPARE(requests[requests.size() - 3].sequence, 99999u);
        QCOMPARE(requests[requests.size() - 2].sequence, 100000u);
        QCOMPARE(requests[requests.size() - 1].sequence, 2u);
    }

    void reopenRestartsCounter()
    {
        plugAndOpen();
        // Advances the counter past 2, so the check below shows that the reopen reset it.
        send(CmdGetLinkState);
        link->onFunctionClose();
        link->onFunctionOpen();
        QCOMPARE(tx->requests.back().sequence, 2u);
    }

    void closedLinkNeitherSendsNorClearsReply()
    {
        plugAndOpen();
        link->onFunctionClose();
        link->onFunctionClose();  // harmless twice
        const quint64 sequence = link->sendFormat.sequence;
        const size_t before = tx->requests.size();
        // A closed link refuses to send without advancing the counter or writing a frame.
        QCOMPARE(link->onFunctionSend(link->sendFormat), -1);
        QCOMPARE(link->sendFormat.sequence, sequence);
        QCOMPARE(tx->requests.size(), before);

        // A marker value: none of the three reads may overwrite it while the link is closed.
        link->receiveFormat.command = 77;
        link->readBuff();
        link->readBuffLast();
        QCOMPARE(link->receiveFormat.command, quint64(77));
    }

    void readsFillHeaderAndOnlyReportReadsData()
    {
        plugAndOpen();
        link->readBuff();  // the mode reply of the open
        QCOMPARE(link->receiveFormat.command, quint64(CmdSetMode));
        QCOMPARE(link->receiveFormat.result2, quint64(ModeNormal));

        // Fills the data with 0x5A, so the check below shows that readBuff copies the header words
        // and leaves the data alone.
        std::memset(link->receiveFormat.data, 0x5A, 256);
        send(CmdGetTxUid);
        link->readBuff();
        QCOMPARE(link->receiveFormat.command, quint64(CmdGetTxUid));
        QCOMPARE(link->receiveFormat.data[0], 0x5A);

        send(CmdGetTxUid);
        link->readBuffReport();
        // The UID comes back as a NUL-terminated string in the data, so it is compared up to the
        // first zero byte.
        QCOMPARE(QByteArray(reinterpret_cast<char*>(link->receiveFormat.data)),
                 QByteArray::fromStdString(tx->uid));

        link->readBuff();  // nothing left: time-out clears the command
        QCOMPARE(link->receiveFormat.command, quint64(0));
    }

    // Replies still queued answer earlier requests; each request is answered by what comes
    // after it.
    void requestDropsRepliesAlreadyQueued()
    {
        plugAndOpen();  // the reply to the open's mode command is queued
        // Every request is answered twice from here on, so without the drop the reads would find
        // stale replies first.
        tx->faults.doubleReplies = true;
        send(CmdGetLinkState);  // two more
        send(CmdGetTxUid);
        link->readBuffReport();
        // The mode reply of the open and both link-state replies were dropped when the UID request
        // went out; only its own two replies remain.
        QCOMPARE(link->receiveFormat.command, quint64(CmdGetTxUid));
        link->readBuffLast(100);
        QCOMPARE(link->receiveFormat.command, quint64(CmdGetTxUid));  // its twin
        link->readBuff();
        QCOMPARE(link->receiveFormat.command, quint64(0));
    }

    // A request repeated unchanged asks the same question again: the late answer to its earlier
    // copy answers it, although the copy's own answer is not there yet. Another request, or the
    // same command with other parameters, still drops what is queued.
    void lateAnswerToARepeatedRequest_data()
    {
        QTest::addColumn<quint64>("firstCommand");
        QTest::addColumn<quint64>("firstParam2");
        QTest::addColumn<quint64>("secondCommand");
        QTest::addColumn<quint64>("secondParam2");
        QTest::addColumn<quint64>("answer");  // the command the read after the second finds
        QTest::newRow("the same request") << quint64(CmdGetLinkState) << quint64(0)
            << quint64(CmdGetLinkState) << quint64(0) << quint64(CmdGetLinkState);
        QTest::newRow("the same command, another mode") << quint64(CmdSetMode)
            << quint64(ModeModelExport) << quint64(CmdSetMode) << quint64(ModeModelTransfer)
            << quint64(0);
        QTest::newRow("another command") << quint64(CmdGetLinkState) << quint64(0)
            << quint64(CmdGetTxUid) << quint64(0) << quint64(0);
    }
    void lateAnswerToARepeatedRequest()
    {
        QFETCH(quint64, firstCommand);
        QFETCH(quint64, firstParam2);
        QFETCH(quint64, secondCommand);
        QFETCH(quint64, secondParam2);
        QFETCH(quint64, answer);
        plugAndOpen();
        const int lateMs = 2000;  // far beyond a read's 100 ms
        tx->faults.lateReplyMs = lateMs;
        send(firstCommand, 0, firstParam2);
        // The late answer is not in yet, so the read times out and clears the command.
        link->readBuff();
        QCOMPARE(link->receiveFormat.command, quint64(0));
        ProtocolClock::sleepMs(lateMs);  // the first answer is queued now
        // In the first row the repeated request keeps the queued late answer; in the other two
        // rows the second request drops it, and its own answer is also late, so the read finds
        // nothing.
        send(secondCommand, 0, secondParam2);
        link->readBuff();
        QCOMPARE(link->receiveFormat.command, answer);
    }

    // A cut report would hand zeros over as reply words and data: every read takes it as no
    // reply, and the next whole report is read as usual.
    void cutReportsAreNoReply_data()
    {
        QTest::addColumn<int>("read");  // 0 readBuff, 1 readBuffReport, 2 readBuffLast
        QTest::addColumn<int>("length");
        QTest::newRow("readBuff, command word only") << 0 << 12;
        QTest::newRow("readBuffReport, one byte short") << 1 << 279;
        QTest::newRow("readBuffLast, command word only") << 2 << 12;
    }
    void cutReportsAreNoReply()
    {
        QFETCH(int, read);
        QFETCH(int, length);
        plugAndOpen();
        tx->faults.shortReportCommands = {CmdGetLinkState};
        // 12 bytes carry the command word only; 279 is one byte short of a whole report for
        // readBuffReport.
        tx->faults.shortReportLength = length;
        // Marks the data, so a cut report that copied its missing bytes as zeros would show here.
        std::memset(link->receiveFormat.data, 0x5A, 256);
        send(CmdGetLinkState);
        if (read == 0)
            link->readBuff();
        else if (read == 1)
            link->readBuffReport();
        else
            link->readBuffLast(500);
        QCOMPARE(link->receiveFormat.command, quint64(0));
        QCOMPARE(link->receiveFormat.data[0], 0x5A);

        // With whole reports again, the link must work normally; the cut report left it usable.
        tx->faults.shortReportCommands.clear();
        send(CmdGetLinkState);
        link->readBuff();
        QCOMPARE(link->receiveFormat.command, quint64(CmdGetLinkState));
    }

    // A second open of an open link closes the first handle before it opens again.
    void repeatedOpenClosesTheOldHandle()
    {
        plugAndOpen();
        // Only opens made from here on are counted: the repeated open must add exactly one and
        // leave one handle in use.
        const int opens = SimBus::instance().openCount();
        link->iniHidDevice("6B3D", "5750");
        QVERIFY(link->isOpened);
        QCOMPARE(SimBus::instance().openCount() - opens, 1);
        QCOMPARE(SimBus::instance().openHandles(), 1);
        // The reopen sends its mode frame with the counter restarted at 2.
        QCOMPARE(tx->requests.back().sequence, 2u);
    }

    // The protocol runs on interface 0. Other systems mark it "mi_00" in the path; hidraw paths
    // never do, so the interface number reported by hidapi decides, on every system.
    void chosenInterface_data()
    {
        QTest::addColumn<std::vector<int>>("interfaces");
        QTest::addColumn<int>("chosen");  // index into the enumeration
        // A single entry is both the only and the last one, so it is taken even though it is not
        // interface 0.
        QTest::newRow("single entry, not interface 0") << std::vector<int>{2} << 0;
        QTest::newRow("interface 0 in the middle") << std::vector<int>{1, 0, 2} << 1;
        QTest::newRow("interface 0 first") << std::vector<int>{0, 1} << 0;
        // With no interface 0, the last enumerated entry is used.
        QTest::newRow("no interface 0: last entry") << std::vector<int>{1, 2, 3} << 2;
    }
    void chosenInterface()
    {
        QFETCH(std::vector<int>, interfaces);
        QFETCH(int, chosen);
        plugAndOpen(interfaces);
        const auto entries = SimBus::instance().entries();
        // Both the bus and the manager agree on which path was opened.
        QCOMPARE(SimBus::instance().lastOpenedPath(), entries.at(chosen).path);
        QCOMPARE(link->openedPath(), QString::fromStdString(entries.at(chosen).path));
    }

    void failedWriteDisablesLinkUntilReopen()
    {
        plugAndOpen();
        // The next write fails; the manager then marks the link as not opened.
        tx->faults.failWritesAfter = 0;
        QCOMPARE(link->onFunctionSend(link->sendFormat), -1);
        QVERIFY(!link->isOpened);
        const size_t before = tx->requests.size();
        // Writes work again, yet the link keeps refusing until it is reopened: nothing new reaches
        // the device.
        tx->faults.failWritesAfter = -1;
        QCOMPARE(link->onFunctionSend(link->sendFormat), -1);
        QCOMPARE(tx->requests.size(), before);

        link->onFunctionOpen();
        QVERIFY(link->isOpened);
        QVERIFY(link->onFunctionSend(link->sendFormat) > 0);
    }

    void openThatCannotSucceedIsBounded_data()
    {
        QTest::addColumn<bool>("denied");
        QTest::addColumn<int>("opens");
        QTest::newRow("no permission: reported at once") << true << 0;
        // A refused first command makes the manager retry the open OpenAttempts times before it
        // gives up.
        QTest::newRow("first command refused: a few attempts") << false << USBManager::OpenAttempts;
    }
    void openThatCannotSucceedIsBounded()
    {
        QFETCH(bool, denied);
        QFETCH(int, opens);
        // Plugged without plugAndOpen, so the faults are in place before the first open.
        tx = SimBus::instance().plugNew(0x5750);
        tx->faults.openDenied = denied;
        // When permission is not denied, the first write fails instead, so the open gets past the
        // handle and fails on its mode command.
        tx->faults.failWritesAfter = denied ? -1 : 0;
        const int before = SimBus::instance().openCount();
        link->iniHidDevice("6B3D", "5750");
        QVERIFY(!link->isOpened);
        QVERIFY(!link->handle);
        QCOMPARE(SimBus::instance().openCount() - before, opens);
        QCOMPARE(link->openDenied(), denied);
        QVERIFY(!link->openError().isEmpty());
        // However the open failed, no handle is left open on the bus.
        QCOMPARE(SimBus::instance().openHandles(), 0);

        // With the faults removed, an open succeeds and clears the denied flag left by the earlier
        // attempt.
        tx->faults.openDenied = false;
        tx->faults.failWritesAfter = -1;
        link->onFunctionOpen();
        QVERIFY(link->isOpened);
        QVERIFY(!link->openDenied());
    }

    void nothingEnumeratedLeavesLinkClosed()
    {
        // Nothing is plugged: the enumeration finds nothing, no device list is kept and no denial
        // is reported.
        link->iniHidDevice("6B3D", "5750");
        QVERIFY(!link->isOpened);
        QVERIFY(!link->deviceList);
        QVERIFY(!link->openDenied());
    }

    void blockingReadEndsWithItsWindow()
    {
        plugAndOpen();
        // The transmitter receives but never answers, so the read can end only through its window.
        tx->faults.silent = true;
        send(CmdGetTxUid);
        QElapsedTimer timer;
        timer.start();
        link->readBuffLast(2000);  // 100 ms real at the test speed
        QCOMPARE(link->receiveFormat.command, quint64(0));
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    }

    void unplugEndsBlockingRead()
    {
        plugAndOpen();
        tx->faults.silent = true;
        send(CmdGetTxUid);
        std::thread unplugger([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            SimBus::instance().unplug(tx);
        });
        QElapsedTimer timer;
        timer.start();
        // At speed 20 this window lasts 5000 ms of real time; ending under 2000 ms shows that the
        // unplug, 50 ms in, ended it.
        link->readBuffLast(100000);
        unplugger.join();
        QCOMPARE(link->receiveFormat.command, quint64(0));
        QVERIFY(timer.elapsed() < 2000);
        // After the unplug the link is closed, so sending fails.
        QCOMPARE(link->onFunctionSend(link->sendFormat), -1);
    }

    // The GUI thread closes the link while a job exchanges with the device: the job must find a
    // closed link, never a freed handle, and end with its failure.
    void closeDuringAJob_data()
    {
        QTest::addColumn<JobMaker>("make");
        QTest::addColumn<std::uint32_t>("command");  // closed after 10 of these were sent
        QTest::addColumn<QString>("ending");

        QTest::newRow("transmitter update writing blocks") << JobMaker([this] {
            // 64 KiB of firmware keeps the job writing blocks long enough for the close to arrive
            // in the middle.
            writeFile("close.bin", QByteArray(64 * 1024, '\x11'));
            writeFile("close-flash.bin", QByteArray(1024, '\x22'));
            return new SendorUpdateThread("close.bin", "close-flash.bin");
        }) << std::uint32_t(CmdWriteFirmwareBlock)
           << QString::fromUtf8("error: 更新失败！请重试！失败原因：未接收到固件数据返回!");
        QTest::newRow("model export reading chunks") << JobMaker([this] {
            auto& chosen = DataManager::GetInstance()->exportModels;
            chosen.clear();
            // Thirty models keep the export reading chunks when the close arrives.
            for (int slot = 0; slot < 30; ++slot)
                chosen.append({QString::fromStdString(SimModels::modelName(slot)), slot, 1});
            return new OutputThread(folder.filePath("never-written.kqmdl"));
        }) << std::uint32_t(CmdModelData) << QString::fromUtf8("error: USB线已断开，请检查连接");
    }
    void closeDuringAJob()
    {
        QFETCH(JobMaker, make);
        QFETCH(std::uint32_t, command);
        QFETCH(QString, ending);
        // A transmitter with model data, so the export job has chunks to read.
        plugAndOpen(SimModels::make(0x5750));
        std::unique_ptr<QThread> job(make());
        JobRecorder recorder;
        recorder.start(job.get());
        QElapsedTimer waited;
        waited.start();
        // Waits until the job has sent ten of its commands, so the close lands in the middle of
        // the exchange; after 20 s it closes anyway.
        while (received(command) < 10 && waited.elapsed() < 20000)
            QThread::msleep(1);
        // Closed from the test thread while the job's thread keeps using the link.
        link->onFunctionClose();
        QVERIFY(job->wait(20000));
        QCOMPARE(recorder.ending(), ending);
        QVERIFY(!link->isOpened);
        // The job ends with its own failure message, and the close leaves no handle open on the
        // bus.
        QCOMPARE(SimBus::instance().openHandles(), 0);
    }
};

// Runs without a GUI application, since no widget is made here.
QTEST_GUILESS_MAIN(TestUsbLink)
#include "TestUsbLink.moc"
