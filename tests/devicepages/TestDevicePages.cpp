#include "Common/DataManager.h"
#include "UsbManage/DeviceCommands.h"
#include "UsbManage/DeviceJobs.h"
#include "UsbManage/ProtocolClock.h"
#include "devicepages/InputStartWidget.h"
#include "devicepages/OffineForm.h"
#include "devicepages/OutPutWidgetForm.h"
#include "devicepages/OutputStartForm.h"
#include "devicepages/ProgressForm.h"
#include "devicepages/QDevicesWidgetForm.h"
#include "devicepages/UpdateWidgetForm.h"
#include "support/DeviceAttach.h"
#include "support/HeldIdentification.h"
#include "support/HeldJob.h"
#include "support/LinkUsers.h"
#include "support/ModalDriver.h"
#include "support/SimModels.h"
#include "support/TempHome.h"
#include "support/TestSpeed.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

namespace {

const QString ReceiverOnText = "请关闭接收机再操作";

bool looksSelected(const QPushButton* tab)
{
    return tab->styleSheet().contains("#52DCFF");
}

// Commands received since the last clear, as "command:param2".
QStringList received(SimTransmitter& tx)
{
    std::lock_guard<std::mutex> lock(tx.mutex());
    QStringList all;
    for (const SimRequest& request : tx.requests)
        all << QString("%1:%2").arg(request.command).arg(request.param[1]);
    tx.requests.clear();
    return all;
}

}  // namespace

// The devices page and the offline devices window: tabs, page switches, the normal-mode
// command, the receiver check on entering a start page, and the tabs a transmitter offers.
class TestDevicePages : public QObject
{
    Q_OBJECT

    TempHome m_home;
    std::shared_ptr<SimTransmitter> m_tx;

    void attach(bool receiverOn)
    {
        m_tx = SimModels::make(0x5750, {4, 0x100, 16, 2});
        m_tx->receiver.linked = receiverOn;
        DeviceAttach::attach(m_tx, {"T10", "5750", "1", "1", "1", "1", "1"});
        received(*m_tx);
    }

