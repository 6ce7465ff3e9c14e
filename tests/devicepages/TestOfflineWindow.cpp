#include "Common/DataManager.h"
#include "UsbManage/DeviceJobs.h"
#include "UsbManage/ProtocolClock.h"
#include "UsbManage/USBManager.h"
#include "devicepages/OnLineForm.h"
#include "support/ButtonLabel.h"
#include "support/DeviceAttach.h"
#include "support/HeldJob.h"
#include "support/ModalDriver.h"
#include "support/SimModels.h"
#include "support/TempHome.h"
#include "support/TestSpeed.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// The offline window's own detection: it finds a transmitter of the product table, holds it
// while any of the table's transmitters stays attached, loses it when none is left, and tells
// the user once when one is attached but cannot be opened.
class TestOfflineWindow : public QObject
{
    Q_OBJECT

    TempHome m_home;

    static QString photoText(OnLineForm& window) { return window.findChild<QLabel*>("photo")->text(); }
    static bool hasPicture(OnLineForm& window)
    {
        return !window.findChild<QLabel*>("photo")->pixmap(Qt::ReturnByValue).isNull();
    }
    static QPushButton* button(OnLineForm& window, const char* name)
    {
        return window.findChild<QPushButton*>(name);
    }
    static std::shared_ptr<SimTransmitter> plug(std::uint16_t pid)
    {
        auto tx = SimModels::make(pid, {4, 0x100, 0, 1});
        SimBus::instance().plug(tx);
        return tx;
    }

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(img);
        setTestSpeedup(10);
        DataManager* data = DataManager::GetInstance();
        data->initFile(false);
        QFile table(data->dirs.systemDir + "Product_ID_List._Sendor.csv");
        QVERIFY(table.open(QIODevice::WriteOnly));
        table.write("Model,ProductID,File,Export,Import,Progress,Kind\n"
                    "TX8 Pro,`5750`,1,1,1,0,1\n"
                    "TX12 Lite,5751,1,1,0,0,1\n"
                    "short row\n"
                    ",END,,,,,\n");
        table.close();
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(data->dirs.systemDir + "TX8 Pro.png"));
    }
    void cleanup() { DeviceAttach::detachAll(); }

    void readsTheTable()
    {
        OnLineForm window(nullptr);
        QCOMPARE(window.deviceEntries.size(), 2);
        QCOMPARE(window.deviceEntries.at(0).pid, QString("5750"));
        QCOMPARE(window.deviceEntries.at(0).vid, QString("6B3D"));
        QCOMPARE(window.deviceEntries.at(1).model, QString("TX12 Lite"));
        QVERIFY(window.searchTimer->isActive());
        QCOMPARE(window.searchTimer->interval(), 1500);
        QVERIFY(!window.presenceTimer->isActive());
        QVERIFY(!button(window, "mangeBtn")->isEnabled());
        QCOMPARE(photoText(window), QString("未检测到联机设备"));
    }

    // Plug, hold while another transmitter of the table remains, lose, plug another model.
    void findsHoldsAndLoses()
    {
        OnLineForm window(nullptr);
        window.handleTimeoutDevice();
        QVERIFY(!window.heldList);

        auto first = plug(0x5750);
        auto second = plug(0x5751);
        window.handleTimeoutDevice();
        DataManager* data = DataManager::GetInstance();
        QVERIFY(window.heldList);
        QVERIFY(USBManager::GetInstance()->isOpened);
        QCOMPARE(USBManager::GetInstance()->pid, QString("5750"));
        QCOMPARE(data->connectedPid, 0x5750);
        QCOMPARE(data->sendorInfo.model, QString("TX8 Pro"));
        QVERIFY(hasPicture(window));
        QVERIFY(window.presenceTimer->isActive());
        QCOMPARE(window.presenceTimer->interval(), 500);
        QVERIFY(!window.searchTimer->isActive());
        QVERIFY(button(window, "mangeBtn")->isEnabled());

        SimBus::instance().unplug(first);
        window.deviceTimeout();  // TX12 Lite is still attached
        QVERIFY(window.presenceTimer->isActive());
        QVERIFY(window.heldList);

        SimBus::instance().unplug(second);
        window.deviceTimeout();
        QVERIFY(!window.heldList);
        QVERIFY(!USBManager::GetInstance()->isOpened);
        QVERIFY(!window.presenceTimer->isActive());
        QCOMPARE(window.searchTimer->interval(), 1000);
        QVERIFY(window.searchTimer->isActive());
        QVERIFY(!button(window, "mangeBtn")->isEnabled());
        QCOMPARE(photoText(window), QString("未检测到联机设备"));
        QVERIFY(!hasPicture(window));

        plug(0x5751);
        window.handleTimeoutDevice();
        QCOMPARE(data->sendorInfo.model, QString("TX12 Lite"));
        QCOMPARE(data->connectedPid, 0x5751);
        QVERIFY(USBManager::GetInstance()->isOpened);
        QVERIFY(!hasPicture(window));  // no picture of that model in the System folder
    }

    // A device job of the offline devices window has the link to itself: a transmitter pulled
    // out meanwhile is let go only once the job has ended (the job fails on its own), and a
    // search while a job runs opens nothing.
    void theLinkIsLeftToARunningJob()
    {
        OnLineForm window(nullptr);
        USBManager* link = USBManager::GetInstance();
        auto tx = plug(0x5750);
        window.handleTimeoutDevice();
        QVERIFY(window.heldList);
        {
            HeldJob job;
            DeviceJobs::track(&job);
            job.start();
            SimBus::instance().unplug(tx);
            window.deviceTimeout();
            window.deviceTimeout();
            QVERIFY(link->handle);
            QVERIFY(window.heldList);
            QVERIFY(button(window, "mangeBtn")->isEnabled());
            // Plugged in again meanwhile: the link that went away is let go all the same.
            SimBus::instance().plug(tx);
            job.release.release();
            QVERIFY(job.wait(5000));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!window.heldList, 5000);
        QVERIFY(!link->handle);
        QVERIFY(window.searchTimer->isActive());
        QVERIFY(!button(window, "mangeBtn")->isEnabled());

        const int opens = SimBus::instance().openCount();
        HeldJob job;
        DeviceJobs::track(&job);
        job.start();
        window.handleTimeoutDevice();
        QVERIFY(!window.heldList);
        QCOMPARE(SimBus::instance().openCount(), opens);
        job.release.release();
        QVERIFY(job.wait(5000));
        QTRY_VERIFY_WITH_TIMEOUT(!DeviceJobs::anyRunning(), 5000);
        window.handleTimeoutDevice();
        QVERIFY(window.heldList);
        QVERIFY(link->isOpened);
    }

    // A transmitter whose device node may not be opened is reported once while it stays
    // attached, with how to grant access, and the window keeps searching.
    void anUnopenableTransmitterIsReportedOnce()
    {
        OnLineForm window(nullptr);
        auto tx = plug(0x5750);
        tx->faults.openDenied = true;
        ModalDriver driver;
        window.handleTimeoutDevice();
        window.handleTimeoutDevice();
        QCOMPARE(driver.boxTexts.size(), 1);
        QVERIFY(driver.boxTexts.first().contains("udev"));
        QVERIFY(driver.boxTexts.first().contains("README"));
        QVERIFY(!window.heldList);
        QVERIFY(window.searchTimer->isActive());
        QVERIFY(!button(window, "mangeBtn")->isEnabled());

        SimBus::instance().unplug(tx);
        window.handleTimeoutDevice();
        SimBus::instance().plug(tx);
        window.handleTimeoutDevice();
        QCOMPARE(driver.boxTexts.size(), 2);

        tx->faults.openDenied = false;
        window.handleTimeoutDevice();
        QVERIFY(window.heldList);
        QVERIFY(USBManager::GetInstance()->isOpened);
        QCOMPARE(driver.boxTexts.size(), 2);
    }

    void language_data()
    {
        QTest::addColumn<bool>("chinese");
        QTest::addColumn<QString>("manage");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("picture");
        QTest::newRow("chinese") << true << "模型数据管理" << "未检测到联机设备" << "在线模式" << "chinese.png";
        QTest::newRow("english") << false << "Model management" << "No online device detected" << "Online"
                                 << "english.png";
    }
    void language()
    {
        QFETCH(bool, chinese);
        QFETCH(QString, manage);
        QFETCH(QString, status);
        QFETCH(QString, line);
        QFETCH(QString, picture);
        OnLineForm window(nullptr);
        QCOMPARE(button(window, "lineBtn")->text(), QString("登 录"));
        window.onLanBtnFun(chinese);
        QCOMPARE(button(window, "mangeBtn")->text(), manage);
        QCOMPARE(button(window, "lineBtn")->text(), line);
        QCOMPARE(photoText(window), status);
        QVERIFY(window.findChild<QLabel*>("picture")->styleSheet().contains(picture));
        // With a transmitter held its picture stays.
        plug(0x5750);
        window.handleTimeoutDevice();
        window.onLanBtnFun(!chinese);
        QVERIFY(hasPicture(window));
    }

    // Both buttons leave room round their texts in either language.
    void buttonsFitTheirTexts_data()
    {
        QTest::addColumn<bool>("chinese");
        QTest::newRow("chinese") << true;
        QTest::newRow("english") << false;
    }
    void buttonsFitTheirTexts()
    {
        QFETCH(bool, chinese);
        OnLineForm window(nullptr);
        window.onLanBtnFun(chinese);
        for (const char* name : {"mangeBtn", "lineBtn"}) {
            QPushButton* fitted = button(window, name);
            QVERIFY2(sideRoom(fitted) >= MinimumRoom,
                     qPrintable(fitted->text() + ": " + QString::number(sideRoom(fitted))));
        }
    }

    // The manage button opens the offline devices window only with an open link; the online
    // button ends the window and leaves the link open.
    void buttons()
    {
        OnLineForm window(nullptr);
        plug(0x5750);
        window.handleTimeoutDevice();
        ModalDriver driver;
        driver.then("OffineForm", [](QDialog* offline) { ModalDriver::press(offline, "returnBtn"); });
        button(window, "mangeBtn")->click();
        QCOMPARE(driver.opened, QStringList{"OffineForm"});
        QTimer::singleShot(0, &window, [&] { button(window, "lineBtn")->click(); });
        QCOMPARE(window.exec(), 1);
        QVERIFY(USBManager::GetInstance()->isOpened);
    }

    // While another job holds the link beyond the wait's bound, the manage button says that the
    // transmitter is busy and opens nothing; pressed again once the job has ended, it opens.
    void manageTellsWhenTheTransmitterStaysBusy()
    {
        OnLineForm window(nullptr);
        plug(0x5750);
        window.handleTimeoutDevice();
        ModalDriver driver;
        setTestSpeedup(200);  // a short bound
        {
            HeldJob job;
            DeviceJobs::track(&job);
            job.start();
            button(window, "mangeBtn")->click();
        }
        setTestSpeedup(10);
        QCOMPARE(driver.boxTexts, QStringList{"遥控器正忙，请稍后再试!"});
        QCOMPARE(driver.opened, QStringList{"ShowToopTipsForm"});
        QTRY_VERIFY_WITH_TIMEOUT(!DeviceJobs::anyRunning(), 5000);
        driver.then("OffineForm", [](QDialog* offline) { ModalDriver::press(offline, "returnBtn"); });
        button(window, "mangeBtn")->click();
        QCOMPARE(driver.opened, QStringList({"ShowToopTipsForm", "OffineForm"}));
    }
};

QTEST_MAIN(TestOfflineWindow)
#include "TestOfflineWindow.moc"
