/*
 * Drives the firmware page UpdateWidgetForm against a simulated transmitter attached through
 * DeviceAttach, with catalogue images served by LocalServers or, in one test, by a
 * PrivateWebDouble. Each flow starts from a click inside ModalDriver::runFlow. Its chained thenBox
 * and then handlers answer boxes and dialogs in the order they open, and it records box texts in
 * boxTexts and dialog class names in opened. The DataManager singleton is state shared by all
 * tests: they fill its catalogue and device info, call initWidget to refill the panels, and read
 * its updating flags and file lists back. cleanup detaches every device and restores the tenfold
 * speedup, so each test attaches its own transmitter.
 */
#include "Common/DataManager.h"
#include "Common/NetworkState.h"
#include "UsbManage/DeviceCommands.h"
#include "UsbManage/DeviceJobs.h"
#include "UsbManage/ProtocolClock.h"
#include "devicepages/ProgressForm.h"
#include "devicepages/SelectUpdateForm.h"
#include "devicepages/UpdateWidgetForm.h"
#include "support/DeviceAttach.h"
#include "support/HeldIdentification.h"
#include "support/HeldJob.h"
#include "support/LinkUsers.h"
#include "support/LocalServers.h"
#include "support/ModalDriver.h"
#include "support/PrivateWebDouble.h"
#include "support/SimModels.h"
#include "support/TempHome.h"
#include "support/TestSpeed.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Device table row for the transmitter under test. initTestCase puts it in sendorContents, and
// attach() hands it to DeviceAttach with each new SimTransmitter, so the model name matches the
// "TX8 Pro" catalogue entry.
const SendorContent TransmitterRow{"TX8 Pro", "`5750`", "1", "1", "1", "1", "1"};

// Gives a repeatable image in which byte i is seed + 13*i + i/256, cut to a char. For seed 1 the
// image starts 1, 14, 27, and from i = 256 on the extra term adds 1. Different seeds give
// different bytes, so an image written to the wrong place, or shifted, fails the comparison.
QByteArray image(int size, int seed)
{
    // No zero fill is needed, since the loop writes every byte.
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 13 + (i >> 8));
    return bytes;
}

// Copies the first count bytes of a simulated memory so they can be compared with the image
// written. count must not exceed v.size().
QByteArray bytesOf(const std::vector<std::uint8_t>& v, int count)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), count);
}

}  // namespace

// The firmware page: its panels, and each update flow from its button through the backup
// question, the chooser, the download and the progress dialog to the simulated transmitter.
class TestUpdatePage : public QObject
{
    Q_OBJECT

    TempHome m_home;
    // Parent of the single page made in initTestCase. All tests reuse that page, so its state
    // carries over unless initWidget refills it.
    QWidget m_window;
    UpdateWidgetForm* m_page = nullptr;
    // Shared with DeviceAttach and replaced by each attach(). Tests lock its mutex before reading
    // the memories, counters and request lists the simulation keeps.
    std::shared_ptr<SimTransmitter> m_tx;
    // The three images have different seeds and sizes, so a firmware, flash or receiver image
    // written where another belongs fails the byte comparison.
    QByteArray m_firmware = image(900, 1);
    QByteArray m_flash = image(0x2100, 2);
    QByteArray m_receiver = image(700, 3);

    // findChild returns null for an unknown object name, so a misnamed label crashes here instead
    // of failing a comparison.
    QString label(const char* name) const { return m_page->findChild<QLabel*>(name)->text(); }
    QPushButton* button(const char* name) const { return m_page->findChild<QPushButton*>(name); }

    // receiverOn sets whether the simulated receiver reports a link, and rfModule whether the RF
    // module is present. initWidget runs after the attach so the panels are refilled with the new
    // device in place.
    void attach(bool receiverOn = true, bool rfModule = true)
    {
        m_tx = std::make_shared<SimTransmitter>(0x5750);
        m_tx->receiver.linked = receiverOn;
        m_tx->rf.present = rfModule;
        DeviceAttach::attach(m_tx, TransmitterRow);
        m_page->initWidget();
    }