    static QPushButton* tab(QWidget* container, const char* name)
    {
        return container->findChild<QPushButton*>(name);
    }
    static int page(QWidget* container)
    {
        return container->findChild<QStackedWidget*>("stackedWidget")->currentIndex();
    }

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(img);
        setTestSpeedup(10);
        DataManager::GetInstance()->initFile(false);
    }
    void init()
    {
        SimModels::clearModelState();
        DataManager::GetInstance()->isOfflineMode = false;
    }
    void cleanup()
    {
        DeviceAttach::detachAll();
        m_tx.reset();
    }

    void startsOnTheFirmwarePage()
    {
        QDevicesWidgetForm devices(nullptr);
        QCOMPARE(page(&devices), 0);
        QVERIFY(looksSelected(tab(&devices, "pushButton01")));
        QVERIFY(!looksSelected(tab(&devices, "pushButton02")));
        for (const char* name : {"pushButton01", "pushButton02", "pushButton03"})
            QVERIFY(!tab(&devices, name)->isHidden());
    }

    void tabClicks_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<bool>("receiverOn");
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("firmware") << "pushButton01" << true << 0 << QStringList();
        QTest::newRow("export, receiver off") << "pushButton02" << false << 1 << QStringList();
        QTest::newRow("export, receiver on") << "pushButton02" << true << 1 << QStringList{ReceiverOnText};
        QTest::newRow("import, receiver on") << "pushButton03" << true << 2 << QStringList{ReceiverOnText};
    }
    void tabClicks()
    {
        QFETCH(QString, tab);
        QFETCH(bool, receiverOn);
        QFETCH(int, page);
        QFETCH(QStringList, boxes);
        attach(receiverOn);
        QDevicesWidgetForm devices(nullptr);
        devices.onSetQDevicesForm(4);
        ModalDriver driver;
        QPushButton* button = this->tab(&devices, tab.toLatin1());
        button->click();
        QTRY_COMPARE(driver.boxTexts, boxes);
        QCOMPARE(this->page(&devices), page);
        QVERIFY(looksSelected(button));
        const QStringList sent = received(*m_tx);
        QCOMPARE(sent.value(0), QString("108:1"));
        // The normal-mode reply replaced what the record held, so a start page asks anew.
        QCOMPARE(sent.contains("109:0"), page != 0);
    }

    // Right after a transmitter is plugged in the home page reads it, unseen, while the user
    // may already click: a tab's command and the receiver check go out only once that job has
    // ended, so that its receiver-link step is not cut short.
    void tabsWaitForTheRunningIdentification_data()
    {
        QTest::addColumn<bool>("offline");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("firmware tab") << false << "pushButton01" << QStringList{"108:1"};
        QTest::newRow("export tab") << false << "pushButton02" << QStringList{"108:1", "109:0"};
        QTest::newRow("offline import tab") << true << "pushButton04" << QStringList{"108:1", "109:0"};
    }
    void tabsWaitForTheRunningIdentification()
    {
        QFETCH(bool, offline);
        QFETCH(QString, tab);
        QFETCH(QStringList, sent);
        attach(true);
        DataManager::GetInstance()->geterContents = {{"RX6 Mini", "0x10", "0x10", "", "", "", "", "", ""}};
        ModalDriver driver;
        std::unique_ptr<QWidget> container(offline ? static_cast<QWidget*>(new OffineForm(nullptr))
                                                   : new QDevicesWidgetForm(nullptr));
        LinkUsers users(*m_tx, {CmdGetTxVersion, CmdGetTxUid, CmdSetMode, CmdGetRfInfo, CmdGetLinkState,
                                CmdRxInfo, CmdRxControl});
        HeldIdentification identification(m_tx);
        QVERIFY(identification.start());

        this->tab(container.get(), tab.toLatin1())->click();
        QVERIFY(identification.waitForEnd());
        QCOMPARE(identification.outcome, QString("success"));
        QVERIFY(users.jobHadTheLinkAlone(identification.job()));
        QCOMPARE(users.sentBesides(identification.job()), sent);
        const DataManager* data = DataManager::GetInstance();
        QCOMPARE(data->geterInfo.model, QString("RX6 Mini"));
        QCOMPARE(data->sendorInfo.rfFirmwareVersion, QString("7.3"));
    }

    // While a page waits for the link the user sees a busy cursor over the page asked for, and
    // what the user does meanwhile goes nowhere, then or after the wait: here a press of the
    // export start page's load button would start the model list the user never asked for.
    void inputDuringAWaitGoesNowhere_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("before");  // done to the window during the wait, before the input
        QTest::newRow("click on the button") << "button click" << "";
        QTest::newRow("click through the window system") << "window click" << "";
        QTest::newRow("key on the focused button") << "key" << "";
        QTest::newRow("close request of the window system") << "close" << "";
        // Each sends the window a Show event, as a window opened during the wait gets.
        QTest::newRow("click after a minimise and restore") << "window click" << "restore";
        QTest::newRow("click after a hide and show") << "window click" << "show again";
        QTest::newRow("key after a minimise and restore") << "key" << "restore";
    }
    void inputDuringAWaitGoesNowhere()
    {
        QFETCH(QString, input);
        QFETCH(QString, before);
        attach(false);
        QDevicesWidgetForm devices(nullptr);
        devices.show();
        QVERIFY(QTest::qWaitForWindowExposed(&devices));
        ModalDriver driver;
        HeldJob holder;
        DeviceJobs::track(&holder);
        holder.start();

        QPushButton* load = devices.exportStartPage->findChild<QPushButton*>("pushButton");
        QWindow* window = devices.windowHandle();
        int cursorInWait = -1;
        int pageInWait = -1;
        QTimer::singleShot(100, [&] {
            cursorInWait = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : -1;
            pageInWait = page(&devices);
            if (before == "restore") {
                devices.showMinimized();
                devices.showNormal();
            } else if (before == "show again") {
                devices.hide();
                devices.show();
            }
            if (input == "button click") {
                QTest::mouseClick(load, Qt::LeftButton);
            } else if (input == "window click") {
                QTest::mouseClick(window, Qt::LeftButton, {}, load->mapTo(&devices, load->rect().center()));
            } else if (input == "key") {
                load->setFocus();
                QTest::keyClick(window, Qt::Key_Space);
            } else {
                QCloseEvent close;
                QSpontaneKeyEvent::setSpontaneous(&close);
                QApplication::instance()->notify(window, &close);
            }
            holder.release.release();
        });
        tab(&devices, "pushButton02")->click();
        QTest::qWait(300);  // whatever the wait held back would arrive now

        QCOMPARE(pageInWait, int(ExportStartPage));
        QCOMPARE(cursorInWait, int(Qt::BusyCursor));
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(driver.opened, QStringList());
        QVERIFY(devices.isVisible());
        QCOMPARE(page(&devices), int(ExportStartPage));
        QCOMPARE(received(*m_tx), QStringList({"108:1", "109:0"}));  // the tab's own exchange only
    }

    // A job that still holds the link when the wait's bound is over leaves the transmitter to
    // it: the user is told once that the transmitter is busy, nothing is sent, and the flow ends
    // there (a receiver check that could not run does not count as "receiver off").
    void anExpiredWaitTellsThatTheTransmitterIsBusy_data()
    {
        QTest::addColumn<bool>("offline");
        QTest::addColumn<QString>("press");  // tab, or page/button
        QTest::addColumn<int>("page");       // shown afterwards
        QTest::newRow("export tab") << false << "pushButton02" << int(ExportStartPage);
        QTest::newRow("firmware tab") << false << "pushButton01" << int(FirmwarePage);
        QTest::newRow("load models") << false << "export/pushButton" << int(ExportStartPage);
        QTest::newRow("open a model file") << false << "import/pushButton" << int(ImportStartPage);
        QTest::newRow("offline import tab") << true << "pushButton04" << int(ImportStartPage);
        QTest::newRow("offline window's close") << true << "canselBtn" << int(ExportStartPage);
        QTest::newRow("offline window's return") << true << "returnBtn" << int(ExportStartPage);
    }
    void anExpiredWaitTellsThatTheTransmitterIsBusy()
    {
        QFETCH(bool, offline);
        QFETCH(QString, press);
        QFETCH(int, page);
        attach(false);
        setTestSpeedup(200);  // a short bound
        std::unique_ptr<QDialog> offlineWindow(offline ? new OffineForm(nullptr) : nullptr);
        QDevicesWidgetForm devices(nullptr);
        QWidget* container = offline ? static_cast<QWidget*>(offlineWindow.get()) : &devices;
        if (offline)
            offlineWindow->show();
        else if (press.startsWith("import/"))
            devices.onSetQDevicesForm(ImportStartPage);
        else if (press.startsWith("export/"))
            devices.onSetQDevicesForm(ExportStartPage);
        int closed = 0;
        if (offline)
            connect(offlineWindow.get(), &QDialog::finished, [&closed] { ++closed; });
        received(*m_tx);  // the offline window's own check as it opened
        ModalDriver driver;
        {
            HeldJob holder;
            DeviceJobs::track(&holder);
            holder.start();
            QWidget* pageWidget = press.startsWith("export/") ? static_cast<QWidget*>(devices.exportStartPage)
                : press.startsWith("import/")                ? static_cast<QWidget*>(devices.importStartPage)
                                                             : container;
            pageWidget->findChild<QPushButton*>(press.section('/', -1))->click();
            QCOMPARE(driver.boxTexts, QStringList{"遥控器正忙，请稍后再试!"});
        }
        setTestSpeedup(10);
        QCOMPARE(driver.opened, QStringList{"ShowToopTipsForm"});
        QCOMPARE(this->page(container), page);
        QCOMPARE(received(*m_tx), QStringList());
        QCOMPARE(closed, 0);  // an offline window stays open, to be closed again
        QVERIFY(!QApplication::overrideCursor());
    }

    // A reply to a check just before answers the next check without a new query.
    void aLinkStateReplyInTheRecordCounts()
    {
        attach(true);
        QDevicesWidgetForm devices(nullptr);
        ModalDriver driver;
        USBManager::GetInstance()->receiveFormat.command = CmdGetLinkState;
        USBManager::GetInstance()->receiveFormat.result2 = LinkReceiverOn;
        emit devices.updatePage->onSetCurrentIndex01(1);
        QTRY_COMPARE(driver.boxTexts, QStringList{ReceiverOnText});
        QCOMPARE(page(&devices), 1);
        QVERIFY(looksSelected(tab(&devices, "pushButton02")));
        QCOMPARE(received(*m_tx), QStringList());
    }

    void offeredTabs_data()
    {
        QTest::addColumn<QString>("expor");
        QTest::addColumn<QString>("impor");
        QTest::addColumn<bool>("exportShown");
        QTest::addColumn<bool>("importShown");
        QTest::newRow("both") << "1" << "1" << true << true;
        QTest::newRow("export only") << "1" << "0" << true << false;
        QTest::newRow("blank before") << " 1" << "01" << false << false;
        QTest::newRow("empty") << "" << "" << false << false;
    }
    void offeredTabs()
    {
        QFETCH(QString, expor);
        QFETCH(QString, impor);
        QFETCH(bool, exportShown);
        QFETCH(bool, importShown);
        QDevicesWidgetForm devices(nullptr);
        devices.onSetQDevicesForm(2);
        devices.onInitBtn("1", expor, impor);
        QCOMPARE(!tab(&devices, "pushButton02")->isHidden(), exportShown);
        QCOMPARE(!tab(&devices, "pushButton03")->isHidden(), importShown);
        QVERIFY(!tab(&devices, "pushButton01")->isHidden());
        QCOMPARE(page(&devices), 2);
    }

    void mainWindowResets_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("initWidget");  // page after onInitWidget()
        QTest::newRow("import list") << 4 << 2;
        QTest::newRow("export list") << 3 << 1;
        QTest::newRow("import start") << 2 << 2;
        QTest::newRow("firmware") << 0 << 0;
    }
    void mainWindowResets()
    {
        QFETCH(int, from);
        QFETCH(int, initWidget);
        QDevicesWidgetForm devices(nullptr);
        devices.onSetQDevicesForm(from);
        QCOMPARE(page(&devices), from);
        devices.onInitWidget();
        QCOMPARE(page(&devices), initWidget);
        tab(&devices, "pushButton02")->setStyleSheet(QString());
        devices.onSetQDevicesForm(100);
        QCOMPARE(page(&devices), 0);
        QVERIFY(looksSelected(tab(&devices, "pushButton01")));
    }

    // The export page is rebuilt from the model list before it is shown, without a check.
    void theExportListIsRebuiltWhenShown()
    {
        attach(false);
        DataManager::GetInstance()->deviceModels = {{"Alpha", 0, 1}, {"", 1, 1}, {"Beta", 2, 0}, {"Gamma", 3, 1}};
        QDevicesWidgetForm devices(nullptr);
        emit devices.exportStartPage->nextWidget(3);
        QCOMPARE(page(&devices), 3);
        QCOMPARE(devices.exportListPage->modelNames, QStringList({"Alpha", "Gamma"}));
        QVERIFY(!received(*m_tx).contains("109:0"));
    }

    // The window opens on the export page after the receiver check (its message comes first)
    // and marks the program as offline.
    void offlineWindowChecksTheReceiverFirst()
    {
        attach(true);
        ModalDriver driver;
        bool shownBeforeBox = true;
        driver.then("ShowToopTipsForm", [&](QDialog* box) {
            shownBeforeBox = false;
            for (QWidget* window : QApplication::topLevelWidgets())
                shownBeforeBox = shownBeforeBox || (window->inherits("OffineForm") && window->isVisible());
            ModalDriver::press(box, "pushButton01");
        });
        OffineForm offline(nullptr);
        QCOMPARE(driver.boxTexts, QStringList{ReceiverOnText});
        QVERIFY(!shownBeforeBox);
        QCOMPARE(page(&offline), 1);
        QVERIFY(looksSelected(tab(&offline, "pushButton02")));
        QVERIFY(DataManager::GetInstance()->isOfflineMode);
        QVERIFY(offline.updatePage->isOffline && offline.exportListPage->isOffline);
        QVERIFY(offline.isWindow());
        QCOMPARE(offline.windowModality(), Qt::ApplicationModal);

        tab(&offline, "pushButton04")->click();
        QTRY_COMPARE(driver.boxTexts.size(), 2);
        QCOMPARE(page(&offline), 2);
    }

    void offlineWindowLeavesInNormalMode_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("return") << "returnBtn" << 1;
        QTest::newRow("close") << "canselBtn" << 0;
    }
    void offlineWindowLeavesInNormalMode()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        attach(false);
        OffineForm offline(nullptr);
        received(*m_tx);
        QTimer::singleShot(0, &offline, [&] { tab(&offline, button.toLatin1())->click(); });
        QCOMPARE(offline.exec(), result);
        QCOMPARE(received(*m_tx), QStringList{"108:1"});
    }

    // The window is made anew at every opening and its tabs wear the same icons each time, in
    // either look: icons made with each window left new entries in Qt's pixmap cache every time.
    void offlineWindowTabIconsAreTheSameEachTime()
    {
        attach(false);
        QHash<QString, qint64> first;
        for (int build = 0; build < 2; ++build) {
            OffineForm offline(nullptr);
            for (const char* selected : {"pushButton04", "pushButton02"}) {
                tab(&offline, selected)->click();
                for (const char* shown : {"pushButton02", "pushButton04"}) {
                    const QString look = QString("%1 while %2 is selected").arg(shown, selected);
                    const qint64 icon = tab(&offline, shown)->icon().cacheKey();
                    if (build == 0)
                        first.insert(look, icon);
                    else
                        QVERIFY2(icon == first.value(look), qPrintable(look));
                }
            }
        }
    }

    // Offline, the progress dialog centres itself over the offline devices window.
    void progressDialogCentresOverTheOfflineWindow()
    {
        attach(false);
        OffineForm offline(nullptr);
        offline.move(40, 30);
        offline.show();
        ProgressForm dialog(nullptr, "任务", ProgressModelList, QString());
        QCOMPARE(dialog.pos(), QPoint(40 + (offline.width() - dialog.width()) / 2,
                                      30 + (offline.height() - dialog.height()) / 2));
        QCOMPARE(dialog.exec(), 1);
    }

    // Releases leave one arrow override cursor however many there are.
    void releasesDoNotPileUpCursors()
    {
        QDevicesWidgetForm devices(nullptr);
        devices.resize(400, 300);
        for (int i = 0; i < 5; ++i)
            QTest::mouseRelease(&devices, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        QGuiApplication::restoreOverrideCursor();
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

QTEST_MAIN(TestDevicePages)
#include "TestDevicePages.moc"
