/*
 * Drives the model export job (OutputThread) against a simulated transmitter and checks the file
 * it writes. Each test starts in init with cleared model state, a new temporary directory and a
 * newly attached SimTransmitter. The test ticks slots into the DataManager singleton through
 * choose, runs the job through a JobRecorder, then checks the recorded ending, the progress values
 * and the file, which is read back through ModelFile::split and parseTrailer. Fault rows change
 * the simulator before the run and expect an earlier file at the target to survive byte for byte.
 * The simulator's request log shows which chunks were asked for and at what offsets.
 */
#include "Common/DataManager.h"
#include "UsbManage/DeviceCommands.h"
#include "UsbManage/ModelFile.h"
#include "UsbManage/OutputThread.h"
#include "support/DeviceAttach.h"
#include "support/TestSpeed.h"
#include "support/JobRecorder.h"
#include "support/SimModels.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <functional>
#include <sys/resource.h>

using Setup = std::function<void(SimTransmitter&)>;
// Registers the callback type so data rows can carry a per-row change to the simulator through
// QFETCH.
Q_DECLARE_METATYPE(Setup)

namespace {

// Written to the target before each fault run; after a failed export the target must still read
// exactly these bytes.
const QByteArray Earlier = "an earlier export that must survive";

QByteArray bytesOf(const std::vector<std::uint8_t>& v)
{
    // Turns the simulator's byte vectors into a QByteArray so they compare directly with file
    // contents. The size is narrowed to int.
    return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size()));
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A missing or unopenable file reads as empty, so a target that is gone fails the comparison
    // against Earlier rather than stopping the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Exporting models from the simulated transmitter into a model file.
class TestModelExport : public QObject
{
    Q_OBJECT

private:
    // Attached anew in init and released in cleanup. Its requests log records every command the
    // job sent, its faults steer the failures and its modelStore holds the data being exported.
    std::shared_ptr<SimTransmitter> tx;
    // A fresh directory per test keeps each directory listing limited to that test's own files.
    QScopedPointer<QTemporaryDir> dir;

    QString target() const { return dir->filePath("models.kqmdl"); }

    // Ticks the models of the given slots, named as the model list shows them.
    static void choose(const QList<int>& slotList)
    {
        // The export job takes its selection from this shared singleton list, so it is cleared
        // first; otherwise ticks from an earlier test would carry over.
        auto& chosen = DataManager::GetInstance()->exportModels;
        chosen.clear();
        for (int slot : slotList) {
            QByteArray field = QByteArray::fromStdString(SimModels::modelName(slot));
            // Pads the name with NULs up to the 20-byte field, so a 7-byte name gets 13 NULs. This
            // matches the NUL-filled text the model list shows.
            field.append(QByteArray(20 - field.size(), '\0'));
            chosen.append({QString::fromUtf8(field.constData(), 20), slot, 1});
        }
    }
    // Consecutive slots, for example range(1, 29) gives slots 1 to 29.
    static QList<int> range(int from, int count)
    {
        QList<int> list;
        for (int i = 0; i < count; ++i)
            list << from + i;
        return list;
    }
    void exportTo(const QString& path, JobRecorder& recorder)
    {
        OutputThread job(path);
        recorder.run(&job);
    }
    QList<quint32> chunkOffsets(std::uint32_t block) const
    {
        QList<quint32> offsets;
        // Collects the offset (param[2]) of each data command whose block (param[1]) matches, in
        // the order the commands were sent.
        for (const SimRequest& r : tx->requests) {
            if (r.command == CmdModelData && r.param[1] == block)
                offsets << r.param[2];
        }
        return offsets;
    }

private slots:
    // Set once for the whole class, before any test runs.
    void initTestCase() { setTestSpeedup(5); }
    void init()
    {
        // Model state shared between tests is cleared before the directory and simulator are
        // created, so each test starts from the same store.
        SimModels::clearModelState();
        dir.reset(new QTemporaryDir);
        // The tests below rely on the product id 0x5750, 30 slots, 0x800-byte models and a
        // 300-byte system block given here.
        tx = SimModels::attachNew(0x5750, {30, 0x800, 300, 30});
    }
    void cleanup()
    {
        // Every simulated device is detached before the test drops its own reference to the
        // simulator.
        DeviceAttach::detachAll();
        tx.reset();
    }

