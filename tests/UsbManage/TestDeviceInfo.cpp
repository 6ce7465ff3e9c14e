/*
 * Runs the device-information job against the simulated transmitter of SimLink through runJob,
 * then checks the job's outcome (how it ended, its text, how many end signals, the progress steps)
 * and what it left in the shared DataManager. init refills the lookup tables and clears the stored
 * results before each test, so every run starts from the same tables and empty fields. Fault rows
 * carry a Setup function that changes the transmitter before the job starts. The static text
 * helpers are fed byte buffers directly, and the rows show the byte positions they read.
 */
#include "Common/DataManager.h"
#include "UsbManage/DeviceCommands.h"
#include "UsbManage/GetDeviceInfoThread.h"
#include "UsbManage/ProtocolClock.h"
#include "support/SimLink.h"

#include <QtTest>

#include <functional>

using Setup = std::function<void(SimTransmitter&)>;
// Declaring the std::function as a metatype is what lets it be a QTest data column and come back
// through QFETCH in deviceFaults.
Q_DECLARE_METATYPE(Setup)

// The device-information job against the simulated transmitter: what it stores, how each
// misbehaviour of the device ends it, and the text forms of the reply bytes.
class TestDeviceInfo : public QObject
{
    Q_OBJECT

private:
    // The singleton outlives each test, so anything a test stores stays until init clears it.
    DataManager* store = DataManager::GetInstance();

    void fillTables()
    {
        SendorContent rf;
        rf.model = "RF-Module-7";
        rf.productId = "0x0a0b0c0d";
        rf.deviceKind = DeviceKindRfModule;
        // Listed before rf, so a case-blind product-id match would pick it first; readsEveryValue
        // expects "RF-Module-7".
        SendorContent upper = rf;  // same digits in capitals: never matches
        upper.model = "RF-Upper";
        upper.productId = "0x0A0B0C0D";
        store->sendorContents = {upper, rf};

        GeterContent rx;
        rx.model = "RX-Eight";
        rx.productId = "0x10";
        GeterContent other = rx;
        other.model = "RX-Other";
        // "17" is decimal text for a value one above 0x10 (16). It is listed first, and
        // readsEveryValue expects "RX-Eight".
        other.productId = "17";
        store->geterContents = {other, rx};

        // Found by the receiver model's name; readsEveryValue expects its three file lists copied
        // into geterInfo.
        GeterDate date;
        date.name = "RX-Eight";
        date.firmwareFiles = QStringList{"/fw/rx8-1.4.bin"};
        date.manualFiles = QStringList{"/doc/rx8.pdf"};
        date.helpFiles = QStringList{"/help/rx8.html"};
        store->geterDates = {date};
    }

private slots:
    void init()
    {
        fillTables();
        // Cleared so that the fault rows' expected values, "" or a read value, come only from this
        // run of the job.
        store->sendorInfo = SendorInfo();
        store->geterInfo = GeterInfo();
        store->rfHardwareVersion.clear();
    }

    void readsEveryValue()
    {
        SimLink sim;
        GetDeviceInfoThread job(false);
        const JobOutcome outcome = runJob(&job);

        QCOMPARE(outcome.end, JobOutcome::Success);
        QCOMPARE(outcome.text, QString());
        QCOMPARE(outcome.endSignals, 1);
        // The job reports exactly these steps in this order, from 0 to 100, on a full read.
        QCOMPARE(outcome.progress, (QList<int>{0, 15, 20, 41, 50, 70, 100}));

        const SendorInfo& tx = store->sendorInfo;
        QCOMPARE(tx.hardwareVersion, QString("1.2"));
        QCOMPARE(tx.firmwareVersion, QString("1.2.3"));
        QCOMPARE(tx.uid, QString("TX-5750-0001-A7C3"));
        QCOMPARE(tx.rfModel, QString("RF-Module-7"));
        QCOMPARE(tx.rfFirmwareVersion, QString("7.3"));
        QCOMPARE(tx.rfLibraryVersion, QString("2.1"));
        QCOMPARE(tx.txId, QString("70001234"));
        QCOMPARE(store->rfHardwareVersion, QString("1.1"));

        const GeterInfo& rx = store->geterInfo;
        QCOMPARE(rx.model, QString("RX-Eight"));
        QCOMPARE(rx.rxId, QString("20260001"));
        QCOMPARE(rx.hardwareVersion, QString("2.0"));
        QCOMPARE(rx.firmwareVersion, QString("1.3"));
        QCOMPARE(rx.firmwareFiles, QStringList{"/fw/rx8-1.4.bin"});
        QCOMPARE(rx.manualFiles, QStringList{"/doc/rx8.pdf"});
        QCOMPARE(rx.helpFiles, QStringList{"/help/rx8.html"});
        // Without sendExit the job never leaves the receiver link itself.
        QVERIFY(sim.requests(CmdRxControl).empty());
    }

