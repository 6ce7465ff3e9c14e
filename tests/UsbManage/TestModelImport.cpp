/*
 * Drives the model import job (InputThread) against a simulated transmitter. stage writes a built
 * file to disk, loads it through InputStartThread as the import page does, then sets the slot map
 * and names in the DataManager singleton and clears the request log. import runs the job, and the
 * tests check the written store contents, the order of system and model writes, chunk offsets,
 * progress, repeated commits and the ending text for each fault. init also fills the DataManager
 * with a transmitter list that accepts models from a second product.
 */
#include "Common/DataManager.h"
#include "UsbManage/DeviceCommands.h"
#include "UsbManage/InputStartThread.h"
#include "UsbManage/InputThread.h"
#include "support/DeviceAttach.h"
#include "support/TestSpeed.h"
#include "support/JobRecorder.h"
#include "support/ModelFiles.h"
#include "support/SimModels.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using Setup = std::function<void(SimTransmitter&)>;
Q_DECLARE_METATYPE(Setup)

namespace {

// Endings as the recorder reports them, with the prefix included.
const QString Gone = QString::fromUtf8("error: USB线已断开，请检查连接");
const QString ImportFailed = QString::fromUtf8("error: 导入失败!");
const QString Imported = QString::fromUtf8("success: 导入成功");

QByteArray bytesOf(const std::vector<std::uint8_t>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size()));
}

// Index of the first request matching, or -1.
int firstRequest(const SimTransmitter& tx, std::function<bool(const SimRequest&)> match)
{
    for (std::size_t i = 0; i < tx.requests.size(); ++i) {
        if (match(tx.requests[i]))
            return int(i);
    }
    return -1;
}

bool isModelWrite(const SimRequest& r)
{
    // A data command in the write direction to any block from BlockModelBase upward is a model
    // write; the system block has its own block number.
    return r.command == CmdModelData && r.param[0] == DirWrite && r.param[1] >= BlockModelBase;
}

bool isSystemWrite(const SimRequest& r)
{
    return r.command == CmdModelData && r.param[0] == DirWrite && r.param[1] == BlockSystem;
}

}  // namespace

// Writing the models of a loaded file into chosen slots of the simulated transmitter.
class TestModelImport : public QObject
{
    Q_OBJECT

private:
    std::shared_ptr<SimTransmitter> tx;
    QScopedPointer<QTemporaryDir> dir;

    // Loads a built file as the import page does; the slot map sends model k to `slots[k]`.
    void stage(const QByteArray& file, const QList<int>& slotMap)
    {
        const QString path = dir->filePath("in.kqmdl");
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();
        JobRecorder recorder;
        InputStartThread load(path);
        recorder.run(&load);
        // Loading has to end exactly once before the slot map and names are set, because the names
        // are copied from what loading left in importNames.
        QVERIFY(recorder.endedOnce());
        DataManager& data = *DataManager::GetInstance();
        data.importSlotMap = slotMap;
        data.importModelNames = data.importNames;
        // The log is cleared, so later checks see only the commands the import sends.
        tx->requests.clear();
    }
    void import(JobRecorder& recorder)
    {
        InputThread job;
        recorder.run(&job);
    }
    static QList<int> identity(int count)
    {
        QList<int> map;
        for (int k = 0; k < count; ++k)
            map << k;
        return map;
    }

private slots:
    void initTestCase() { setTestSpeedup(5); }
    void init()
    {
        SimModels::clearModelState();
        dir.reset(new QTemporaryDir);
        // The simulator starts with product 0x5750, 30 slots, 0x800-byte models and a 300-byte
        // system block.
        tx = SimModels::attachNew(0x5750, {30, 0x800, 300, 0});
        // Another transmitter of the list may send its models here after a question.
        DataManager& data = *DataManager::GetInstance();
        data.sendorInfo.model = "T8";
        data.moduleInputs = {{"T8", {"T10"}}};
        SendorContent t10;
        t10.model = "T10";
        t10.productId = "3F51";
        // T10's product id 3F51 matches the file product in the "another product" row, which is
        // therefore expected to import successfully.
        data.sendorContents = {t10};
    }
    void cleanup()
    {
        DeviceAttach::detachAll();
        tx.reset();
    }

