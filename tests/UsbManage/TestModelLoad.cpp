/*
 * Runs the import-load job, InputStartThread, on model files written to a temporary directory,
 * then checks what it stages in DataManager and which ending text it reports. ModelFiles::build
 * makes well-formed files, and withWord patches single trailer words to make malformed ones.
 * compatibleTable fills the tables that decide whether a file from another product may be
 * imported. init puts the Untouched sentinel in importProductId so a test can tell whether the job
 * staged anything. It also attaches a transmitter built with 0x5750, which a file with product id
 * 0x5750 counts as the same product.
 */
#include "Common/DataManager.h"
#include "UsbManage/DeviceCommands.h"
#include "UsbManage/InputStartThread.h"
#include "support/DeviceAttach.h"
#include "support/TestSpeed.h"
#include "support/JobRecorder.h"
#include "support/ModelFiles.h"
#include "support/SimModels.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using Prepare = std::function<void(DataManager&)>;
Q_DECLARE_METATYPE(Prepare)
using Setup = std::function<void(SimTransmitter&)>;
Q_DECLARE_METATYPE(Setup)

namespace {

const QString ReadFailed = QString::fromUtf8("error: 加载模型文件失败:读取文件失败!");
const QString Question = QString::fromUtf8("different: 导入的数据来自支持的其他型号设备,确定导入?");
const QString Refusal =
    QString::fromUtf8("different: 导入的数据来自不支持的其他型号设备,请重新选择支持的数据!");
// A sentinel written before each test; a job that stages nothing leaves it in importProductId.
constexpr int Untouched = 0x7777;

// Overwrites one 32-bit word at an offset counted from the start of the trailer at the end of the
// file, and returns the patched copy.
QByteArray withWord(QByteArray file, int trailerOffset, quint32 value)
{
    ModelFiles::setWord(file, file.size() - ModelTrailerSize + trailerOffset, value);
    return file;
}

SendorContent row(const QString& model, const QString& productId)
{
    SendorContent content;
    content.model = model;
    content.productId = productId;
    return content;
}

// The attached transmitter is a "T8"; "T10" files may go into it after a question.
void compatibleTable(DataManager& d, const QString& t10Pid)
{
    d.sendorInfo.model = "T8";
    // The T8 entries carry a trailing "\r\n" and ";\n", which the job must strip before "T10"
    // matches. T6 is listed but has no product row.
    d.moduleInputs = {{"T6", {"T10"}}, {"T8", {"T6\r\n", "T10;\n"}}};
    // There are two T10 rows. The data rows show that the later one decides, so a file id that
    // matches only the first T10 row is refused.
    d.sendorContents = {row("T8", "5750"), row("T10", "3F00"), row("T10", t10Pid)};
}

}  // namespace

// Loading a model file for import: splitting, staging and the product check.
class TestModelLoad : public QObject
{
    Q_OBJECT

private:
    std::shared_ptr<SimTransmitter> tx;
    QScopedPointer<QTemporaryDir> dir;