    void leaveCommandFollowsSendExit()
    {
        SimLink sim;
        GetDeviceInfoThread job(true);
        QCOMPARE(runJob(&job).end, JobOutcome::Success);
        // The exit is sent only when the job was built with sendExit set to true.
        const auto leave = sim.requests(CmdRxControl);
        QCOMPARE(int(leave.size()), 1);
        QCOMPARE(leave[0].param[0], 1u);
        QCOMPARE(leave[0].param[1], quint32(RxControlExit));
        // The leave command is the last request the transmitter receives.
        QCOMPARE(sim.tx->requests.back().command, quint32(CmdRxControl));
    }

    void deviceFaults_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("firmware");  // transmitter firmware text afterwards
        QTest::addColumn<QString>("rfModel");
        QTest::addColumn<QString>("receiver");

        // The end is stored as int because the column is int; deviceFaults compares it as int too.
        auto row = [](const char* name, Setup setup, JobOutcome::End end, QString firmware,
                      QString rfModel, QString receiver) {
            QTest::newRow(name) << setup << int(end) << firmware << rfModel << receiver;
        };
        // "---" for firmware shows that the job stopped before any version was stored.
        row("silent on versions", [](SimTransmitter& t) { t.faults.silentCommands = {CmdGetTxVersion}; },
            JobOutcome::Error, "---", "---", "");
        row("silent on uid", [](SimTransmitter& t) { t.faults.silentCommands = {CmdGetTxUid}; },
            JobOutcome::Error, "1.2.3", "---", "");
        // With the next row: a reply 300 ms late still counts, but one 1500 ms late ends the job
        // with an error.
        row("uid too late", [](SimTransmitter& t) { t.faults.lateCommands = {CmdGetTxUid}; t.faults.lateReplyMs = 1500; },
            JobOutcome::Error, "1.2.3", "---", "");
        row("uid late within window", [](SimTransmitter& t) { t.faults.lateCommands = {CmdGetTxUid}; t.faults.lateReplyMs = 300; },
            JobOutcome::Success, "1.2.3", "RF-Module-7", "RX-Eight");
        // Each reply is there in time but read only after its step's window: none is thrown away.
        row("every reply read after its window", [](SimTransmitter& t) { t.faults.stallMs = 1100; },
            JobOutcome::Success, "1.2.3", "RF-Module-7", "RX-Eight");
        // A reply that echoes the wrong command is treated like no reply at all, as in the silent
        // row.
        row("wrong echo on versions", [](SimTransmitter& t) { t.faults.wrongEchoCommands = {CmdGetTxVersion}; },
            JobOutcome::Error, "---", "---", "");
        row("receiver link refused", [](SimTransmitter& t) { t.faults.refusedModes = {ModeRxLink}; },
            JobOutcome::Success, "1.2.3", "---", "");
        row("no RF module", [](SimTransmitter& t) { t.rf.present = false; },
            JobOutcome::Success, "1.2.3", "---", "RX-Eight");
        row("receiver off", [](SimTransmitter& t) { t.receiver.linked = false; },
            JobOutcome::Error, "1.2.3", "RF-Module-7", "");
        row("receiver info refused", [](SimTransmitter& t) { t.faults.wrongResultCommands = {CmdRxInfo}; },
            JobOutcome::Error, "1.2.3", "RF-Module-7", "");
        // No receiver row has this type, so the job still succeeds but stores no receiver model.
        row("receiver type unknown", [](SimTransmitter& t) { t.receiver.typeId = 0x99; },
            JobOutcome::Success, "1.2.3", "RF-Module-7", "");
        // The uid is read, and the job ends with an error before the RF model is stored.
        row("unplugged after the uid", [](SimTransmitter& t) { t.faults.unplugAfterWrites = 2; },
            JobOutcome::Error, "1.2.3", "---", "");
        row("writes fail after the versions", [](SimTransmitter& t) { t.faults.failWritesAfter = 1; },
            JobOutcome::Error, "1.2.3", "---", "");
        // Erased version bytes give "---" without ending the read, and the later steps still
        // succeed.
        row("erased version bytes", [](SimTransmitter& t) {
                t.hardwareBytes = {0xFF, 0xFF, 0xFF, 0xFF};
                t.firmwareBytes = {0xFF, 0xFF, 0xFF};
            }, JobOutcome::Success, "---", "RF-Module-7", "RX-Eight");
    }
    void deviceFaults()
    {
        QFETCH(Setup, setup);
        QFETCH(int, end);
        QFETCH(QString, firmware);
        QFETCH(QString, rfModel);
        QFETCH(QString, receiver);

        SimLink sim;
        setup(*sim.tx);
        GetDeviceInfoThread job(false);
        const JobOutcome outcome = runJob(&job);
        QCOMPARE(int(outcome.end), end);
        QCOMPARE(outcome.text, QString());  // the dialog closes without a message either way
        // Exactly one end signal, whether the job succeeds or fails.
        QCOMPARE(outcome.endSignals, 1);
        QCOMPARE(store->sendorInfo.firmwareVersion, firmware);
        QCOMPARE(store->sendorInfo.rfModel, rfModel);
        QCOMPARE(store->geterInfo.model, receiver);
    }

    // A mode reply other than the awaited one is final: the step ends by its time-out, not at
    // once, and the mode is not asked for again.
    void otherModeWaitsOutTheWindow()
    {
        SimLink sim;
        // Every mode reply names ModeNormal, so the mode the job waits for never comes.
        sim.tx->setHandler(CmdSetMode, [](SimTransmitter&, const SimRequest&, SimReply& reply) {
            reply.result[1] = ModeNormal;
        });
        GetDeviceInfoThread job(false);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(runJob(&job).end, JobOutcome::Error);
        // Multiplying by the speedup turns wall time into protocol time, so the check holds at any
        // clock speed.
        QVERIFY(timer.elapsed() * ProtocolClock::speedup() >= 1000);
        // A single request shows that the job does not ask for the mode again.
        QCOMPARE(int(sim.requests(CmdSetMode).size()), 1);
    }

    void replyTexts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("hardware");
        QTest::addColumn<QString>("sumPair");
        QTest::addColumn<QString>("word");

        // Each result is "---" only when all four bytes are 0xFF. The last row shows that one byte
        // other than 0xFF is enough to get numbers.
        QTest::newRow("all erased") << QByteArray(4, '\xFF') << "---" << "---" << "---";
        // Bytes 02 00 01 00 give hardware byte2.byte0 = "1.2", sums (1+0).(2+0) = "1.2" and the
        // little-endian word 0x00010002 = 65538.
        QTest::newRow("hardware 1.2") << QByteArray::fromHex("02000100") << "1.2" << "1.2" << "65538";
        // Bytes 01 02 03 04 give byte2.byte0 = "3.1", sums (3+4).(1+2) = "7.3" and the word
        // 0x04030201 = 67305985.
        QTest::newRow("sums") << QByteArray::fromHex("01020304") << "3.1" << "7.3" << "67305985";
        // The sums are (255+0).(255+255) = "255.510", and the word 0x00FFFFFF = 16777215.
        QTest::newRow("one byte not erased") << QByteArray::fromHex("FFFFFF00") << "255.255" << "255.510"
                                             << "16777215";
    }
    void replyTexts()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, hardware);
        QFETCH(QString, sumPair);
        QFETCH(QString, word);
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
        QCOMPARE(GetDeviceInfoThread::hardwareText(data), hardware);
        QCOMPARE(GetDeviceInfoThread::sumPairText(data), sumPair);
        QCOMPARE(GetDeviceInfoThread::wordText(data), word);
    }

    void firmwareTextIgnoresHardwareBytes()
    {
        unsigned char data[256] = {};
        // The first four bytes are erased, so hardwareText gives "---".
        std::fill(data, data + 4, 0xFF);
        data[40] = 9;
        data[43] = 8;
        data[46] = 7;
        QCOMPARE(GetDeviceInfoThread::hardwareText(data), QString("---"));
        // Firmware reads bytes 46, 43 and 40 in that order, so the erased first four bytes do not
        // affect it.
        QCOMPARE(GetDeviceInfoThread::firmwareText(data), QString("7.8.9"));
    }

    void uidStopsAtFirstZeroOrAfter96Bytes()
    {
        unsigned char data[256];
        std::fill(data, data + 256, 'U');
        // With no zero byte at all, the text stops at 96 characters.
        QCOMPARE(GetDeviceInfoThread::uidText(data).size(), 96);
        // A zero at index 5 ends the text after five characters.
        data[5] = 0;
        QCOMPARE(GetDeviceInfoThread::uidText(data), QString("UUUUU"));
    }

    void idTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qulonglong>("value");
        // A "0x" or "0X" prefix is read as hex, and text without it is read as decimal.
        QTest::newRow("hex") << "0x10" << 16ull;
        QTest::newRow("hex capital X") << "0X1f" << 31ull;
        QTest::newRow("decimal") << "16" << 16ull;
        // The letter O makes the text unreadable as a number, and unreadable or empty text gives
        // 0.
        QTest::newRow("letter O for zero") << "1O" << 0ull;
        QTest::newRow("empty") << "" << 0ull;
        // Leading zeros after the prefix do not change the value.
        QTest::newRow("long hex") << "0x0001F0" << 0x1F0ull;
    }
    void idTexts()
    {
        QFETCH(QString, text);
        QFETCH(qulonglong, value);
        QCOMPARE(qulonglong(GetDeviceInfoThread::onChangeToByte(text)), value);
    }
};

QTEST_GUILESS_MAIN(TestDeviceInfo)
#include "TestDeviceInfo.moc"
