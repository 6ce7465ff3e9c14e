/*
 * Runs each job type of ProgressForm against a simulated transmitter and checks three things: the
 * dialog's exec result, the message boxes that ModalDriver captures, and the last commands the
 * transmitter recorded. For each row, prepare() builds a new SimTransmitter, attaches it and sets
 * its faults under the transmitter's mutex. It also fills the DataManager fields and files that
 * the job reads, and returns the job's argument. runDialog() runs the dialog modally with a guard
 * timer. tail() turns the recorded requests into "command:param" strings, so the expected clean-up
 * is compared against only the last few. init() clears the model state and cleanup() detaches and
 * drops the transmitter, so no row sees another row's device.
 */
#include "Common/DataManager.h"
#include "UsbManage/DeviceCommands.h"
#include "UsbManage/ProtocolClock.h"
#include "devicepages/ProgressForm.h"
#include "support/DeviceAttach.h"
#include "support/ModalDriver.h"
#include "support/ModelFiles.h"
#include "support/SimModels.h"
#include "support/TempHome.h"
#include "support/TestSpeed.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// How the transmitter is set up for one row.
enum Setup {
    Working,         // everything answers
    ReceiverOn,      // a receiver is powered and linked (the model jobs refuse)
    Silent,          // nothing is answered
    RxLinkRefused,   // the receiver link is refused
    ReceiverFails,   // the receiver reports a failed flashing
    // prepare() turns this into a write count after which the device goes away: 12 writes for the
    // transmitter update and 4 for every other job type.
    Unplugged,       // the transmitter goes away during the job
    // prepare() sets busyCommits to 100000 for this row, which is the row the table calls "commit
    // never done".
    CommitBusy,      // the import commit stays busy
    BadTarget,       // the export file cannot be written
    SameProduct,     // a model file of the attached product
    // prepare() gives this file product id 0x3F51, the id that the "T8" row of sendorContents
    // lists as an input of "T10".
    Compatible,      // a model file of a compatible product
    // prepare() gives this file product id 0x4000, which no row of sendorContents lists.
    Foreign,         // a model file of an unsupported product
    MissingFile,     // the model file does not exist
};

// Matches the "5750" field of the row that prepare() attaches, so a SameProduct file carries the
// attached product's id.
constexpr std::uint16_t Pid = 0x5750;
// Used for the transmitter layout, for the model files and for the import bytes, so all three
// agree on one model's size.
constexpr int ModelSize = 0x200;

// Builds deterministic content: byte i is seed + 3·i, wrapping in char. For example, seed 1 gives
// 1, 4, 7, 10 and so on.
QByteArray filled(int size, char seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 3);
    return bytes;
}

// On failure, QVERIFY returns from this helper only; the calling test is marked failed but keeps
// running.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Truncate makes a file left by an earlier row get fully replaced, not partly overwritten.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The clean-up commands as tail() writes them: leaving the receiver link, back to normal mode.
const QString RxExit = QString("%1:%2").arg(CmdRxControl).arg(RxControlExit);
const QString NormalMode = QString("%1:%2").arg(CmdSetMode).arg(ModeNormal);

// Returns the last `count` requests, joined by single spaces, each as its command and its second
// param byte.
QString tail(const SimTransmitter& tx, int count)
{
    QStringList last;
    for (const SimRequest& request : tx.requests)
        last << QString("%1:%2").arg(request.command).arg(request.param[1]);
    // qMax keeps the start at zero when fewer requests were made than asked for; with one request
    // and a count of 2, the single entry is returned.
    return last.mid(qMax(0, last.size() - count)).join(' ');
}

}  // namespace

// Every job kind of the progress dialog against the simulated transmitter: the dialog's result,
// the message it shows, and the commands it sends to leave the job's mode.
class TestProgressForm : public QObject
{
    Q_OBJECT

    TempHome m_home;
    // One folder serves the whole test case, so files written by one row are still there in later
    // rows.
    QTemporaryDir m_files;
    // Kept past the dialog so that outcomes() can read its requests; cleanup() resets it.
    std::shared_ptr<SimTransmitter> m_tx;

