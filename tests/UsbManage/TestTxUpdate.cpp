/*
 * Runs the transmitter firmware update against a SimLink simulated transmitter. The update has two
 * images: tx.bin for internal flash and an optional flash image for external flash, both in a
 * temporary folder that DataManager's fileDir points at. The asserts show that the job's
 * constructor takes in both files, and that they no longer exist afterwards, and that it sets
 * totalSize. runJob then drives erase, block writes, CRC-16, flash erase and writes, CRC-32 and
 * reset. Fault rows reshape the simulator through a Setup callback and pin each failure text.
 * Other tests call the progress slot directly.
 */
#include "Common/DataManager.h"
#include "UsbManage/DeviceCommands.h"
#include "UsbManage/SendorUpdateThread.h"
#include "SimChecksums.h"
#include "support/SimLink.h"

#include <QtTest>

#include <functional>

using Setup = std::function<void(SimTransmitter&)>;
Q_DECLARE_METATYPE(Setup)

namespace {

QByteArray pattern(int size, int seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // A seeded linear congruential sequence taking the top byte of each state, so each seed gives
    // a different repeatable image.
    quint32 state = 0x9E3779B9u * quint32(seed + 1);
    for (int i = 0; i < size; ++i) {
        state = state * 1664525u + 1013904223u;
        bytes[i] = char(state >> 24);
    }
    return bytes;
}

}  // namespace

