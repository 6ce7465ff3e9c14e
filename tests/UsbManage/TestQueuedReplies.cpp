#include "Common/DataManager.h"
#include "UsbManage/DeviceCommands.h"
#include "UsbManage/GetDeviceInfoThread.h"
#include "UsbManage/GetOutPutListThread.h"
#include "UsbManage/GeterUpdateThread.h"
#include "UsbManage/InputStartThread.h"
#include "UsbManage/InputThread.h"
#include "UsbManage/ModelFile.h"
#include "UsbManage/OutputThread.h"
#include "UsbManage/ProtocolClock.h"
#include "UsbManage/SendorUpdateThread.h"
#include "support/DeviceAttach.h"
#include "support/TestSpeed.h"
#include "support/JobRecorder.h"
#include "support/ModelFiles.h"
#include "support/SimModels.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray bytesOf(const std::vector<std::uint8_t>& v, std::size_t count)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), int(count));
}

QByteArray bytesOf(const std::vector<std::uint8_t>& v)
{
    return bytesOf(v, v.size());
}

QByteArray pattern(int size, int seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 31 + seed);
    return bytes;
}

}  // namespace

// Every device job run the way production runs it: right after an open, whose mode reply is
// still queued, and against a transmitter whose replies come twice or late. Each request must
// be answered by its own reply: no job may take a reply meant for an earlier request, so none
// repeats a step, fails, or (with replies in time) sends a command more often than once.
class TestQueuedReplies : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir folder;
    std::shared_ptr<SimTransmitter> tx;

    // The rows every job runs through.
    static void faultRows()
    {
        QTest::addColumn<bool>("twice");
        QTest::addColumn<int>("lateMs");
        QTest::newRow("right after an open") << false << 0;
        QTest::newRow("every reply twice") << true << 0;
        // Later than a read waits (100 ms), well within every window.
        QTest::newRow("every reply 150 ms late") << false << 150;
    }
    // Plugs the transmitter in with the row's faults (the open's own reply included), opens the
    // link to it and lets the open's replies arrive, as they have when a user starts a job.
    // True when the replies come in time, so that every request goes out once.
    bool attach(const std::shared_ptr<SimTransmitter>& device)
    {
        QFETCH(bool, twice);
        QFETCH(int, lateMs);
        tx = device;
        tx->faults.doubleReplies = twice;
        tx->faults.lateReplyMs = lateMs;
        SimModels::attach(tx);
        ProtocolClock::sleepMs(lateMs);
        return lateMs == 0;
    }
    int sent(std::uint32_t command) const { return SimModels::countRequests(*tx, command); }
    QString run(QThread* job)
    {
        JobRecorder recorder;
        recorder.run(job);
        return recorder.endedOnce() ? recorder.ending() : "not one ending: " + recorder.ending();
    }
    void writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private slots:
    void initTestCase()
    {
        // Late replies take a good part of each window: a slower protocol keeps its real margin.
        setTestSpeedup(5);
        QVERIFY(folder.isValid());
        DataManager::GetInstance()->dirs.fileDir = folder.path() + "/";
    }
    void init() { SimModels::clearModelState(); }
    void cleanup()
    {
        DeviceAttach::detachAll();
        tx.reset();
    }

    void transmitterUpdate_data() { faultRows(); }
    void transmitterUpdate()
    {
        const bool inTime = attach(std::make_shared<SimTransmitter>(0x5750));
        const QByteArray firmware = pattern(600, 1);
        const QByteArray flash = pattern(0x200, 2);
        writeFile("tx.bin", firmware);
        writeFile("tx-flash.bin", flash);
        SendorUpdateThread job("tx.bin", "tx-flash.bin");
        QCOMPARE(run(&job), QString::fromUtf8("success: 更新成功"));
        QCOMPARE(bytesOf(tx->internalFlash, 600), firmware);
        QCOMPARE(bytesOf(tx->externalFlash, 0x200), flash);
        if (inTime) {
            QCOMPARE(sent(CmdEraseFirmware), 1);
            QCOMPARE(sent(CmdWriteFirmwareBlock), 3 + 2);
            QCOMPARE(sent(CmdGetFirmwareCrc16), 1);
            QCOMPARE(sent(CmdEraseFlashBlock), 1);
            QCOMPARE(sent(CmdGetFlashCrc32), 1);
        }
    }

    void receiverUpdate_data() { faultRows(); }
    void receiverUpdate()
    {
        const bool inTime = attach(std::make_shared<SimTransmitter>(0x5750));
        const QByteArray image = pattern(300, 3);
        writeFile("rx.bin", image);
        DataManager::GetInstance()->sendorInfo.progressFlag = "0";
        GeterUpdateThread01 job("rx.bin", "0x10", "7", "1.4");
        QCOMPARE(run(&job), QString::fromUtf8("success: 更新成功"));
        QCOMPARE(bytesOf(tx->receiver.firmware), image);
        if (inTime) {
            QCOMPARE(sent(CmdSetMode), 1 + 1);  // the open's, then the receiver link
            QCOMPARE(sent(CmdRxWriteBlock), 2);
        }
    }

    void deviceInformation_data() { faultRows(); }
    void deviceInformation()
    {
        const bool inTime = attach(std::make_shared<SimTransmitter>(0x5750));
        GetDeviceInfoThread job(false);
        QCOMPARE(run(&job), QString("success: "));
        const SendorInfo& info = DataManager::GetInstance()->sendorInfo;
        QCOMPARE(info.firmwareVersion, QString("1.2.3"));
        QCOMPARE(info.uid, QString("TX-5750-0001-A7C3"));
        QCOMPARE(info.txId, QString("70001234"));
        if (inTime) {
            for (std::uint32_t command : {CmdGetTxVersion, CmdGetTxUid, CmdGetRfInfo, CmdRxInfo})
                QCOMPARE(sent(command), 1);
        }
    }

    void modelList_data() { faultRows(); }
    void modelList()
    {
        const bool inTime = attach(SimModels::make(0x5750, {3, 0x100, 64, 3}));
        GetOutPutListThread job;
        QCOMPARE(run(&job), QString("success: "));
        QStringList names;
        for (const modelShowList& model : DataManager::GetInstance()->deviceModels)
            names << QString(model.name).remove(QChar(0)) + "@" + QString::number(model.slot);
        QCOMPARE(names, (QStringList{"Model 0@0", "Model 1@1", "Model 2@2"}));
        if (inTime)
            QCOMPARE(sent(CmdModelName), 3);
    }

    void modelExport_data() { faultRows(); }
    void modelExport()
    {
        const bool inTime = attach(SimModels::make(0x5750, {4, 0x200, 64, 4}));
        DataManager& data = *DataManager::GetInstance();
        for (int slot = 0; slot < 4; ++slot)
            data.exportModels.append({QString::fromStdString(SimModels::modelName(slot)), slot, 1});
        const QString path = folder.filePath("queued.kqmdl");
        OutputThread job(path);
        QCOMPARE(run(&job), QString::fromUtf8("success: 导出模型文件成功"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const ModelFileParts parts = ModelFile::split(file.readAll());
        QVERIFY(parts.modelsFit);
        for (int slot = 0; slot < 4; ++slot)
            QCOMPARE(parts.modelArea.mid(slot * 0x200, 0x200), bytesOf(tx->modelStore.models[slot]));
        QCOMPARE(parts.systemBlock, bytesOf(tx->modelStore.systemBlock));
        if (inTime) {
            QCOMPARE(sent(CmdModelName), 4);
            QCOMPARE(sent(CmdModelData), 1 + 4 * 2);  // the system block, two chunks a model
        }
    }

    void modelImport_data() { faultRows(); }
    void modelImport()
    {
        const bool inTime = attach(SimModels::make(0x5750, {30, 0x200, 64, 0}));
        writeFile("in.kqmdl", ModelFiles::build(2, 0x200, 0, 0x5750));
        InputStartThread load(folder.filePath("in.kqmdl"));
        QCOMPARE(run(&load), QString("success: "));
        DataManager& data = *DataManager::GetInstance();
        data.importSlotMap = {5, 9};
        data.importModelNames = data.importNames;
        InputThread job;
        QCOMPARE(run(&job), QString::fromUtf8("success: 导入成功"));
        QCOMPARE(bytesOf(tx->modelStore.models[5]), QByteArray(0x200, '\x01'));
        QCOMPARE(bytesOf(tx->modelStore.models[9]), QByteArray(0x200, '\x02'));
        QCOMPARE(tx->modelStore.nameOf(9), std::string("M1"));
        QCOMPARE(tx->modelStore.commits, 1);
        if (inTime) {
            QCOMPARE(sent(CmdModelData), 2 * 2);
            QCOMPARE(sent(CmdModelCommit), 1);
        }
    }
};

QTEST_GUILESS_MAIN(TestQueuedReplies)
#include "TestQueuedReplies.moc"