    // Prepares the store and the transmitter for `type` and returns the job's argument.
    QString prepare(int type, int setup)
    {
        DataManager& data = *DataManager::GetInstance();
        SimModels::Layout layout{5, ModelSize, 100, 4};
        m_tx = SimModels::make(Pid, layout);
        // The receiver jobs always start with a linked receiver; any other job type gets one only
        // in the ReceiverOn row.
        const bool receiverJob = type == ProgressRxUpdate || type == ProgressRxForcedUpdate
                              || type == ProgressDeviceInfo;
        m_tx->receiver.linked = receiverJob || setup == ReceiverOn;
        DeviceAttach::attach(m_tx, {"T10", "5750", "1", "1", "1", "1", "1"});
        {
            // The device misbehaves from the job on.
            std::lock_guard<std::mutex> lock(m_tx->mutex());
            m_tx->faults.silent = setup == Silent;
            if (setup == RxLinkRefused)
                m_tx->faults.refusedModes = {ModeRxLink};
            if (setup == ReceiverFails)
                m_tx->receiver.outcome = SimReceiver::Outcome::Fail;
            if (setup == CommitBusy)
                m_tx->faults.busyCommits = 100000;
            if (setup == Unplugged)
                m_tx->faults.unplugAfterWrites = type == ProgressTxUpdate ? 12 : 4;
        }

        // DataManager is given paths under /srv/Firmware, while the bytes are written under
        // fileDir with the same file names.
        const QString fileDir = data.dirs.fileDir;
        switch (type) {
        case ProgressTxUpdate:
            writeFile(fileDir + "fw.bin", filled(600, 1));
            writeFile(fileDir + "fl.bin", filled(0x1800, 2));
            data.sendorUpdateFiles = QStringList{"/srv/Firmware/fw.bin", "/srv/Firmware/fl.bin"};
            return QString();
        case ProgressRxUpdate:
        case ProgressRxForcedUpdate:
            writeFile(fileDir + "rx.bin", filled(700, 3));
            data.selectedGeterFile = "/srv/Firmware/rx.bin";
            data.selectedGeterModel = "RX6 Mini";
            data.selectedGeterVersion = "1.4";
            data.geterContents = {{"RX6 Mini", "0x10", "0x10", "", "", "", "", "", ""}};
            return QString();
        case ProgressModelExport:
            data.exportModels = {{"Model 0", 0, 1}, {"Model 2", 2, 1}};
            // The BadTarget path points into a folder under /proc that does not exist, so the
            // export file cannot be created.
            return setup == BadTarget ? QString("/proc/no-such-folder/out.kqmdl")
                                      : m_files.filePath("out.kqmdl");
        case ProgressModelFileLoad: {
            data.sendorInfo.model = "T10";
            data.sendorContents = {{"T8", "3F51", "1", "1", "1", "0", "1"}};
            data.moduleInputs = {{"T10", {"T8"}}};
            // SameProduct gives 0x5750, Compatible gives 0x3F51, and every other setup gives
            // 0x4000.
            const quint32 pid = setup == SameProduct ? Pid : setup == Compatible ? 0x3F51 : 0x4000;
            const QString path = m_files.filePath("in.kqmdl");
            writeFile(path, ModelFiles::build(2, ModelSize, 0, pid));
            // The file is written in every case; MissingFile only hands the job a name that was
            // never created.
            return setup == MissingFile ? m_files.filePath("missing.kqmdl") : path;
        }
        case ProgressModelImport:
            // Two models of ModelSize bytes each, matching the two names and the two target slots,
            // 3 and 4.
            data.importModelData = filled(2 * ModelSize, 4);
            data.importModelSize = ModelSize;
            data.importSystemData.clear();
            data.importSlotMap = {3, 4};
            data.importModelNames = QStringList{"M0", "M1"};
            data.importSameType = true;
            return QString();
        default:
            return QString();
        }
    }

