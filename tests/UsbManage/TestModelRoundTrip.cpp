/*
 * Carries models from one simulated transmitter to another through the same jobs the pages run,
 * with the test making the page choices itself. List the source, then pick a run of its slots and
 * export them to a file. Detach the source and attach an empty target whose system block differs.
 * Then load the file and map each loaded model to a slot before importing. The order matters
 * because each job reads what the one before left in DataManager: the list fills deviceModels, the
 * load fills importNames, and the import reads importSlotMap and importModelNames.
 */
#include "Common/DataManager.h"
#include "UsbManage/GetOutPutListThread.h"
#include "UsbManage/InputStartThread.h"
#include "UsbManage/InputThread.h"
#include "UsbManage/OutputThread.h"
#include "support/DeviceAttach.h"
#include "support/TestSpeed.h"
#include "support/JobRecorder.h"
#include "support/SimModels.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Copies the vector into a QByteArray so that QCOMPARE can compare contents and print a
// difference.
QByteArray bytesOf(const std::vector<std::uint8_t>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size()));
}

// Runs the list job to its end and returns the ending text, "success: " when the read worked.
QString runList()
{
    GetOutPutListThread job;
    JobRecorder recorder;
    recorder.run(&job);
    return recorder.ending();
}

}  // namespace

// Models exported from one simulated transmitter, loaded and imported into another, with the
// pages' part played by the test: list, tick, save, load, assign slots.
class TestModelRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    // The longest run of chunk windows in the suite: a slower pace keeps a loaded machine within them.
    void initTestCase() { setTestSpeedup(2); }
    void init() { SimModels::clearModelState(); }
    void cleanup() { DeviceAttach::detachAll(); }

    // Each row exports count models from firstSlot and imports them at targetOffset onward. It
    // gives the ending the load must report and whether the source's system block must reach the
    // target. Only the whole storage on the same product carries the system block across. A
    // subset, or a file from the compatible 0x3F51 product, leaves the target's own block in
    // place.
    void modelsArriveInTheChosenSlots_data()
    {
        QTest::addColumn<int>("firstSlot");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("targetOffset");
        QTest::addColumn<int>("targetPid");
        QTest::addColumn<QString>("loadEnding");
        QTest::addColumn<bool>("systemCopied");
        QTest::newRow("whole storage, same product")
            << 0 << 30 << 0 << 0x5750 << "success: " << true;
        QTest::newRow("five models moved up ten slots")
            << 3 << 5 << 10 << 0x5750 << "success: " << false;
        QTest::newRow("whole storage into a compatible product")
            << 0 << 30 << 0 << 0x3F51
            << QString::fromUtf8("different: 导入的数据来自支持的其他型号设备,确定导入?") << false;
    }
    void modelsArriveInTheChosenSlots()
    {
        QFETCH(int, firstSlot);
        QFETCH(int, count);
        QFETCH(int, targetOffset);
        QFETCH(int, targetPid);
        QFETCH(QString, loadEnding);
        QFETCH(bool, systemCopied);
        DataManager& data = *DataManager::GetInstance();
        QTemporaryDir dir;
        const QString path = dir.filePath("round.kqmdl");

        // Source: 30 models, its own system block.
        auto source = SimModels::attachNew(0x5750, {30, 0x800, 300, 30});
        QCOMPARE(runList(), QString("success: "));
        // Exports by position in the listed models, for example mid(3, 5), which takes slots 3 to
        // 7 in the second row.
        data.exportModels = data.deviceModels.mid(firstSlot, count);
        {
            OutputThread job(path);
            JobRecorder recorder;
            recorder.run(&job);
            QCOMPARE(recorder.ending(), QString::fromUtf8("success: 导出模型文件成功"));
        }
        // Only the target is attached from here on, so the load and import can reach no other
        // device.
        DeviceAttach::detachAll();

        // Target: empty, with another system block.
        auto target = SimModels::make(std::uint16_t(targetPid), {30, 0x800, 300, 0});
        // Filling with 0x11 makes the target's block differ from the source's, so the final
        // compare shows whether the import overwrote it.
        for (auto& byte : target->modelStore.systemBlock)
            byte = 0x11;
        const QByteArray targetSystem = bytesOf(target->modelStore.systemBlock);
        SimModels::attach(target);
        // These fields are set before the load runs: the attached model, the models it accepts
        // input from, and their product ids.
        data.sendorInfo.model = "T10";
        data.moduleInputs = {{"T10", {"T8"}}};
        SendorContent t8;
        t8.model = "T8";
        t8.productId = "5750";
        data.sendorContents = {t8};
        data.importNames.clear();
        {
            InputStartThread job(path);
            JobRecorder recorder;
            recorder.run(&job);
            QCOMPARE(recorder.ending(), loadEnding);
        }
        // The load lists one name for each model in the file, so its count must equal the number
        // exported.
        QCOMPARE(data.importNames.size(), count);
        data.importSlotMap.clear();
        // Maps loaded model k to slot k + targetOffset, for example 0..4 to 10..14 in the second
        // row.
        for (int k = 0; k < count; ++k)
            data.importSlotMap << k + targetOffset;
        // The import keeps each model's own name.
        data.importModelNames = data.importNames;
        {
            InputThread job;
            JobRecorder recorder;
            recorder.run(&job);
            QCOMPARE(recorder.ending(), QString::fromUtf8("success: 导入成功"));
        }

        // Source slot firstSlot + k must land in target slot targetOffset + k, data and name
        // alike, for example 3 to 10 and 7 to 14.
        for (int k = 0; k < count; ++k) {
            const int from = firstSlot + k;
            const int to = targetOffset + k;
            QCOMPARE(bytesOf(target->modelStore.models[std::size_t(to)]),
                     bytesOf(source->modelStore.models[std::size_t(from)]));
            QCOMPARE(target->modelStore.names[std::size_t(to)],
                     source->modelStore.names[std::size_t(from)]);
        }
        QCOMPARE(bytesOf(target->modelStore.systemBlock),
                 systemCopied ? bytesOf(source->modelStore.systemBlock) : targetSystem);

        // The target's own list now shows the imported models under their names.
        QCOMPARE(runList(), QString("success: "));
        QStringList shown;
        // Only entries with flag 1 are occupied slots. The name is stripped of NUL padding before
        // being paired with its slot.
        for (const modelShowList& model : data.deviceModels) {
            if (model.flag == 1)
                shown << QString("%1@%2").arg(QString(model.name).remove(QChar(0))).arg(model.slot);
        }
        QStringList expected;
        for (int k = 0; k < count; ++k)
            expected << QString("Model %1@%2").arg(firstSlot + k).arg(targetOffset + k);
        QCOMPARE(shown, expected);
    }
};

QTEST_GUILESS_MAIN(TestModelRoundTrip)
#include "TestModelRoundTrip.moc"