    void fileHoldsTheChosenModels_data()
    {
        QTest::addColumn<QList<int>>("slotList");
        QTest::addColumn<int>("systemSize");
        // Selecting all 30 slots adds the 300-byte system block to the file; any smaller selection
        // leaves it out, so systemSize is 0.
        QTest::newRow("every slot carries the system block") << range(0, 30) << 300;
        QTest::newRow("one slot fewer leaves it out") << range(1, 29) << 0;
        QTest::newRow("two models in chosen order") << QList<int>{7, 2} << 0;
    }
    void fileHoldsTheChosenModels()
    {
        QFETCH(QList<int>, slotList);
        QFETCH(int, systemSize);
        choose(slotList);
        JobRecorder recorder;
        exportTo(target(), recorder);
        QCOMPARE(recorder.ending(), QString::fromUtf8("success: 导出模型文件成功"));

        const QByteArray file = readAll(target());
        const int count = slotList.size();
        // The file is the models, then the system block, then the fixed trailer. For two models
        // with no system block that is 2 * 0x800 + 0 + ModelTrailerSize bytes.
        QCOMPARE(file.size(), count * 0x800 + systemSize + ModelTrailerSize);
        const ModelFileParts parts = ModelFile::split(file);
        QVERIFY(parts.modelsFit);
        const ModelConfigInfo& info = parts.info;
        // The trailer header repeats what the transmitter reported: the product id and two info
        // words taken from the simulator's store.
        QCOMPARE(ModelFile::word(info.productId), 0x5750u);
        QCOMPARE(ModelFile::word(info.infoResult2), tx->modelStore.infoResult2);
        QCOMPARE(ModelFile::word(info.infoResult4), tx->modelStore.infoResult4);
        // The four info bytes are expected to be 1, 0, 0, 0 whatever is selected.
        QCOMPARE(QByteArray(info.infoData, 4), QByteArray("\x01\x00\x00\x00", 4));
        QCOMPARE(info.modelCount, count);
        QCOMPARE(info.systemSize, systemSize);
        QCOMPARE(parts.systemBlock, systemSize ? bytesOf(tx->modelStore.systemBlock) : QByteArray());
        // The trailer is also parsed directly from the last ModelTrailerSize bytes, so the entries
        // are checked by a second path besides split.
        const ModelConfigInfo reread = ModelFile::parseTrailer(file.right(ModelTrailerSize));
        for (int j = 0; j < count; ++j) {
            const int slot = slotList.at(j);
            const ModelEntryInfo& entry = reread.entries[j];
            // Stored names are NUL-filled to 20 bytes; with the NULs removed they must equal the
            // simulator's name.
            QCOMPARE(ModelFile::entryName(entry).remove(QChar(0)),
                     QString::fromStdString(SimModels::modelName(slot)));
            QCOMPARE(entry.slot, slot);
            QCOMPARE(entry.nameLength, int(SimModels::modelName(slot).size()));
            QCOMPARE(entry.size, 0x800);
            // Entries follow the chosen order, with entry j at j * 0x800 in the model area. With
            // {7, 2}, slot 7 is at offset 0 and slot 2 at 0x800.
            QCOMPARE(entryOffset(file, j), quint32(j * 0x800));
            QCOMPARE(parts.modelArea.mid(j * 0x800, 0x800), bytesOf(tx->modelStore.models[slot]));
        }
        // The transmitter is left in the export mode once the job ends.
        QCOMPARE(tx->mode, quint32(ModeModelExport));
    }