    // The 120 s timer ends a hung job with -1. No row expects -1, so the QCOMPARE fails rather
    // than the run hanging.
    static int runDialog(ProgressForm& dialog)
    {
        QTimer::singleShot(120000, &dialog, [&dialog] { dialog.done(-1); });
        return dialog.exec();
    }

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(img);
        setTestSpeedup(10);
        DataManager::GetInstance()->initFile(false);
        QVERIFY(m_files.isValid());
    }
    void init() { SimModels::clearModelState(); }
    void cleanup()
    {
        DeviceAttach::detachAll();
        m_tx.reset();
    }

    void outcomes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("setup");
        // When this is empty, no question box is answered; otherwise thenBox() presses the named
        // button.
        QTest::addColumn<QString>("answer");  // the button pressed in a question box
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("box");     // the message shown; "" none, "*" any
        QTest::addColumn<QString>("cleanup"); // the last commands, "command:param2"

        const QString rxExit = RxExit;
        // Rows that exit both the receiver link and the job's mode expect the receiver exit first
        // and normal mode last.
        const QString both = RxExit + " " + NormalMode;
        QTest::newRow("tx update, success") << int(ProgressTxUpdate) << int(Working) << "" << 1
            << "更新成功" << both;
        QTest::newRow("tx update, no update mode") << int(ProgressTxUpdate) << int(Silent) << "" << 0
            << "进入固件更新模式失败！未接收到遥控器的数据返回！请重新进行更新操作!" << both;
        // "*" accepts any single non-empty message. The empty clean-up, together with the
        // Unplugged setup, skips the command check, because the device is gone.
        QTest::newRow("tx update, unplugged") << int(ProgressTxUpdate) << int(Unplugged) << "" << 0
            << "*" << "";
        QTest::newRow("rx update, success") << int(ProgressRxUpdate) << int(Working) << "" << 1
            << "更新成功" << rxExit;
        QTest::newRow("rx update, link refused") << int(ProgressRxUpdate) << int(RxLinkRefused) << "" << 0
            << "发射机异常，请检查设备正常再试!" << rxExit;
        QTest::newRow("rx update, flashing fails") << int(ProgressRxUpdate) << int(ReceiverFails) << "" << 0
            << "升级失败!" << rxExit;
        QTest::newRow("forced rx update, success") << int(ProgressRxForcedUpdate) << int(Working) << ""
            << 1 << "更新成功" << rxExit;
        QTest::newRow("model list, success") << int(ProgressModelList) << int(Working) << "" << 1
            << "" << "";
        QTest::newRow("model list, receiver on") << int(ProgressModelList) << int(ReceiverOn) << "" << 0
            << "请关闭接收机再操作" << "";
        QTest::newRow("model list, silent") << int(ProgressModelList) << int(Silent) << "" << 0
            << "未接收到遥控器返回数据，等待超时!" << "";
        QTest::newRow("export, success") << int(ProgressModelExport) << int(Working) << "" << 1
            << "导出模型文件成功" << "";
        QTest::newRow("export, unwritable file") << int(ProgressModelExport) << int(BadTarget) << "" << 0
            << "数据意外错误，请重新导出!" << "";
        QTest::newRow("export, unplugged") << int(ProgressModelExport) << int(Unplugged) << "" << 0
            << "USB线已断开，请检查连接" << "";
        QTest::newRow("load, same product") << int(ProgressModelFileLoad) << int(SameProduct) << "" << 1
            << "" << "";
        QTest::newRow("load, compatible, yes") << int(ProgressModelFileLoad) << int(Compatible)
            << "pushButton01" << 1 << "导入的数据来自支持的其他型号设备,确定导入?" << "";
        QTest::newRow("load, compatible, no") << int(ProgressModelFileLoad) << int(Compatible)
            << "pushButton02" << 0 << "导入的数据来自支持的其他型号设备,确定导入?" << "";
        QTest::newRow("load, compatible, close") << int(ProgressModelFileLoad) << int(Compatible)
            << "closeBtn" << 0 << "导入的数据来自支持的其他型号设备,确定导入?" << "";
        QTest::newRow("load, unsupported product") << int(ProgressModelFileLoad) << int(Foreign) << ""
            << 0 << "导入的数据来自不支持的其他型号设备,请重新选择支持的数据!" << "";
        QTest::newRow("load, missing file") << int(ProgressModelFileLoad) << int(MissingFile) << "" << 0
            << "打开文件失败" << "";
        QTest::newRow("device information, success") << int(ProgressDeviceInfo) << int(Working) << ""
            << 1 << "" << both;
        // A silent device gives no message box here, yet it still gets both clean-up commands.
        QTest::newRow("device information, silent") << int(ProgressDeviceInfo) << int(Silent) << "" << 0
            << "" << both;
        QTest::newRow("import, success") << int(ProgressModelImport) << int(Working) << "" << 1
            << "导入成功" << "";
        QTest::newRow("import, commit never done") << int(ProgressModelImport) << int(CommitBusy) << ""
            << 0 << "导入失败!" << "";
        QTest::newRow("import, unplugged") << int(ProgressModelImport) << int(Unplugged) << "" << 0
            << "USB线已断开，请检查连接" << "";
    }
    void outcomes()
    {
        QFETCH(int, type);
        QFETCH(int, setup);
        QFETCH(QString, answer);
        QFETCH(int, result);
        QFETCH(QString, box);
        QFETCH(QString, cleanup);

        const QString arg = prepare(type, setup);
        ModalDriver driver;
        if (!answer.isEmpty())
            driver.thenBox(answer);
        ProgressForm dialog(nullptr, "任务", type, arg);
        QCOMPARE(runDialog(dialog), result);
        // Waits until the dialog is hidden, because it may still be visible when exec returns.
        QTRY_VERIFY(!dialog.isVisible());

        if (box.isEmpty())
            QCOMPARE(driver.boxTexts, QStringList());
        else if (box == "*")
            QVERIFY2(driver.boxTexts.size() == 1 && !driver.boxTexts.first().isEmpty(),
                     qPrintable(driver.boxTexts.join(" | ")));
        else
            QCOMPARE(driver.boxTexts, QStringList{box});

        std::lock_guard<std::mutex> lock(m_tx->mutex());
        if (!cleanup.isEmpty()) {
            // The number of commands is the number of spaces plus one; "both" holds one space, so
            // the last two requests are compared.
            QCOMPARE(tail(*m_tx, cleanup.count(' ') + 1), cleanup);
        } else if (setup != Unplugged) {
            // No clean-up: the job's own last command ends the list.
            QVERIFY(!tail(*m_tx, 1).startsWith(QString::number(CmdRxControl) + ":"));
            QVERIFY(tail(*m_tx, 1) != NormalMode);
        }
    }

    // Neither Escape nor the window's close ends the dialog while the worker owns the link.
    void cannotBeDismissedWhileTheJobRuns()
    {
        prepare(ProgressTxUpdate, Working);
        ModalDriver driver;
        ProgressForm dialog(nullptr, "任务", ProgressTxUpdate, QString());
        bool stillShown = false;
        // Runs 30 ms after exec starts, while the update is still working, and tries all three
        // ways to end the dialog in one go.
        QTimer::singleShot(30, &dialog, [&] {
            QTest::keyClick(&dialog, Qt::Key_Escape);
            dialog.close();
            dialog.reject();
            stillShown = dialog.isVisible();
        });
        // A result of 1 shows that the job's success ended the dialog, not one of the three
        // dismissal attempts.
        QCOMPARE(runDialog(dialog), 1);
        QVERIFY(stillShown);
        QCOMPARE(driver.boxTexts, QStringList{"更新成功"});
        // After the job it closes like any dialog.
        QVERIFY(!dialog.isVisible());
    }

    void showsTheReportedPercentage_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");
        // A negative report is shown as 0%.
        QTest::newRow("negative") << -5 << "0%";
        QTest::newRow("half") << 50 << "50%";
        QTest::newRow("full") << 100 << "100%";
    }
    void showsTheReportedPercentage()
    {
        QFETCH(int, value);
        QFETCH(QString, shown);
        prepare(ProgressModelList, Working);
        ModalDriver driver;
        ProgressForm dialog(nullptr, "任务", ProgressModelList, QString());
        QVERIFY(dialog.isWindow());
        QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
        // Set before exec, so the label is checked without any progress coming from the job.
        dialog.progressValue(value);
        QCOMPARE(dialog.findChild<QLabel*>("progressLabel")->text(), shown);
        QCOMPARE(runDialog(dialog), 1);
    }

    // The forced update's warning is shown for that job only.
    void forcedUpdateShowsItsWarning()
    {
        prepare(ProgressRxForcedUpdate, Working);
        ModalDriver driver;
        ProgressForm dialog(nullptr, "任务", ProgressRxForcedUpdate, QString());
        // The label is already visible before the job starts.
        QVERIFY(!dialog.findChild<QLabel*>("showInfoLabel")->isHidden());
        QCOMPARE(runDialog(dialog), 1);
    }
};

QTEST_MAIN(TestProgressForm)
#include "TestProgressForm.moc"