    void systemBlockOnlyWithAWholeStorage_data()
    {
        QTest::addColumn<int>("models");
        QTest::addColumn<int>("systemSize");
        QTest::addColumn<quint32>("filePid");
        QTest::addColumn<bool>("systemWritten");
        // The system block is written only with 20 models, the same product and a system block in
        // the file; lacking any one of these leaves the block untouched.
        QTest::newRow("20 models of the same product") << 20 << 300 << 0x5750u << true;
        QTest::newRow("19 models") << 19 << 300 << 0x5750u << false;
        QTest::newRow("another product") << 20 << 300 << 0x3F51u << false;
        QTest::newRow("file without system block") << 20 << 0 << 0x5750u << false;
    }
    void systemBlockOnlyWithAWholeStorage()
    {
        QFETCH(int, models);
        QFETCH(int, systemSize);
        QFETCH(quint32, filePid);
        QFETCH(bool, systemWritten);
        const QByteArray before = bytesOf(tx->modelStore.systemBlock);
        stage(ModelFiles::build(models, 0x800, systemSize, filePid), identity(models));
        JobRecorder recorder;
        import(recorder);
        QCOMPARE(recorder.ending(), Imported);

        const int firstSystem = firstRequest(*tx, isSystemWrite);
        QCOMPARE(firstSystem >= 0, systemWritten);
        if (systemWritten) {
            // The system block is written before the first model.
            QVERIFY(firstSystem < firstRequest(*tx, isModelWrite));
            // build fills the system block with 0xA5 bytes.
            QCOMPARE(bytesOf(tx->modelStore.systemBlock), QByteArray(300, char(0xA5)));
        } else {
            QCOMPARE(bytesOf(tx->modelStore.systemBlock), before);
        }
        for (int k = 0; k < models; ++k) {
            // build fills model k with the byte k + 1 and names it "M" followed by k.
            QCOMPARE(bytesOf(tx->modelStore.models[k]), QByteArray(0x800, char(k + 1)));
            QCOMPARE(tx->modelStore.nameOf(k), "M" + std::to_string(k));
            QVERIFY(tx->modelStore.shown(k));
        }
        QCOMPARE(tx->modelStore.announcedProductId, filePid);
        QCOMPARE(tx->modelStore.announcedModelSize, 0x800u);
        // The file's product id and model size are announced, and exactly one commit follows.
        QCOMPARE(tx->modelStore.commits, 1);
    }

    void skippedModelsAreNeverSent()
    {
        // Model 0 goes to slot 12, model 1 is skipped and model 2 goes to slot 4.
        stage(ModelFiles::build(3, 0x800, 0, 0x5750), {12, -1, 4});
        JobRecorder recorder;
        import(recorder);
        QCOMPARE(recorder.ending(), Imported);
        QCOMPARE(bytesOf(tx->modelStore.models[12]), QByteArray(0x800, '\x01'));
        // Slot 4 holds model 2's bytes (03) and its name M2; slot 5 is left untouched.
        QCOMPARE(bytesOf(tx->modelStore.models[4]), QByteArray(0x800, '\x03'));
        QCOMPARE(tx->modelStore.nameOf(4), std::string("M2"));
        QCOMPARE(tx->modelStore.nameOf(5), std::string());

        QList<quint32> offsets;
        QList<quint32> blocks;
        for (const SimRequest& r : tx->requests) {
            if (isModelWrite(r) && r.param[1] == BlockModelBase + 4)
                offsets << r.param[2];
            if (isModelWrite(r) && !blocks.contains(r.param[1]))
                blocks << r.param[1];
        }
        QCOMPARE(offsets, (QList<quint32>{0, 256, 512, 768, 1024, 1280, 1536, 1792}));
        // Blocks are written in slot-map order, and the skipped model never appears.
        QCOMPARE(blocks, (QList<quint32>{BlockModelBase + 12, BlockModelBase + 4}));
        const int name = firstRequest(*tx, [](const SimRequest& r) {
            return r.command == CmdModelName && r.param[1] == 4;
        });
        QVERIFY(name >= 0);
        // The name write for slot 4 carries 20 in param[2], the field size rather than the 2
        // characters of M2.
        QCOMPARE(tx->requests[std::size_t(name)].param[2], 20u);
        // Progress rises once per model sent and ends with 95, 95, 100.
        QCOMPARE(recorder.progress, (QList<int>{45, 95, 95, 100}));
    }

    void progressPerModel()
    {
        stage(ModelFiles::build(4, 0x100, 0, 0x5750), identity(4));
        JobRecorder recorder;
        import(recorder);
        // For four models, progress rises by 25 per model, from 20 to 95, then ends with 95 and
        // 100.
        QCOMPARE(recorder.progress, (QList<int>{20, 45, 70, 95, 95, 100}));
    }

    void busyCommitIsRepeated()
    {
        stage(ModelFiles::build(1, 0x100, 0, 0x5750), {7});
        // The first two commits are answered as busy; the job repeats until the third succeeds, so
        // there are 3 commit requests.
        tx->faults.busyCommits = 2;
        JobRecorder recorder;
        import(recorder);
        QCOMPARE(recorder.ending(), Imported);
        QCOMPARE(SimModels::countRequests(*tx, CmdModelCommit), 3);
        QVERIFY(tx->modelStore.shown(7));
    }