    // The catalogue: one transmitter version, one receiver version, served by the web double.
    void serveCatalogue(const QByteArray& firmware, bool withFlash = true)
    {
        DataManager* data = DataManager::GetInstance();
        SendorDate tx;
        tx.name = "TX8 Pro";
        tx.firmwareFiles = QStringList{LocalServers::serve("TestUpdatePage/TX8Pro_V1.3.bin", firmware)};
        // A release without a flash image still gets one flashFiles entry, an empty path, so the
        // list keeps the length of firmwareFiles and notes.
        tx.flashFiles = QStringList{withFlash ? LocalServers::serve("TestUpdatePage/TX8Pro_V1.3_flash.bin", m_flash)
                                              : QString()};
        tx.notes = QStringList{""};
        // Assigning the whole list drops catalogue entries left by earlier tests.
        data->sendorDates = {tx};
        GeterDate rx;
        rx.name = "RX6 Mini";
        rx.versions = QStringList{"1.4"};
        rx.firmwareFiles = QStringList{LocalServers::serve("TestUpdatePage/RX6Mini_1.4.bin", m_receiver)};
        data->geterDates = {rx};
    }

private slots:
    // Runs once before all tests. It forces NetworkState online for the whole run and seeds the
    // device tables with the transmitter row and an RF module row. It also sets the speedup of 10
    // that cleanup restores.
    void initTestCase()
    {
        Q_INIT_RESOURCE(img);
        setTestSpeedup(10);
        NetworkState::setOverride(NetworkState::Override::Online);
        DataManager* data = DataManager::GetInstance();
        data->initFile(false);
        data->geterContents = {{"RX6 Mini", "0x10", "0x10", "", "", "", "", "", ""}};
        data->sendorContents = {TransmitterRow, {"RFM Nano", "0x0a0b0c0d", "0", "0", "0", "1", "3"}};
        // The one page made here is shared by every test and test row.
        m_page = new UpdateWidgetForm(&m_window);
        m_window.resize(931, 487);
    }
    // Runs after every test. It detaches before dropping m_tx, and resets the speedup of 10 after
    // tests that slow it (2) or raise it (200).
    void cleanup()
    {
        DeviceAttach::detachAll();
        m_tx.reset();
        setTestSpeedup(10);
    }