    void readsInChunksOfAReport()
    {
        choose(range(0, 30));
        JobRecorder recorder;
        exportTo(target(), recorder);
        QVERIFY(recorder.endedOnce());
        // Reads go in 256-byte chunks. The 300-byte system block takes two reads (at 0 and 256),
        // and a 0x800 model takes eight (0 to 1792).
        QCOMPARE(chunkOffsets(BlockSystem), (QList<quint32>{0, 256}));
        QCOMPARE(chunkOffsets(BlockModelBase + 4),
                 (QList<quint32>{0, 256, 512, 768, 1024, 1280, 1536, 1792}));
    }

    void progressThenSuccess()
    {
        choose({0, 1, 2});
        JobRecorder recorder;
        exportTo(target(), recorder);
        // There is one step per model, 33, 66 and 100 for three models, then 95 and a final 100
        // while the job finishes.
        QCOMPARE(recorder.progress, (QList<int>{0, 33, 66, 100, 95, 100}));
        QVERIFY(recorder.endedOnce());
    }

    void unansweredNameLengthsAreNoFailure()
    {
        // Name-length requests get no reply. The export still succeeds exactly once, and the entry
        // records length 0 while keeping its slot.
        tx->faults.silentCommands = {CmdModelName};
        choose({3, 4});
        JobRecorder recorder;
        exportTo(target(), recorder);
        QVERIFY(recorder.endedOnce());
        QCOMPARE(recorder.successes.size(), 1);
        const ModelConfigInfo info = ModelFile::split(readAll(target())).info;
        QCOMPARE(info.entries[1].nameLength, 0);
        QCOMPARE(info.entries[1].slot, 4);
    }

    // A name answer for another slot must not give the model its length.
    void lateNameAnswerIsNotTaken()
    {
        // Shared with the handler, so only the first answer for slot 4 is falsified.
        auto first = std::make_shared<bool>(true);
        tx->setHandler(CmdModelName, [first](SimTransmitter& d, const SimRequest& r,
                                             SimReply& reply) {
            // A normal answer echoes the requested slot in result[1] and the name's length in
            // result[2].
            reply.result[1] = r.param[1];
            reply.result[2] = std::uint32_t(d.modelStore.nameOf(int(r.param[1])).size());
            if (r.param[1] == 4 && *first) {
                *first = false;
                // The first answer for slot 4 claims slot 3 with length 99. The exporter has to
                // reject it and use the later correct answer.
                reply.result[1] = 3;
                reply.result[2] = 99;
            }
        });
        choose({3, 4});
        JobRecorder recorder;
        exportTo(target(), recorder);
        QVERIFY(recorder.endedOnce());
        const ModelConfigInfo info = ModelFile::split(readAll(target())).info;
        // Both entries end with length 7; the 99 from the mismatched answer was never stored.
        QCOMPARE(info.entries[0].nameLength, 7);
        QCOMPARE(info.entries[1].nameLength, 7);
    }

    void faultsLeaveTheEarlierFile_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QList<int>>("slotList");
        QTest::addColumn<QString>("text");