// The transmitter firmware update against the simulated transmitter: the device's memory after
// a run, the block and erase layout, each fault's failure text, and the refusal of bad images.
class TestTxUpdate : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir folder;
    DataManager* store = DataManager::GetInstance();

    // Writes both images, then builds the job. The job is returned to the caller, who owns it.
    SendorUpdateThread* makeJob(const QByteArray& firmware, const QByteArray& flash)
    {
        auto write = [this](const QString& name, const QByteArray& bytes) {
            QFile file(folder.path() + "/" + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        write("tx.bin", firmware);
        write("tx-flash.bin", flash);
        return new SendorUpdateThread("tx.bin", "tx-flash.bin");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        store->dirs.fileDir = folder.path() + "/";
    }

    // Uses a 600-byte firmware, which splits into blocks of 256, 256 and 88 bytes. The
    // 0x18000-byte flash image starts at 0x80000 and ends at 0x97FFF, so the blocks erased are
    // 0x80000 and 0x90000. The flash writes number 0x18000 / 256 = 384, so the total is 3 + 384
    // block requests.
    void updatesBothMemories()
    {
        SimLink sim;
        const QByteArray firmware = pattern(600, 1);
        const QByteArray flash = pattern(0x18000, 2);
        std::unique_ptr<SendorUpdateThread> job(makeJob(firmware, flash));
        // Once the job is built the images are gone from the folder, yet the run below still
        // writes them.
        QVERIFY(!QFile::exists(folder.path() + "/tx.bin"));
        QVERIFY(!QFile::exists(folder.path() + "/tx-flash.bin"));
        QCOMPARE(job->totalSize, 600 + 0x18000);

        const JobOutcome outcome = runJob(job.get());
        QCOMPARE(outcome.text, QString("更新成功"));
        QCOMPARE(outcome.end, JobOutcome::Success);
        QCOMPARE(outcome.endSignals, 1);
        QCOMPARE(outcome.progress.last(), 100);

        const SimTransmitter& tx = *sim.tx;
        // Compares signed QByteArray bytes with the device's unsigned bytes through quint8.
        QVERIFY(std::equal(firmware.begin(), firmware.end(), tx.internalFlash.begin(),
                           [](char a, unsigned char b) { return quint8(a) == b; }));
        QCOMPARE(tx.firmwareLength, 600u);
        QVERIFY(std::equal(flash.begin(), flash.end(), tx.externalFlash.begin(),
                           [](char a, unsigned char b) { return quint8(a) == b; }));
        QCOMPARE(tx.erasedFlashBlocks, (std::vector<std::uint32_t>{0x80000, 0x90000}));
        QCOMPARE(tx.resets, 1);

        const auto internal = sim.requests(CmdWriteFirmwareBlock);
        QCOMPARE(int(internal.size()), 3 + 0x18000 / 256);
        // Internal block parameters are address, length and memory 1. The last block starts at 512
        // and carries 88 bytes, for 600 in all.
        const quint32 expected[3][3] = {{0, 256, 1}, {256, 256, 1}, {512, 88, 1}};
        for (int i = 0; i < 3; ++i)
            for (int p = 0; p < 3; ++p)
                QCOMPARE(internal[i].param[p], expected[i][p]);
        // The first external block starts at 0x80000 and uses memory 2.
        QCOMPARE(internal[3].param[0], 0x80000u);
        QCOMPARE(internal[3].param[2], 2u);
        // The last internal block is zero-padded.
        QVERIFY(std::all_of(internal[2].data.begin() + 88, internal[2].data.end(),
                            [](auto b) { return b == 0; }));

        const auto erase = sim.requests(CmdEraseFirmware);
        QVERIFY(!erase.empty());
        // The erase carries the firmware length, which the device keeps as firmwareLength.
        QCOMPARE(erase[0].param[0], 600u);
        const auto crc32 = sim.requests(CmdGetFlashCrc32);
        // The final CRC-32 request covers all 0x18000 flash bytes.
        QCOMPARE(crc32.back().param[1], 0x18000u);
        QCOMPARE(crc32.back().param[2], 0xFFFFFFFFu);
        // The reset is the last request, sent only after every check has passed.
        QCOMPARE(sim.tx->requests.back().command, quint32(CmdResetDevice));
    }

    // Each row breaks one step of a run with 1000 bytes of firmware and 0x12000 bytes of flash,
    // and gives the exact failure text.
    void deviceFaults_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("text");

        auto row = [](const char* name, Setup setup, const char* text) {
            QTest::newRow(name) << setup << QString::fromUtf8(text);
        };
        row("update mode not answered", [](SimTransmitter& t) { t.faults.silentCommands = {CmdSetMode}; },
            "进入固件更新模式失败！未接收到遥控器的数据返回！请重新进行更新操作!");
        // Writes failing from the first one are reported as a failure to enter update mode.
        row("writes fail from the start", [](SimTransmitter& t) { t.faults.failWritesAfter = 0; },
            "进入固件更新模式失败！未接收到遥控器的数据返回！请重新进行更新操作!");
        // Well after the window's last read (about 31 s: each pass waits 5 s before it reads).
        row("erase answered after 30 s", [](SimTransmitter& t) {
                t.faults.lateCommands = {CmdEraseFirmware};
                t.faults.lateReplyMs = 40000;
            }, "清除固件失败，请重新进行更新操作!");
        row("blocks not answered", [](SimTransmitter& t) { t.faults.silentCommands = {CmdWriteFirmwareBlock}; },
            "更新失败！请重试！失败原因：未接收到固件数据返回!");
        row("blocks answered with another address", [](SimTransmitter& t) { t.faults.wrongResultCommands = {CmdWriteFirmwareBlock}; },
            "更新失败！请重试！失败原因：未接收到固件数据返回!");
        row("blocks answered as another command", [](SimTransmitter& t) { t.faults.wrongEchoCommands = {CmdWriteFirmwareBlock}; },
            "更新失败！请重试！失败原因：未接收到固件数据返回!");
        row("CRC-16 not answered", [](SimTransmitter& t) { t.faults.silentCommands = {CmdGetFirmwareCrc16}; },
            "更新失败！请重试！失败原因：未接收到CRC校验数据返回!");
        row("CRC-16 wrong", [](SimTransmitter& t) { t.faults.wrongResultCommands = {CmdGetFirmwareCrc16}; },
            "更新失败！请重试！失败原因：CRC校验错误!");
        // The cut report still holds the command word; its CRC word is missing, not zero.
        row("CRC-16 only in short reports", [](SimTransmitter& t) {
                t.faults.shortReportCommands = {CmdGetFirmwareCrc16};
                t.faults.shortReportLength = 12;
            }, "更新失败！请重试！失败原因：未接收到CRC校验数据返回!");
        row("CRC-16 with bits above 16", [](SimTransmitter& t) {
                t.setHandler(CmdGetFirmwareCrc16, [](SimTransmitter& d, const SimRequest&, SimReply& r) {
                    // The low 16 bits are the right CRC, but setting bit 16 must still count as a
                    // mismatch.
                    r.result[2] = SimChecksums::crc16(d.internalFlash.data(), d.firmwareLength - 2) | 0x10000;
                });
            }, "更新失败！请重试！失败原因：CRC校验错误!");
        row("flash erase not answered", [](SimTransmitter& t) { t.faults.silentCommands = {CmdEraseFlashBlock}; },
            "更新失败！请重试！失败原因：未接收到擦除外部flash数据返回!");
        // 1000 bytes of firmware take 4 internal writes, so the link drops after 40 writes, well
        // into the 288 flash writes.
        row("unplugged while writing the flash", [](SimTransmitter& t) { t.faults.unplugAfterWrites = 40; },
            "更新失败！请重试！失败原因：未接收到写入外部flash数据返回!");
        row("CRC-32 not answered", [](SimTransmitter& t) { t.faults.silentCommands = {CmdGetFlashCrc32}; },
            "更新失败！请重试！失败原因：未接收到CRC32校验数据返回!");
        row("CRC-32 wrong", [](SimTransmitter& t) { t.faults.wrongResultCommands = {CmdGetFlashCrc32}; },
            "更新失败! 请重试! 失败原因：CRC32校验错误!");
    }
    // No fault may end in a reset, and each fault ends the job once, as an error.
    void deviceFaults()
    {
        QFETCH(Setup, setup);
        QFETCH(QString, text);
        SimLink sim;
        setup(*sim.tx);
        std::unique_ptr<SendorUpdateThread> job(makeJob(pattern(1000, 3), pattern(0x12000, 4)));
        const JobOutcome outcome = runJob(job.get());
        QCOMPARE(outcome.text, text);
        QCOMPARE(outcome.end, JobOutcome::Error);
        QCOMPARE(outcome.endSignals, 1);
        QCOMPARE(sim.tx->resets, 0);
    }

    // A block acknowledged with another address is sent again within its own window.
    void wrongAddressResendsTheBlock()
    {
        SimLink sim;
        const auto write = sim.tx->handler(CmdWriteFirmwareBlock);
        // The counter is shared through a pointer so that all copies of the handler spoil only the
        // first reply for address 256. The filter on memory 1 counts only the internal block at
        // 256, which must then have been sent twice.
        auto spoil = std::make_shared<int>(1);
        sim.tx->setHandler(CmdWriteFirmwareBlock,
                           [write, spoil](SimTransmitter& d, const SimRequest& r, SimReply& reply) {
                               write(d, r, reply);
                               if (r.param[0] == 256 && (*spoil)-- > 0)
                                   reply.result[0] = 0x9999;
                           });
        const QByteArray firmware = pattern(600, 7);
        std::unique_ptr<SendorUpdateThread> job(makeJob(firmware, pattern(0x100, 8)));
        QCOMPARE(runJob(job.get()).text, QString("更新成功"));
        const auto blocks = sim.requests(CmdWriteFirmwareBlock);
        QCOMPARE(std::count_if(blocks.begin(), blocks.end(), [](const SimRequest& r) {
                     return r.param[0] == 256 && r.param[2] == 1;
                 }), 2L);
    }

    // Write flash without erasing it first and the checksum tells: the simulated flash only
    // clears bits, like the real one.
    void unerasedFlashFailsTheCheck()
    {
        // The erase is answered, but the first 1000 bytes stay 0x0F. The simulated write only
        // clears bits, so the written image differs and the CRC-16 fails.
        SimLink sim;
        sim.tx->setHandler(CmdEraseFirmware, [](SimTransmitter& d, const SimRequest& r, SimReply&) {
            d.firmwareLength = r.param[0];  // answers, but erases nothing
        });
        std::fill(sim.tx->internalFlash.begin(), sim.tx->internalFlash.begin() + 1000, 0x0F);
        std::unique_ptr<SendorUpdateThread> job(makeJob(pattern(1000, 5), pattern(0x100, 6)));
        QCOMPARE(runJob(job.get()).text, QString("更新失败！请重试！失败原因：CRC校验错误!"));
    }

    // A release without flash image names no second file: the update erases and writes nothing
    // there and compares the CRC-32 of no bytes.
    void releaseWithoutFlashImageUpdatesTheFirmwareOnly()
    {
        // Filling with 0x3C shows any write to external flash. Only one CRC-32 request may follow,
        // over 0 bytes, and the firmware still ends with a reset.
        SimLink sim;
        std::fill(sim.tx->externalFlash.begin(), sim.tx->externalFlash.begin() + 0x100, 0x3C);
        const QByteArray firmware = pattern(600, 9);
        QFile file(folder.path() + "/tx.bin");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(firmware);
        file.close();
        SendorUpdateThread job("tx.bin", QString());
        const JobOutcome outcome = runJob(&job);
        QCOMPARE(outcome.text, QString("更新成功"));
        QCOMPARE(outcome.endSignals, 1);

        QVERIFY(std::equal(firmware.begin(), firmware.end(), sim.tx->internalFlash.begin(),
                           [](char a, unsigned char b) { return quint8(a) == b; }));
        QVERIFY(sim.requests(CmdEraseFlashBlock).empty());
        for (const SimRequest& block : sim.requests(CmdWriteFirmwareBlock))
            QCOMPARE(block.param[2], quint32(FlashInternal));
        QVERIFY(std::all_of(sim.tx->externalFlash.begin(), sim.tx->externalFlash.begin() + 0x100,
                            [](auto b) { return b == 0x3C; }));
        const auto crc32 = sim.requests(CmdGetFlashCrc32);
        QCOMPARE(int(crc32.size()), 1);
        QCOMPARE(crc32[0].param[1], 0u);
        QCOMPARE(sim.tx->resets, 1);
    }

    // Empty firmware, or an image one byte over its maximum, is refused before any request is
    // sent.
    void badImagesAreRefused_data()
    {
        QTest::addColumn<int>("firmwareSize");
        QTest::addColumn<int>("flashSize");
        QTest::newRow("empty firmware") << 0 << 256;
        QTest::newRow("empty firmware and flash") << 0 << 0;
        QTest::newRow("firmware beyond 3,000,000 bytes") << SendorUpdateThread::MaxInternalSize + 1 << 256;
        QTest::newRow("flash beyond 10,000,000 bytes") << 256 << SendorUpdateThread::MaxExternalSize + 1;
    }
    void badImagesAreRefused()
    {
        QFETCH(int, firmwareSize);
        QFETCH(int, flashSize);
        SimLink sim;
        std::unique_ptr<SendorUpdateThread> job(
            makeJob(QByteArray(firmwareSize, '\x11'), QByteArray(flashSize, '\x22')));
        const JobOutcome outcome = runJob(job.get());
        QCOMPARE(outcome.end, JobOutcome::Error);
        QCOMPARE(outcome.text, QString("更新失败！请重试！失败原因：固件文件无效!"));
        QVERIFY(sim.tx->requests.empty());  // nothing erased, nothing sent
    }

    // Missing files leave totalSize at 0 and fail with the invalid-file text.
    void missingFilesAreRefused()
    {
        SimLink sim;
        SendorUpdateThread job("absent.bin", "absent-flash.bin");
        QCOMPARE(job.totalSize, 0);
        QCOMPARE(runJob(&job).text, QString("更新失败！请重试！失败原因：固件文件无效!"));
        QVERIFY(sim.tx->requests.empty());
    }

    // A flash image the entry names but that never arrived, or arrived empty, must not pass for
    // a release without flash data: the update is refused before anything is erased. Without a
    // name it is such a release.
    void flashImageByName_data()
    {
        QTest::addColumn<QString>("flashName");
        QTest::addColumn<bool>("arrivedEmpty");  // the named file is there, without a byte
        QTest::addColumn<QString>("text");
        QTest::newRow("named, never arrived") << "absent-flash.bin" << false << "更新失败！请重试！失败原因：固件文件无效!";
        QTest::newRow("named, arrived empty") << "empty-flash.bin" << true << "更新失败！请重试！失败原因：固件文件无效!";
        QTest::newRow("none named") << "" << false << "更新成功";
    }
    void flashImageByName()
    {
        QFETCH(QString, flashName);
        QFETCH(bool, arrivedEmpty);
        QFETCH(QString, text);
        SimLink sim;
        QFile firmware(folder.path() + "/tx.bin");
        QVERIFY(firmware.open(QIODevice::WriteOnly));
        firmware.write(pattern(600, 4));
        firmware.close();
        // Opening the file for writing creates it without bytes, and it closes when this block
        // ends.
        if (arrivedEmpty) {
            QFile flash(folder.path() + "/" + flashName);
            QVERIFY(flash.open(QIODevice::WriteOnly));
        }
        SendorUpdateThread job("tx.bin", flashName);
        QCOMPARE(runJob(&job).text, text);
        // For a named image that is missing or empty, the device must see no request, no internal
        // erase and no reset.
        if (!flashName.isEmpty()) {
            QVERIFY(sim.tx->requests.empty());
            QCOMPARE(sim.tx->internalErases, 0);
            QCOMPARE(sim.tx->resets, 0);
        }
    }

    // totalSize here is 1000 + 2000 = 3000. 1000 sent gives 33, and all 3000 sent still shows 99.
    void progressByTime_data()
    {
        QTest::addColumn<int>("sent");
        QTest::addColumn<int>("percent");
        QTest::newRow("a third") << 1000 << 33;
        QTest::newRow("all sent shows 99") << 3000 << 99;
        QTest::newRow("nothing") << 0 << 0;
    }
    void progressByTime()
    {
        QFETCH(int, sent);
        QFETCH(int, percent);
        std::unique_ptr<SendorUpdateThread> job(makeJob(QByteArray(1000, 'a'), QByteArray(2000, 'b')));
        QSignalSpy spy(job.get(), &SendorUpdateThread::sendProgress);
        job->sentSize = sent;
        job->onTimeSlot();
        QCOMPARE(spy.takeFirst().at(0).toInt(), percent);
    }

    // With both images missing the total is 0, and the first progress reported is 0.
    void progressWithoutImages()
    {
        SendorUpdateThread job("absent.bin", "absent-flash.bin");
        QSignalSpy spy(&job, &SendorUpdateThread::sendProgress);
        job.onTimeSlot();
        QCOMPARE(spy.takeFirst().at(0).toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TestTxUpdate)
#include "TestTxUpdate.moc"