    QString write(const QByteArray& bytes)
    {
        // Every call writes to the same name, replacing the previous file.
        const QString path = dir->filePath("in.kqmdl");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
    void load(const QString& path, JobRecorder& recorder)
    {
        InputStartThread job(path);
        recorder.run(&job);
    }

private slots:
    void initTestCase() { setTestSpeedup(5); }
    void init()
    {
        SimModels::clearModelState();
        DataManager::GetInstance()->importProductId = Untouched;
        dir.reset(new QTemporaryDir);
        tx = SimModels::attachNew(0x5750, {30, 0x800, 300, 3});
    }
    void cleanup()
    {
        DeviceAttach::detachAll();
        tx.reset();
    }

    void productDecidesTheImport_data()
    {
        QTest::addColumn<quint32>("filePid");
        QTest::addColumn<Prepare>("prepare");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("sameType");

        // The product id equals the attached transmitter's, so the file loads straight through
        // with importSameType true.
        QTest::newRow("same product") << 0x5750u << Prepare([](DataManager&) {})
                                      << "success: " << true;
        // File id 0x3F51 matches the later T10 row once the back-quotes are ignored. Because T10
        // is listed for T8, the job asks the question instead of finishing.
        QTest::newRow("listed model, later table row wins, back-quotes dropped")
            << 0x3F51u << Prepare([](DataManager& d) { compatibleTable(d, "``3F51"); })
            << Question << false;
        // The file matches the earlier T10 row, 3F00, but the later row, 3F51, decides, so the
        // file is refused.
        QTest::newRow("listed model whose later row has another id")
            << 0x3F00u << Prepare([](DataManager& d) { compatibleTable(d, "3F51"); })
            << Refusal << false;
        QTest::newRow("model not listed for the attached one")
            << 0x1234u << Prepare([](DataManager& d) { compatibleTable(d, "3F51"); })
            << Refusal << false;
        // T20 has no entry in moduleInputs, so no model is listed for it.
        QTest::newRow("no row for the attached model")
            << 0x3F51u << Prepare([](DataManager& d) {
                   compatibleTable(d, "3F51");
                   d.sendorInfo.model = "T20";
               }) << Refusal << false;
    }
    void productDecidesTheImport()
    {
        QFETCH(quint32, filePid);
        QFETCH(Prepare, prepare);
        QFETCH(QString, ending);
        QFETCH(bool, sameType);
        DataManager& data = *DataManager::GetInstance();
        prepare(data);

        JobRecorder recorder;
        // The checks below read this file as two models of 0x800 bytes and a 300-byte system
        // block.
        load(write(ModelFiles::build(2, 0x800, 300, filePid)), recorder);
        QCOMPARE(recorder.ending(), ending);
        // Progress stays at a single 0 report whatever the decision.
        QCOMPARE(recorder.progress, QList<int>{0});
        QCOMPARE(data.importSameType, sameType);
        // Staged for the import whatever the decision.
        QCOMPARE(data.importProductId, int(filePid));
        QCOMPARE(data.importInfoResult2, 0x11223344);
        QCOMPARE(data.importInfoResult4, 0x55667788);
        QCOMPARE(data.importModelSize, 0x800);
        // The model size is also staged as four little-endian bytes: 0x800 gives 00 08 00 00.
        QCOMPARE(QByteArray(data.importModelSizeBytes, 4), QByteArray("\x00\x08\x00\x00", 4));
        // Models are staged back to back: 2 × 0x800 = 0x1000 bytes, and offset 0x800 is the first
        // byte of the second model.
        QCOMPARE(data.importModelData.size(), 0x1000);
        QCOMPARE(data.importModelData.at(0x800), '\x02');
        QCOMPARE(data.importSystemData, QByteArray(300, char(0xA5)));
        // Names keep their 20-character field form, for example "M0" followed by 18 NULs.
        QCOMPARE(data.importNames,
                 (QStringList{"M0" + QString(18, QChar(0)), "M1" + QString(18, QChar(0))}));
    }

    void fileWithoutModelsLoadsEmpty()
    {
        JobRecorder recorder;
        // A file with no models succeeds but stages nothing: the sentinel stays and no system data
        // appears.
        load(write(ModelFiles::build(0, 0x800, 0)), recorder);
        QCOMPARE(recorder.ending(), QString("success: "));
        DataManager& data = *DataManager::GetInstance();
        QVERIFY(data.importNames.isEmpty());
        QCOMPARE(data.importProductId, Untouched);
        QVERIFY(data.importSystemData.isEmpty());
    }

    void malformedFilesFailWithoutReadingPastThem_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("ending");
        // The good file is small, with two 16-byte models and an 8-byte system block, so each
        // patched word lands just past a limit.
        const QByteArray good = ModelFiles::build(2, 16, 8, 0x5750);
        QTest::newRow("shorter than a trailer") << good.right(ModelTrailerSize - 1) << ReadFailed;
        QTest::newRow("empty") << QByteArray() << ReadFailed;
        // 31 is one more than the 30 models that the TestModelReplies capacity rows treat as a
        // full file.
        QTest::newRow("31 models") << withWord(good, 16, 31) << ReadFailed;
        // 0xFFFFFFFF must be refused as a count.
        QTest::newRow("negative count") << withWord(good, 16, 0xFFFFFFFF) << ReadFailed;
        QTest::newRow("system block past the start") << withWord(good, 20, 41) << ReadFailed;
        QTest::newRow("models past the area") << withWord(good, 24 + 32, 17) << ReadFailed;
        QTest::newRow("model size 0") << withWord(good, 24 + 32, 0) << ReadFailed;
        QTest::newRow("well-formed") << good << "success: ";
    }
    void malformedFilesFailWithoutReadingPastThem()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, ending);
        JobRecorder recorder;
        load(write(file), recorder);
        QCOMPARE(recorder.ending(), ending);
        // Nothing of a refused file reaches the import.
        if (ending != "success: ")
            QCOMPARE(DataManager::GetInstance()->importNames, QStringList());
    }

    void unreadableFileIsReported()
    {
        JobRecorder recorder;
        // A missing path fails at the open step with its own text.
        load(dir->filePath("missing.kqmdl"), recorder);
        QCOMPARE(recorder.ending(), QString::fromUtf8("error: 打开文件失败"));
    }

    void transmitterFaults_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("ending");
        QTest::newRow("receiver on") << Setup([](SimTransmitter& t) { t.receiver.linked = true; })
                                     << QString::fromUtf8("error: 请关闭接收机再操作");
        QTest::newRow("silent") << Setup([](SimTransmitter& t) { t.faults.silent = true; })
                                << QString::fromUtf8("error: 未接收到遥控器返回数据，等待超时!");
        // Only the storage-reply failure puts an extra prefix in front of the timeout text.
        QTest::newRow("storage unanswered") << Setup([](SimTransmitter& t) {
            t.faults.silentCommands = {CmdModelInfo};
        }) << QString::fromUtf8("error: 导出失败！未接收到遥控器返回数据，等待超时!");
        QTest::newRow("unplugged") << Setup([](SimTransmitter& t) {
            // Unplugging before the first write ends with the same text as a silent transmitter.
            t.faults.unplugAfterWrites = 0;
        }) << QString::fromUtf8("error: 未接收到遥控器返回数据，等待超时!");
    }
    void transmitterFaults()
    {
        QFETCH(Setup, setup);
        QFETCH(QString, ending);
        setup(*tx);
        JobRecorder recorder;
        load(write(ModelFiles::build(2, 16, 8)), recorder);
        QCOMPARE(recorder.ending(), ending);
        // No transmitter failure stages the file: importProductId keeps the sentinel.
        QCOMPARE(DataManager::GetInstance()->importProductId, Untouched);
    }
};

QTEST_GUILESS_MAIN(TestModelLoad)
#include "TestModelLoad.moc"