    // The columns of shown follow the order of the comparison in refill. A transmitter (kind 1)
    // shows its own hardware version in labelB and the transmitter panel. An RF module (kind 3)
    // whose version is "---" shows the RF hardware version 9.9 and the other panel. TX IDs 7 and 1
    // blank the last four labels with "---", while 17 is shown as it is.
    void refill_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("hardware");
        QTest::addColumn<QString>("txId");
        QTest::addColumn<bool>("rfPanel");
        QTest::addColumn<QStringList>("shown");  // labelB labelD labelE labelg labelh label2
        QTest::newRow("transmitter") << "1" << "1.2" << "70001234" << false
            << QStringList({"1.2", "1.2", "70001234", "70001234", "1.2", "2.0"});
        QTest::newRow("RF module, no hardware version") << "3" << "---" << "70001234" << true
            << QStringList({"9.9", "1.2", "70001234", "70001234", "1.2", "2.0"});
        QTest::newRow("TX ID 7") << "1" << "1.2" << "7" << false
            << QStringList({"1.2", "1.2", "---", "---", "---", "---"});
        QTest::newRow("TX ID 1") << "3" << "1.2" << "1" << true
            << QStringList({"1.2", "1.2", "---", "---", "---", "---"});
        QTest::newRow("TX ID 17") << "1" << "1.2" << "17" << false
            << QStringList({"1.2", "1.2", "17", "17", "1.2", "2.0"});
    }
    // Fills sendorInfo and geterInfo directly, without any device, then refills the page. It
    // checks which panel is visible, the six labels, and that the stale transmitter file list was
    // cleared.
    void refill()
    {
        QFETCH(QString, kind);
        QFETCH(QString, hardware);
        QFETCH(QString, txId);
        QFETCH(bool, rfPanel);
        QFETCH(QStringList, shown);
        DataManager* data = DataManager::GetInstance();
        // Starting from a default-built info keeps fields of earlier rows or tests out.
        data->sendorInfo = {};
        data->sendorInfo.model = "TX8 Pro";
        data->sendorInfo.deviceKind = kind;
        data->sendorInfo.hardwareVersion = hardware;
        data->sendorInfo.rfLibraryVersion = "1.2";
        data->sendorInfo.txId = txId;
        data->rfHardwareVersion = "9.9";
        data->geterInfo = {};
        data->geterInfo.model = "RX6 Mini";
        data->geterInfo.hardwareVersion = "2.0";
        data->sendorUpdateFiles = QStringList{"stale"};
        m_page->initWidget();
        // isVisibleTo judges visibility relative to the page, so it works although the window is
        // never shown.
        QCOMPARE(m_page->findChild<QWidget*>("widgetOthers")->isVisibleTo(m_page), rfPanel);
        QCOMPARE(m_page->findChild<QWidget*>("widgetSendor")->isVisibleTo(m_page), !rfPanel);
        QCOMPARE(QStringList({label("labelB"), label("labelD"), label("labelE"), label("labelg"),
                              label("labelh"), label("label2")}),
                 shown);
        QVERIFY(data->sendorUpdateFiles.isEmpty());
    }

    // The receiver's own firmware list wins, and its first entry is taken. Without it, the
    // catalogue's first entry is taken, and with neither the list ends empty. With no receiver
    // model, the earlier list stays and label1 shows "---".
    void receiverDefaults_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("ownFirmware");
        QTest::addColumn<bool>("catalogue");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("label1");
        QTest::newRow("own firmware") << "RX6 Mini" << QStringList({"a.bin", "b.bin"}) << true
            << QStringList{"a.bin"} << "RX6 Mini";
        QTest::newRow("catalogue's first") << "RX6 Mini" << QStringList() << true
            << QStringList{"c.bin"} << "RX6 Mini";
        QTest::newRow("empty catalogue") << "RX6 Mini" << QStringList() << false << QStringList()
            << "RX6 Mini";
        QTest::newRow("no receiver") << "" << QStringList() << true << QStringList{"kept"} << "---";
    }
    void receiverDefaults()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, ownFirmware);
        QFETCH(bool, catalogue);
        QFETCH(QStringList, files);
        QFETCH(QString, label1);
        DataManager* data = DataManager::GetInstance();
        data->geterInfo = {};
        data->geterInfo.model = model;
        data->geterInfo.firmwareFiles = ownFirmware;
        GeterDate entry;
        entry.firmwareFiles = QStringList{"c.bin"};
        data->geterDates = catalogue ? QList<GeterDate>{entry} : QList<GeterDate>{};
        // Seeded so the no-receiver row can tell an untouched list from a cleared one.
        data->geterUpdateFiles = QStringList{"kept"};
        m_page->initWidget();
        QCOMPARE(data->geterUpdateFiles, files);
        QCOMPARE(label("label1"), label1);
    }

    // pushButton1 updates the transmitter and pushButton3 the RF module. title is the text of the
    // progress dialog's nameLabel. The third row serves a release with no flash image.
    void transmitterUpdate_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("withFlash");
        QTest::newRow("transmitter") << "pushButton1" << "发射机更新中..." << true;
        QTest::newRow("RF module") << "pushButton3" << "高频头更新中..." << true;
        QTest::newRow("release without flash image") << "pushButton1" << "发射机更新中..." << false;
    }
    // Answers the backup question with pushButton02 and confirms the chooser with "sure". Inside
    // the progress dialog's handler it records the title and the sendorUpdating flag, which must
    // be set while the dialog is up and cleared once the flow is over.
    void transmitterUpdate()
    {
        REQUIRE_LOCAL_SERVERS();
        QFETCH(QString, button);
        QFETCH(QString, title);
        QFETCH(bool, withFlash);
        serveCatalogue(m_firmware, withFlash);
        // Receiver off, since a linked receiver stops a transmitter update (see
        // aPoweredReceiverStopsTheUpdate).
        attach(false);
        ModalDriver driver;
        QString shownTitle;
        bool updating = false;
        driver.thenBox("pushButton02")
            .then("SelectUpdateForm", [](QDialog* chooser) { ModalDriver::press(chooser, "sure"); })
            .then("ProgressForm", [&](QDialog* progress) {
                shownTitle = progress->findChild<QLabel*>("nameLabel")->text();
                updating = DataManager::GetInstance()->sendorUpdating;
            });
        ModalDriver::runFlow([&] { this->button(button.toLatin1())->click(); });
        QCOMPARE(driver.boxTexts,
                 QStringList({"升级固件会重写模型数据，请先备份模型数据再操作!", "更新成功"}));
        QCOMPARE(shownTitle, title);
        QVERIFY(updating);
        QVERIFY(!DataManager::GetInstance()->sendorUpdating);
        // Locks the transmitter's mutex for all the reads of its memory and counters that follow.
        std::lock_guard<std::mutex> lock(m_tx->mutex());
        QCOMPARE(bytesOf(m_tx->internalFlash, m_firmware.size()), m_firmware);
        // Without a flash image, not a single external flash block may be erased.
        if (withFlash)
            QCOMPARE(bytesOf(m_tx->externalFlash, m_flash.size()), m_flash);
        else
            QVERIFY(m_tx->erasedFlashBlocks.empty());
        // A successful update resets the transmitter exactly once.
        QCOMPARE(m_tx->resets, 1);
    }

    // An empty image is refused by the update; the flash image never takes its place.
    void aMissingImageIsRefused()
    {
        REQUIRE_LOCAL_SERVERS();
        // Only the firmware image is empty, and the flash image is still served. Neither memory
        // may be erased.
        serveCatalogue(QByteArray());
        attach(false);
        ModalDriver driver;
        driver.thenBox("pushButton02").then("SelectUpdateForm", [](QDialog* chooser) {
            ModalDriver::press(chooser, "sure");
        });
        ModalDriver::runFlow([&] { button("pushButton1")->click(); });
        // value(1) returns an empty string when the flow ended after one box, so that case fails
        // the comparison instead of reading past the list.
        QCOMPARE(driver.boxTexts.value(1), QString("更新失败！请重试！失败原因：固件文件无效!"));
        std::lock_guard<std::mutex> lock(m_tx->mutex());
        QCOMPARE(m_tx->internalErases, 0);
        QVERIFY(m_tx->erasedFlashBlocks.empty());
    }

    // An image of the chosen release that cannot be fetched ends the update at the download; one
    // that arrives empty is refused by the update. Either way the transmitter is neither erased
    // nor written, and the user is told.
    void aFailedImageDownloadChangesNothing_data()
    {
        QTest::addColumn<QString>("file");   // the image that fails
        QTest::addColumn<QString>("fault");  // fault switch, "absent" from the server or "empty"
        QTest::addColumn<QString>("said");   // the box after the backup question
        // Both fault switches and a deleted server file must end at the download with the same
        // box. A flash image served empty gets through the download and is refused by the update.
        const QString downloadFailed = "文件下载失败，请稍后再试!";
        QTest::newRow("flash image served with an error") << "TX8Pro_V1.3_flash.bin" << "status-500" << downloadFailed;
        QTest::newRow("flash image the server does not have") << "TX8Pro_V1.3_flash.bin" << "absent" << downloadFailed;
        QTest::newRow("firmware image served with an error") << "TX8Pro_V1.3.bin" << "status-500" << downloadFailed;
        QTest::newRow("flash image served empty") << "TX8Pro_V1.3_flash.bin" << "empty"
                                                  << "更新失败！请重试！失败原因：固件文件无效!";
    }
    void aFailedImageDownloadChangesNothing()
    {
        REQUIRE_LOCAL_SERVERS();
        QFETCH(QString, file);
        QFETCH(QString, fault);
        QFETCH(QString, said);
        serveCatalogue(image(900, 7));
        for (const char* local : {"TX8Pro_V1.3.bin", "TX8Pro_V1.3_flash.bin"})
            QFile::remove(DataManager::GetInstance()->dirs.fileDir + local);  // no copy of a previous run
        const QString served = "TestUpdatePage/" + file;
        // "absent" deletes the served file, "empty" serves it with no bytes, and any other value
        // is passed as a fault switch for that path.
        if (fault == "absent")
            QVERIFY(QFile::remove(LocalServers::webState() + "/files/" + served));
        else if (fault == "empty")
            LocalServers::serve(served, QByteArray());
        else
            LocalServers::setFaults(served, {fault});
        attach(false);
        ModalDriver driver;
        driver.thenBox("pushButton02").then("SelectUpdateForm", [](QDialog* chooser) {
            ModalDriver::press(chooser, "sure");
        });
        ModalDriver::runFlow([&] { button("pushButton1")->click(); });
        // Clears the fault switch for later tests. A deleted or emptied file is served again by
        // the next serveCatalogue.
        LocalServers::setFaults(served, {});
        QCOMPARE(driver.boxTexts, QStringList({"升级固件会重写模型数据，请先备份模型数据再操作!", said}));
        // For an empty image the progress dialog is not checked, because the refusal comes from
        // the update itself. A failed download must end before the dialog opens.
        if (fault != "empty")
            QVERIFY(!driver.opened.contains("ProgressForm"));
        QVERIFY(!DataManager::GetInstance()->sendorUpdating);
        std::lock_guard<std::mutex> lock(m_tx->mutex());
        QCOMPARE(m_tx->internalErases, 0);
        QVERIFY(m_tx->erasedFlashBlocks.empty());
        QCOMPARE(m_tx->resets, 0);
    }

    // pushButton01 must emit onSetCurrentIndex01 once, with argument 1. Closing the box emits
    // nothing. Neither answer opens the chooser.
    void backupQuestion_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("requests");
        QTest::newRow("go and back up") << "pushButton01" << 1;
        QTest::newRow("box closed") << "closeBtn" << 0;
    }
    void backupQuestion()
    {
        QFETCH(QString, answer);
        QFETCH(int, requests);
        attach(false);
        QSignalSpy asked(m_page, &UpdateWidgetForm::onSetCurrentIndex01);
        ModalDriver driver;
        driver.thenBox(answer);
        ModalDriver::runFlow([&] { button("pushButton1")->click(); });
        QCOMPARE(asked.size(), requests);
        if (requests)
            QCOMPARE(asked.first().first().toInt(), 1);
        QVERIFY(!driver.opened.contains("SelectUpdateForm"));
    }

    void aPoweredReceiverStopsTheUpdate()
    {
        // No handlers are queued, because the receiver check ends the flow at its single box
        // before any backup question.
        attach(true);
        ModalDriver driver;
        ModalDriver::runFlow([&] { button("pushButton1")->click(); });
        QCOMPARE(driver.boxTexts, QStringList{"请关闭接收机再操作"});
    }

    // With the receiver on, the chooser opens at once with updateType 1 and no backup box.
    // geterUpdating is set while progress is shown and cleared after, and pushButton2 is enabled
    // again.
    void receiverUpdate()
    {
        REQUIRE_LOCAL_SERVERS();
        serveCatalogue(m_firmware);
        attach(true);
        ModalDriver driver;
        bool updating = false;
        int kind = -1;
        driver.then("SelectUpdateForm", [&](QDialog* chooser) {
                  kind = static_cast<SelectUpdateForm*>(chooser)->updateType;
                  ModalDriver::press(chooser, "sure");
              })
            .then("ProgressForm", [&](QDialog*) { updating = DataManager::GetInstance()->geterUpdating; });
        ModalDriver::runFlow([&] { button("pushButton2")->click(); });
        QCOMPARE(kind, 1);
        QVERIFY(updating);
        QVERIFY(!DataManager::GetInstance()->geterUpdating);
        QCOMPARE(driver.boxTexts, QStringList{"更新成功"});
        QVERIFY(button("pushButton2")->isEnabled());
        std::lock_guard<std::mutex> lock(m_tx->mutex());
        QCOMPARE(bytesOf(m_tx->receiver.firmware, m_receiver.size()), m_receiver);
    }

    // The receiver's data is read only once the identification job has ended, however long it
    // takes (here longer than a fixed two-second wait would allow).
    void theReceiverIsReadAfterTheIdentificationEnds()
    {
        // Replies 700 ms late in windows of 1000 ms: the protocol runs slower here, so that a
        // loaded machine's stall of a few real milliseconds cannot push one past its window.
        setTestSpeedup(2);
        serveCatalogue(m_firmware);
        attach(true);
        {
            std::lock_guard<std::mutex> lock(m_tx->mutex());
            // GetRfInfo never answers, and the link-state and receiver-info replies come 700 ms
            // late, so the identification runs long. The chooser is left through "exit", so
            // nothing is downloaded.
            m_tx->faults.silentCommands = {CmdGetRfInfo};
            m_tx->faults.lateCommands = {CmdGetLinkState, CmdRxInfo};
            m_tx->faults.lateReplyMs = 700;
        }
        ModalDriver driver;
        int kind = -1;
        driver.then("SelectUpdateForm", [&](QDialog* chooser) {
            kind = static_cast<SelectUpdateForm*>(chooser)->updateType;
            ModalDriver::press(chooser, "exit");
        });
        QElapsedTimer clock;
        clock.start();
        ModalDriver::runFlow([&] { button("pushButton2")->click(); });
        // Converts real time to protocol time. At speedup 2, more than 1000 real ms means more
        // than 2000 protocol ms had passed, so the page waited for the job to end and not for a
        // fixed delay.
        QVERIFY2(clock.elapsed() * ProtocolClock::speedup() > 2000, "the job ended too soon to tell");
        QCOMPARE(kind, 1);
        QCOMPARE(driver.boxTexts, QStringList());
        QCOMPARE(DataManager::GetInstance()->geterInfo.model, QString("RX6 Mini"));
    }

    // The buttons that talk to the transmitter themselves (the receiver check before a
    // transmitter update, the receiver button's own reading) wait for the reading that the home
    // page started when the transmitter was plugged in, so that its receiver data is not lost.
    void buttonsWaitForTheRunningIdentification_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("firstSent");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("transmitter update") << "pushButton1" << "109:0" << QStringList{"请关闭接收机再操作"};
        QTest::newRow("receiver update") << "pushButton2" << "1:0" << QStringList();
    }
    void buttonsWaitForTheRunningIdentification()
    {
        QFETCH(QString, button);
        QFETCH(QString, firstSent);
        QFETCH(QStringList, boxes);
        serveCatalogue(m_firmware);
        attach(true);
        // Records which job sends each listed command, so the test can tell the identification's
        // requests from the button's.
        LinkUsers users(*m_tx, {CmdGetTxVersion, CmdGetTxUid, CmdSetMode, CmdGetRfInfo, CmdGetLinkState,
                                CmdRxInfo, CmdRxControl});
        ModalDriver driver;
        int chooser = -1;
        driver.then("SelectUpdateForm", [&](QDialog* dialog) {
            chooser = static_cast<SelectUpdateForm*>(dialog)->updateType;
            ModalDriver::press(dialog, "exit");
        });
        // Started before the click, this stands for the reading the home page starts when the
        // transmitter is plugged in.
        HeldIdentification identification(m_tx);
        QVERIFY(identification.start());

        ModalDriver::runFlow([&] { this->button(button.toLatin1())->click(); });
        QVERIFY(identification.waitForEnd());
        QCOMPARE(identification.outcome, QString("success"));
        // The button's own requests must not be interleaved with the identification's.
        QVERIFY(users.jobHadTheLinkAlone(identification.job()));
        // firstSent is the first request the button itself sent once the identification was over.
        QCOMPARE(users.sentBesides(identification.job()).value(0), firstSent);
        QCOMPARE(driver.boxTexts, boxes);
        // Only pushButton2 reaches the chooser. The transmitter update stops at the receiver box,
        // because the receiver is linked.
        QCOMPARE(chooser, button == "pushButton2" ? 1 : -1);
        QCOMPARE(DataManager::GetInstance()->geterInfo.model, QString("RX6 Mini"));
    }

    // A reading that still holds the link when the wait's bound is over: the user is told that
    // the transmitter is busy, once, and no flow goes on.
    void buttonsTellWhenTheTransmitterStaysBusy_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("transmitter update") << "pushButton1";
        QTest::newRow("receiver update") << "pushButton2";
        QTest::newRow("refresh") << "updateBtn";
    }
    void buttonsTellWhenTheTransmitterStaysBusy()
    {
        QFETCH(QString, button);
        attach(false);
        {
            std::lock_guard<std::mutex> lock(m_tx->mutex());
            // Emptied so the last check sees only requests caused by the click.
            m_tx->requests.clear();
        }
        setTestSpeedup(200);  // a short bound
        ModalDriver driver;
        {
            // Tracked by DeviceJobs, this job holds the link for the whole flow and is destroyed
            // at the closing brace, after runFlow returns.
            HeldJob holder;
            DeviceJobs::track(&holder);
            holder.start();
            ModalDriver::runFlow([&] { this->button(button.toLatin1())->click(); }, 20000);
        }
        QCOMPARE(driver.boxTexts, QStringList{"遥控器正忙，请稍后再试!"});
        // The busy box is the only dialog opened, and it opens just once.
        QCOMPARE(driver.opened, QStringList{"ShowToopTipsForm"});
        QVERIFY(this->button(button.toLatin1())->isEnabled());
        std::lock_guard<std::mutex> lock(m_tx->mutex());
        QVERIFY(m_tx->requests.empty());
    }

    // While the download asks the server (a loop that runs clicks and timers), what would rebuild
    // the page or start it again changes nothing of the running update: the devices page shown
    // anew (it refills the panels), the update or the refresh pressed again. The update goes on
    // with its chooser's files, the box ends with its list, and the panels are refilled after.
    void theRunningUpdateKeepsItsFilesAndItsBox_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("devices page shown") << "refill";
        QTest::newRow("update pressed again") << "pushButton1";
        QTest::newRow("refresh pressed") << "updateBtn";
    }
    // The web double answers each request 400 ms late. The timer set 150 ms after the chooser's
    // "sure" therefore fires while the first download request is still waiting.
    void theRunningUpdateKeepsItsFilesAndItsBox()
    {
        REQUIRE_LOCAL_SERVERS();
        QFETCH(QString, meanwhile);
        PrivateWebDouble web;
        QVERIFY(web.started());
        web.use();
        const QString firmwarePath = "/home/qorvel/TestUpdatePage/slow/TX8Pro_V1.4.bin";
        const QString flashPath = "/home/qorvel/TestUpdatePage/slow/TX8Pro_V1.4_flash.bin";
        web.putFile(firmwarePath, m_firmware);
        web.putFile(flashPath, m_flash);
        DataManager* data = DataManager::GetInstance();
        SendorDate tx;
        tx.name = "TX8 Pro";
        tx.firmwareFiles = QStringList{firmwarePath};
        tx.flashFiles = QStringList{flashPath};
        tx.notes = QStringList{""};
        data->sendorDates = {tx};
        attach(false);
        web.setLatencyMs(400);

        ModalDriver driver;
        driver.thenBox("pushButton02").then("SelectUpdateForm", [&](QDialog* chooser) {
            ModalDriver::press(chooser, "sure");
            // Inside the first request of the download, before the box is shown.
            QTimer::singleShot(150, m_page, [&] {
                if (meanwhile == "refill")
                    m_page->initWidget();
                else
                    button(meanwhile.toLatin1())->click();
            });
        });
        ModalDriver::runFlow([&] { button("pushButton1")->click(); }, 30000);
        web.setLatencyMs(0);
        QCOMPARE(driver.boxTexts,
                 QStringList({"升级固件会重写模型数据，请先备份模型数据再操作!", "更新成功"}));
        // Each dialog opened once, so the second press, refresh or refill started no second flow.
        QCOMPARE(driver.opened.count("ProgressForm"), 1);
        QCOMPARE(driver.opened.count("SelectUpdateForm"), 1);
        if (meanwhile != "pushButton1")
            QVERIFY(data->sendorUpdateFiles.isEmpty());  // refilled once the flow was over
        std::lock_guard<std::mutex> lock(m_tx->mutex());
        QCOMPARE(bytesOf(m_tx->internalFlash, m_firmware.size()), m_firmware);
        QCOMPARE(bytesOf(m_tx->externalFlash, m_flash.size()), m_flash);
    }

    // "later" (pushButton01) opens no chooser. The forced update (pushButton02) opens it with
    // updateType 2.
    void withoutReceiverTheForcedUpdateIsOffered_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("kind");
        QTest::newRow("later") << "pushButton01" << -1;
        QTest::newRow("forced update") << "pushButton02" << 2;
    }
    void withoutReceiverTheForcedUpdateIsOffered()
    {
        QFETCH(QString, answer);
        QFETCH(int, kind);
        serveCatalogue(m_firmware);
        attach(false);
        ModalDriver driver;
        int shownKind = -1;
        driver.thenBox(answer).then("SelectUpdateForm", [&](QDialog* chooser) {
            shownKind = static_cast<SelectUpdateForm*>(chooser)->updateType;
            ModalDriver::press(chooser, "exit");
        });
        ModalDriver::runFlow([&] { button("pushButton2")->click(); });
        QCOMPARE(driver.boxTexts,
                 QStringList{"未检测到桥接设备，可执行强制更新!   执行强制更新请确保预设接收机处于强制状态!"});
        QCOMPARE(shownKind, kind);
    }

    // The panel is not refreshed by the flow: without RF data on it the receiver is not tried.
    void withoutRfModuleTheReceiverIsNotTried()
    {
        // Receiver linked but no RF module, so the RF label shows "---".
        attach(true, false);
        QCOMPARE(label("labelf"), QString("---"));
        ModalDriver driver;
        ModalDriver::runFlow([&] { button("pushButton2")->click(); });
        QCOMPARE(driver.boxTexts, QStringList{"未开启高频头/高频故障，请检查再试!"});
        QVERIFY(button("pushButton2")->isEnabled());
    }

    // Calls the page's slot directly. The receiver is linked, yet no backup box comes first. The
    // flow sets selectedGeterModel and writes the receiver firmware.
    void forcedUpdate()
    {
        REQUIRE_LOCAL_SERVERS();
        serveCatalogue(m_firmware);
        attach(true);
        ModalDriver driver;
        driver.then("SelectUpdateForm", [](QDialog* chooser) { ModalDriver::press(chooser, "sure"); });
        ModalDriver::runFlow([&] { m_page->onMustWidgetBtn(); });
        QCOMPARE(driver.boxTexts, QStringList{"更新成功"});
        QCOMPARE(DataManager::GetInstance()->selectedGeterModel, QString("RX6 Mini"));
        std::lock_guard<std::mutex> lock(m_tx->mutex());
        QCOMPARE(bytesOf(m_tx->receiver.firmware, m_receiver.size()), m_receiver);
    }

    // Clearing the uid and refilling leaves labelc empty, so the text seen after the refresh must
    // come from reading the device again.
    void refreshReadsTheDevice()
    {
        attach(true);
        DataManager::GetInstance()->sendorInfo.uid.clear();
        m_page->initWidget();
        QCOMPARE(label("labelc"), QString());
        ModalDriver driver;
        ModalDriver::runFlow([&] { button("updateBtn")->click(); });
        QCOMPARE(driver.boxTexts, QStringList());
        QCOMPARE(label("labelc"), QString("TX-5750-0001-A7C3"));
        QCOMPARE(label("labeld"), QString("1.2.3"));
        QCOMPARE(label("label1"), QString("RX6 Mini"));
    }

    // Hover events are sent straight to the button. A move switches widgetGeter's stylesheet to
    // the hover image, and a leave switches it back.
    void hoverLightsThePanel()
    {
        QEvent move(QEvent::HoverMove);
        QApplication::sendEvent(button("pushButton2"), &move);
        QVERIFY(m_page->findChild<QWidget*>("widgetGeter")->styleSheet().contains("deviceWidgethover.png"));
        QEvent leave(QEvent::HoverLeave);
        QApplication::sendEvent(button("pushButton2"), &leave);
        QVERIFY(m_page->findChild<QWidget*>("widgetGeter")->styleSheet().contains("deviceWidget.png"));
    }
};

// QTEST_MAIN and not the GUI-less form, since the page and its dialogs are widgets.
QTEST_MAIN(TestUpdatePage)
#include "TestUpdatePage.moc"