        // Two endings shared by many of the rows below.
        const QString gone = QString::fromUtf8("USB线已断开，请检查连接");
        const QString incomplete = QString::fromUtf8("模型导出失败！原因：导出数据不完整!");
        QTest::newRow("receiver on") << Setup([](SimTransmitter& t) { t.receiver.linked = true; })
                                     << QList<int>{0} << QString::fromUtf8("请关闭接收机再操作!");
        QTest::newRow("silent transmitter")
            << Setup([](SimTransmitter& t) { t.faults.silent = true; }) << QList<int>{0}
            << QString::fromUtf8("未接收到遥控器返回数据，等待超时!");
        // A cut report still names its command, but the link-state word is missing, not zero:
        // it must not pass for "no receiver".
        QTest::newRow("link state only in cut reports") << Setup([](SimTransmitter& t) {
            t.receiver.linked = true;
            t.faults.shortReportCommands = {CmdGetLinkState};
            t.faults.shortReportLength = 12;
        }) << QList<int>{0} << QString::fromUtf8("未接收到遥控器返回数据，等待超时!");
        QTest::newRow("export mode refused") << Setup([](SimTransmitter& t) {
            t.faults.refusedModes = {ModeModelExport};
        }) << QList<int>{0}
            << QString::fromUtf8("刷新失败！未进入模型导出模式！未接收到遥控器返回数据，等待超时!");
        QTest::newRow("storage unanswered") << Setup([](SimTransmitter& t) {
            t.faults.silentCommands = {CmdModelInfo};
        }) << QList<int>{0} << gone;
        QTest::newRow("erased model chunk") << Setup([](SimTransmitter& t) {
            t.faults.erasedModelChunk = true;
        }) << QList<int>{0}
            << QString::fromUtf8("通信超时，请重启遥控器再试！超时后USB通信数据会出错，重启才可修复此错误！");
        QTest::newRow("model data unanswered") << Setup([](SimTransmitter& t) {
            t.faults.silentCommands = {CmdModelData};
        }) << QList<int>{0} << gone;
        // Selecting all 30 slots brings the system block into the export, so silencing data reads
        // hits that block as well.
        QTest::newRow("system block unanswered") << Setup([](SimTransmitter& t) {
            t.faults.silentCommands = {CmdModelData};
        }) << range(0, 30) << gone;
        QTest::newRow("chunk acknowledged with another offset") << Setup([](SimTransmitter& t) {
            t.faults.wrongResultCommands = {CmdModelData};
        }) << QList<int>{0} << gone;
        QTest::newRow("chunk with a wrong echo") << Setup([](SimTransmitter& t) {
            t.faults.wrongEchoCommands = {CmdModelData};
        }) << QList<int>{0} << gone;
        QTest::newRow("unplugged in the middle of a model") << Setup([](SimTransmitter& t) {
            t.faults.unplugAfterWrites = 10;
        }) << QList<int>{0, 1} << gone;
        QTest::newRow("chunk cut short") << Setup([](SimTransmitter& t) {
            t.faults.shortReportCommands = {CmdModelData};
            t.faults.shortReportLength = 100;  // header intact, most of the data missing
        }) << QList<int>{0} << gone;
        QTest::newRow("chunk replies too late") << Setup([](SimTransmitter& t) {
            t.faults.lateCommands = {CmdModelData};
            // A reply 3000 ms late is expected to end the same way as no reply at all.
            t.faults.lateReplyMs = 3000;
        }) << QList<int>{0} << gone;
        QTest::newRow("writes failing in the middle of a model") << Setup([](SimTransmitter& t) {
            t.faults.failWritesAfter = 10;
        }) << QList<int>{0, 1} << gone;
        // 31 slots, one more than a trailer has entries, ends with the incomplete-data text.
        QTest::newRow("more models than a file holds")
            << Setup([](SimTransmitter&) {}) << range(0, 31) << incomplete;
    }
    void faultsLeaveTheEarlierFile()
    {
        QFETCH(Setup, setup);
        QFETCH(QList<int>, slotList);
        QFETCH(QString, text);
        {
            // The inner scope closes the earlier file before the export opens the same path.
            QFile earlier(target());
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write(Earlier);
        }
        // Setup runs before the selection and the job, so the fault is in place from the first
        // command.
        setup(*tx);
        choose(slotList);
        JobRecorder recorder;
        exportTo(target(), recorder);
        QCOMPARE(recorder.ending(), "error: " + text);
        QCOMPARE(readAll(target()), Earlier);
        // Only the target is left in the directory; a failed export leaves no partial or side file
        // behind.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{"models.kqmdl"});
    }

    // Storage values no transmitter sends would start millions of exchanges or a negative slot
    // count: the export ends on them before it asks for a name or a chunk.
    void storageBeyondLimitsIsRefused_data()
    {
        QTest::addColumn<Setup>("setup");
        // Each row describes storage that is refused before any name or data request is sent.
        QTest::newRow("model size 0") << Setup([](SimTransmitter& t) { t.modelStore.modelSize = 0; });
        QTest::newRow("model size beyond a model file") << Setup([](SimTransmitter& t) {
            t.modelStore.modelSize = 0x10000000;
            t.modelStore.storageSize = 0x20000000;
        });
        QTest::newRow("system block beyond a model file") << Setup([](SimTransmitter& t) {
            // A system size close to the int limit; the storage size is raised so the block still
            // appears to fit in storage.
            t.modelStore.systemSize = 0x7FFFF000;
            t.modelStore.storageSize = 0x7FFFF000u + 30 * 0x800;
        });
        QTest::newRow("system block larger than the storage") << Setup([](SimTransmitter& t) {
            // One byte more than the whole storage.
            t.modelStore.systemSize = t.modelStore.storageSize + 1;
        });
        QTest::newRow("room for a million slots") << Setup([](SimTransmitter& t) {
            // With 0x800-byte models, 0xFFFFFFFF bytes of storage would mean 2097151 slots.
            t.modelStore.storageSize = 0xFFFFFFFF;
        });
    }
    void storageBeyondLimitsIsRefused()
    {
        QFETCH(Setup, setup);
        setup(*tx);
        choose({0, 1});
        JobRecorder recorder;
        exportTo(target(), recorder);
        QCOMPARE(recorder.ending(), QString::fromUtf8("error: 模型导出失败！原因：导出数据不完整!"));
        // No name or data request is ever sent. No earlier file was written in this test, so the
        // target must not exist at all.
        QCOMPARE(SimModels::countRequests(*tx, CmdModelName), 0);
        QCOMPARE(SimModels::countRequests(*tx, CmdModelData), 0);
        QVERIFY(!QFile::exists(target()));
    }

    void unwritableTargetIsReported()
    {
        choose({0});
        // A directory at the target path makes the file impossible to open for writing. The job
        // reports the data error and the directory stays in place.
        QVERIFY(QDir(dir->path()).mkdir("folder.kqmdl"));
        JobRecorder recorder;
        exportTo(dir->filePath("folder.kqmdl"), recorder);
        QCOMPARE(recorder.ending(), QString::fromUtf8("error: 数据意外错误，请重新导出!"));
        QVERIFY(QFileInfo(dir->filePath("folder.kqmdl")).isDir());
    }

    // A disk that fills up while the file is written: the earlier file stays whole.
    void failedWriteKeepsTheEarlierFile()
    {
        {
            QFile earlier(target());
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write(Earlier);
        }
        choose(range(0, 30));
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        // SIGXFSZ is ignored, so going past the file-size limit makes the write fail instead of
        // killing the test process.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        // 16 KiB is far below the 30 * 0x800 bytes of models plus the system block and trailer, so
        // writing fails partway through.
        small.rlim_cur = 16 * 1024;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        JobRecorder recorder;
        exportTo(target(), recorder);
        // The limit and the signal handler are restored straight after the job, before any
        // QCOMPARE can return early and leave them in place.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        QCOMPARE(recorder.ending(), QString::fromUtf8("error: 数据意外错误，请重新导出!"));
        QCOMPARE(readAll(target()), Earlier);
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{"models.kqmdl"});
    }

private:
    static quint32 entryOffset(const QByteArray& file, int entry)
    {
        // The offset word of an entry sits at trailer start + 24-byte header + entry *
        // ModelEntryFileSize + 28 (name 20, slot 4, nameLength 4). With 36-byte entries, entry 1's
        // offset is at trailer byte 88.
        const int at = file.size() - ModelTrailerSize + 24 + entry * ModelEntryFileSize + 28;
        return ModelFile::word(file.constData() + at);
    }
};

QTEST_GUILESS_MAIN(TestModelExport)
#include "TestModelExport.moc"