    void faultsEndInTheirText_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("ending");
        // commitSent shows whether the job got as far as the commit. Faults during the data phase
        // end it before any commit.
        QTest::addColumn<bool>("commitSent");
        QTest::newRow("layout unanswered") << Setup([](SimTransmitter& t) {
            t.faults.silentCommands = {CmdModelInfo};
        }) << QString::fromUtf8("error: 未接收到遥控器返回数据，等待超时!") << false;
        QTest::newRow("silent transmitter") << Setup([](SimTransmitter& t) {
            t.faults.silent = true;
        }) << QString::fromUtf8("error: 未接收到遥控器返回数据，等待超时!") << false;
        QTest::newRow("chunks unanswered") << Setup([](SimTransmitter& t) {
            t.faults.silentCommands = {CmdModelData};
        }) << Gone << false;
        QTest::newRow("chunk acknowledged as a read") << Setup([](SimTransmitter& t) {
            t.faults.wrongResultCommands = {CmdModelData};
        }) << Gone << false;
        QTest::newRow("chunk with a wrong echo") << Setup([](SimTransmitter& t) {
            t.faults.wrongEchoCommands = {CmdModelData};
        }) << Gone << false;
        QTest::newRow("unplugged in the middle of a model") << Setup([](SimTransmitter& t) {
            t.faults.unplugAfterWrites = 12;
        }) << Gone << false;
        QTest::newRow("writes failing in the middle of a model") << Setup([](SimTransmitter& t) {
            t.faults.failWritesAfter = 12;
        }) << Gone << false;
        QTest::newRow("commit reply too late") << Setup([](SimTransmitter& t) {
            t.faults.lateCommands = {CmdModelCommit};
            // A commit reply 1000 ms late ends as a failed import.
            t.faults.lateReplyMs = 1000;
        }) << ImportFailed << true;
        QTest::newRow("commit unanswered") << Setup([](SimTransmitter& t) {
            t.faults.silentCommands = {CmdModelCommit};
        }) << ImportFailed << true;
        QTest::newRow("commit busy for ever") << Setup([](SimTransmitter& t) {
            // Busy for every commit, the job must still end with a failed import.
            t.faults.busyCommits = 1000000;
        }) << ImportFailed << true;
        QTest::newRow("commit with a wrong echo") << Setup([](SimTransmitter& t) {
            t.faults.wrongEchoCommands = {CmdModelCommit};
        }) << ImportFailed << true;
        QTest::newRow("name writes unanswered are no failure") << Setup([](SimTransmitter& t) {
            // Name writes that get no reply do not stop the import from succeeding.
            t.faults.silentCommands = {CmdModelName};
        }) << Imported << true;
    }
    void faultsEndInTheirText()
    {
        QFETCH(Setup, setup);
        QFETCH(QString, ending);
        QFETCH(bool, commitSent);
        stage(ModelFiles::build(2, 0x800, 0, 0x5750), {0, 1});
        setup(*tx);
        JobRecorder recorder;
        import(recorder);
        QCOMPARE(recorder.ending(), ending);
        QCOMPARE(SimModels::countRequests(*tx, CmdModelCommit) > 0, commitSent);
    }

    // Staged data that does not hold what the slot map asks for is refused before anything
    // is written.
    void inconsistentStagingIsRefused_data()
    {
        QTest::addColumn<QList<int>>("slotMap");
        QTest::addColumn<int>("names");
        QTest::addColumn<int>("modelSize");
        QTest::newRow("more mapped models than names") << QList<int>{0, 1} << 1 << 0x800;
        // Index 2 points past the two staged models.
        QTest::newRow("model past the staged area") << QList<int>{-1, -1, 2} << 3 << 0x800;
        QTest::newRow("model size 0") << QList<int>{0} << 1 << 0;
        // -1 means skip; any other negative slot is refused.
        QTest::newRow("negative slot other than skip") << QList<int>{-2} << 1 << 0x800;
    }
    void inconsistentStagingIsRefused()
    {
        QFETCH(QList<int>, slotMap);
        QFETCH(int, names);
        QFETCH(int, modelSize);
        stage(ModelFiles::build(2, 0x800, 0, 0x5750), {0});
        DataManager& data = *DataManager::GetInstance();
        data.importSlotMap = slotMap;
        data.importModelNames = data.importNames.mid(0, names);
        // Pads the names with "X" up to the requested count.
        while (data.importModelNames.size() < names)
            data.importModelNames << "X";
        data.importModelSize = modelSize;
        JobRecorder recorder;
        import(recorder);
        QCOMPARE(recorder.ending(), ImportFailed);
        // The request log stays empty: the import refuses before sending a single command.
        QVERIFY(tx->requests.empty());
    }
};

QTEST_GUILESS_MAIN(TestModelImport)
#include "TestModelImport.moc"
