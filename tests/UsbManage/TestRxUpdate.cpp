/*
 * Runs the receiver update, both normal and forced, against a SimLink whose simulated transmitter
 * forwards to a receiver. Each test writes the image rx.bin into a temporary folder that
 * DataManager's fileDir points at, and builds a job with fixed identity strings. It runs the job
 * with runJob and checks the JobOutcome (text, end kind, end-signal count and progress values) and
 * the requests the simulator logged. Fault rows set up the transmitter before the run through a
 * Setup callback. The tests also call the checksum and the timer slot directly.
 */
#include "Common/DataManager.h"
#include "UsbManage/DeviceCommands.h"
#include "UsbManage/GeterUpdateThread.h"
#include "UsbManage/ProtocolClock.h"
#include "support/SimLink.h"

#include <QtTest>

#include <functional>

using Setup = std::function<void(SimTransmitter&)>;
// Registers the setup callback as a metatype so it can be a QTest data column.
Q_DECLARE_METATYPE(Setup)

namespace {

// Gives a repeatable 300-byte image whose bytes vary, so a misplaced block changes the flashed
// contents.
QByteArray pattern(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 37 + 11) & 0xFF);
    return bytes;
}

}  // namespace

// The receiver update (normal and forced) against the simulated transmitter and its receiver:
// the flashed image and identity, the block layout, and each failure text.
class TestRxUpdate : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir folder;
    // The shared DataManager instance. Settings written here (fileDir, progressFlag) are what the
    // jobs read.
    DataManager* store = DataManager::GetInstance();

    // Truncate makes each write replace the whole image, so an empty write leaves an empty file.
    void writeImage(const QByteArray& bytes)
    {
        QFile file(folder.path() + "/rx.bin");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // Both kinds get the same type id, value and image. Only the job class and the version string
    // vary.
    GeterUpdateJob* makeJob(bool forced, const QString& version = "2.15")
    {
        if (forced)
            return new GeterUpdateMustThread("rx.bin", "0x0001F0", "0x12345678", version);
        return new GeterUpdateThread01("rx.bin", "0x0001F0", "0x12345678", version);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        store->dirs.fileDir = folder.path() + "/";
    }
    // Every test starts from the 300-byte image and progress flag "0".
    void init()
    {
        writeImage(pattern(300));
        store->sendorInfo.progressFlag = "0";
    }

    void flashesTheReceiver_data()
    {
        QTest::addColumn<bool>("forced");
        QTest::newRow("normal") << false;
        QTest::newRow("forced") << true;
    }
    // With 300 bytes the image goes out as two blocks: 256 at offset 0 and 44 at offset 256. The
    // second block's checksum is taken over image bytes 256 to 299 only. The announce carries the
    // full size of 300, and the version "2.15" reaches the receiver as major 2, minor 15. The
    // identity is written once, as a write, with 16 bytes built from the job's type id, value and
    // version.
    void flashesTheReceiver()
    {
        QFETCH(bool, forced);
        SimLink sim;
        std::unique_ptr<GeterUpdateJob> job(makeJob(forced));
        const JobOutcome outcome = runJob(job.get());
        QCOMPARE(outcome.text, QString("更新成功"));
        QCOMPARE(outcome.end, JobOutcome::Success);
        QCOMPARE(outcome.endSignals, 1);
        QCOMPARE(outcome.progress.first(), 0);
        QVERIFY(outcome.progress.contains(40));  // the receiver's own percentages
        QCOMPARE(outcome.progress.last(), 100);
        QVERIFY(QFile::exists(folder.path() + "/rx.bin"));  // the image stays

        const SimReceiver& rx = sim.tx->receiver;
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(rx.firmware.data()), int(rx.firmware.size())),
                 pattern(300));
        QCOMPARE(int(rx.firmwareMajor), 2);
        QCOMPARE(int(rx.firmwareMinor), 15);
        QCOMPARE(rx.pendingTypeId, 0x1F0u);
        QCOMPARE(rx.pendingValue, 0x12345678u);

        const auto identity = sim.requests(CmdRxInfo);
        QCOMPARE(int(identity.size()), 1);
        QCOMPARE(identity[0].param[0], quint32(DirWrite));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(identity[0].data.data()), 16).toHex(),
                 QByteArray("f00100000f0200000000000078563412"));

        const auto blocks = sim.requests(CmdRxWriteBlock);
        QCOMPARE(int(blocks.size()), 2);
        QCOMPARE(blocks[0].param[2], 0u);
        QCOMPARE(blocks[0].param[3], 256u);
        QCOMPARE(blocks[1].param[2], 256u);
        QCOMPARE(blocks[1].param[3], 44u);
        const QByteArray image = pattern(300);
        QCOMPARE(blocks[1].param[1], GeterUpdateJob::blockChecksum(
                     reinterpret_cast<const unsigned char*>(image.constData()) + 256, 44));
        QCOMPARE(sim.requests(CmdRxUpdateBegin).front().param[0], 300u);

        const auto control = sim.requests(CmdRxControl);
        QCOMPARE(control.front().param[1], quint32(RxControlFlash));
        QCOMPARE(control.back().param[1], quint32(RxControlExit));
    }

    // Each row breaks one step and gives the exact failure text. The leaves column says whether
    // the last receiver-control request was the exit command. Rows where the receiver itself fails
    // or stalls expect it; transport faults do not. When the state is never answered the job still
    // ends once with an error, but with an empty text.
    void deviceFaults_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("leaves");  // the job sent the leave command itself

        auto row = [](const char* name, Setup setup, const char* text, bool leaves) {
            QTest::newRow(name) << setup << QString::fromUtf8(text) << leaves;
        };
        // After a refused mode only the mode request itself may appear in the log.
        row("receiver link refused", [](SimTransmitter& t) { t.faults.refusedModes = {ModeRxLink}; },
            "发射机异常，请检查设备正常再试!", false);
        row("transmitter silent on the mode", [](SimTransmitter& t) { t.faults.silentCommands = {CmdSetMode}; },
            "未接收到遥控器返回数据，等待超时!", false);
        row("blocks not answered", [](SimTransmitter& t) { t.faults.silentCommands = {CmdRxWriteBlock}; },
            "更新失败！请重试！失败原因：未接收到数据返回!", false);
        row("blocks refused", [](SimTransmitter& t) { t.faults.wrongResultCommands = {CmdRxWriteBlock}; },
            "更新失败！请重试！失败原因：未接收到数据返回!", false);
        // The link drops after four writes, partway through sending the blocks.
        row("unplugged while sending blocks", [](SimTransmitter& t) { t.faults.unplugAfterWrites = 4; },
            "更新失败！请重试！失败原因：未接收到数据返回!", false);
        row("receiver reports failure", [](SimTransmitter& t) { t.receiver.outcome = SimReceiver::Outcome::Fail; },
            "升级失败!", true);
        row("receiver reports time-out", [](SimTransmitter& t) { t.receiver.outcome = SimReceiver::Outcome::TimeOut; },
            "请让接收机进入强制更新状态再试!", true);
        row("receiver makes no progress", [](SimTransmitter& t) { t.receiver.outcome = SimReceiver::Outcome::Stall; },
            "请让接收机进入强制更新状态再试!", true);
        row("state never answered", [](SimTransmitter& t) { t.faults.silentCommands = {CmdRxUpdateState}; },
            "", false);
        row("state reply with an error word", [](SimTransmitter& t) { t.faults.wrongResultCommands = {CmdRxUpdateState}; },
            "升级失败!", false);
    }
    // Every fault must end the job exactly once, and as an error.
    void deviceFaults()
    {
        QFETCH(Setup, setup);
        QFETCH(QString, text);
        QFETCH(bool, leaves);
        SimLink sim;
        setup(*sim.tx);
        std::unique_ptr<GeterUpdateJob> job(makeJob(false));
        const JobOutcome outcome = runJob(job.get());
        QCOMPARE(outcome.text, text);
        QCOMPARE(outcome.end, JobOutcome::Error);
        QCOMPARE(outcome.endSignals, 1);
        const auto control = sim.requests(CmdRxControl);
        QCOMPARE(!control.empty() && control.back().param[1] == RxControlExit, leaves);
        if (text == QString("发射机异常，请检查设备正常再试!"))
            QCOMPARE(sim.tx->requests.size(), size_t(1));  // nothing after the refused mode
    }

    // Every new percentage restarts the poll count; a receiver that keeps reporting the same one
    // is given up once its percentage has not risen for 30 s.
    void stuckPercentageEndsAfterThirtySeconds()
    {
        // protocolMs turns wall-clock time into protocol time by the clock's speedup. The bounds
        // allow the 30 s give-up but reject a run that takes twice as long.
        SimLink sim;
        sim.tx->receiver.outcome = SimReceiver::Outcome::Stuck;
        std::unique_ptr<GeterUpdateJob> job(makeJob(false));
        QElapsedTimer timer;
        timer.start();
        const JobOutcome outcome = runJob(job.get());
        const double protocolMs = timer.elapsed() * ProtocolClock::speedup();
        QCOMPARE(outcome.text, QString("请让接收机进入强制更新状态再试!"));
        QCOMPARE(outcome.endSignals, 1);
        QVERIFY(outcome.progress.contains(40));
        QVERIFY2(protocolMs >= 30000 && protocolMs < 60000, qPrintable(QString::number(protocolMs)));
        QCOMPARE(sim.requests(CmdRxControl).back().param[1], quint32(RxControlExit));
    }

    // A missing reply to the size announce does not stop the update from succeeding.
    void unansweredAnnounceIsNoFailure()
    {
        SimLink sim;
        sim.tx->faults.silentCommands = {CmdRxUpdateBegin};
        std::unique_ptr<GeterUpdateJob> job(makeJob(false));
        QCOMPARE(runJob(job.get()).text, QString("更新成功"));
    }

    // The first forced update of the process gets three handshake windows, later ones one; a
    // silent transmitter then fails on the first block.
    void forcedHandshakeRetriesOncePerProcess()
    {
        // Resets the per-process counter so that this test sees the first forced update again.
        // Each handshake window reports progress 0 once, so counting the zeros counts windows: 3,
        // then 1.
        sendTimes02 = 0;
        for (int expectedWindows : {3, 1}) {
            SimLink sim;
            sim.tx->faults.silentCommands = {CmdSetMode, CmdRxWriteBlock};
            std::unique_ptr<GeterUpdateJob> job(makeJob(true));
            const JobOutcome outcome = runJob(job.get());
            QCOMPARE(outcome.text, QString("更新失败！请重试！失败原因：未接收到数据返回!"));
            QCOMPARE(int(outcome.progress.count(0)), expectedWindows);
        }
    }

    // An empty image fails before any request reaches the transmitter.
    void emptyImageIsRefused()
    {
        writeImage(QByteArray());
        SimLink sim;
        std::unique_ptr<GeterUpdateJob> job(makeJob(false));
        QCOMPARE(runJob(job.get()).text, QString("升级失败!"));
        QVERIFY(sim.tx->requests.empty());
    }

    // A version with no dot flashes as major 7, minor 0.
    void versionWithoutMinor()
    {
        SimLink sim;
        std::unique_ptr<GeterUpdateJob> job(makeJob(false, "7"));
        QCOMPARE(runJob(job.get()).text, QString("更新成功"));
        QCOMPARE(int(sim.tx->receiver.firmwareMajor), 7);
        QCOMPARE(int(sim.tx->receiver.firmwareMinor), 0);
    }

    // The expected values are the one's complement of the low byte of the byte sum. For example,
    // 18 bytes of 0xFF plus 0x46 sum to 0x1234, whose low byte 0x34 inverts to 0xCB. A single 0x01
    // gives 0xFE, and all zeros give 0xFF.
    void blockChecksums_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<uint>("checksum");
        QByteArray sum1234(0x1234 / 0xFF, '\xFF');
        sum1234.append(char(0x1234 % 0xFF));
        QTest::newRow("sum 0x1234") << sum1234 << 0xCBu;
        QTest::newRow("single 0x01") << QByteArray(1, '\x01') << 0xFEu;
        QTest::newRow("all zero") << QByteArray(256, '\0') << 0xFFu;
    }
    void blockChecksums()
    {
        QFETCH(QByteArray, block);
        QFETCH(uint, checksum);
        QCOMPARE(uint(GeterUpdateJob::blockChecksum(reinterpret_cast<const unsigned char*>(block.constData()),
                                                    block.size())), checksum);
    }

    void progressByBytesOnlyWithFlag_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<int>("emitted");
        QTest::newRow("flag 1") << "1" << 1;
        QTest::newRow("flag 0") << "0" << 0;
        QTest::newRow("flag empty") << "" << 0;
    }
    // Calls the timer slot directly, without running the job. Only flag "1" reports progress by
    // bytes, and 100 of 300 bytes sent gives 33 after integer truncation.
    void progressByBytesOnlyWithFlag()
    {
        QFETCH(QString, flag);
        QFETCH(int, emitted);
        store->sendorInfo.progressFlag = flag;
        std::unique_ptr<GeterUpdateJob> job(makeJob(false));
        QSignalSpy spy(job.get(), &GeterUpdateJob::sendProgress);
        job->sentSize = 100;
        job->onTimeSlot();
        QCOMPARE(spy.count(), emitted);
        if (emitted)
            QCOMPARE(spy.first().at(0).toInt(), 33);
    }
};

QTEST_GUILESS_MAIN(TestRxUpdate)
#include "TestRxUpdate.moc"
