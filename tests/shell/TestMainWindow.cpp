#include "Common/DataManager.h"
#include "Common/NetworkState.h"
#include "SplashRun.h"
#include "UsbManage/DeviceCommands.h"
#include "UsbManage/DeviceJobs.h"
#include "UsbManage/GetDeviceInfoThread.h"
#include "UsbManage/USBManager.h"
#include "account/PersoonlyClassForm.h"
#include "account/QHomeWidgetForm.h"
#include "devicepages/QDevicesWidgetForm.h"
#include "devicepages/UpdateWidgetForm.h"
#include "service/RepairWidgetForm.h"
#include "shell/MainWidget.h"
#include "shell/ProgramEnd.h"
#include "shell/ShowGifWidget.h"
#include "support/HeldJob.h"
#include "support/MessageBoxAnswerer.h"
#include "support/ModalDriver.h"
#include "support/ProgramEndRecorder.h"
#include "support/SimLink.h"
#include "support/TempHome.h"
#include "support/TestSpeed.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>

#include <memory>

// Counts the style changes (a new style sheet re-polishes the widget) of the objects it watches.
class StyleChanges : public QObject
{
public:
    void watch(QObject* object) { object->installEventFilter(this); }
    int of(QObject* object) const { return m_counts.value(object); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::StyleChange)
            ++m_counts[watched];
        return false;
    }

private:
    QHash<QObject*, int> m_counts;
};

// The main window's page switching with the simulated transmitter: every switch, menu entry,
// log-out and close sends the normal-mode command (after a running device job), the devices
// button asks the home page first, and the second server set hides the repair button.
class TestMainWindow : public QObject
{
    Q_OBJECT

    const QStringList m_buttons{"HomeBtn", "DeviceBtn", "RepairBtn", "FAQuestionBtn", "ProductBtn"};
    std::unique_ptr<TempHome> m_home;

    // The transmitter's log of received commands starts again (the replies stay as they are).
    static void forgetCommands(const SimLink& link)
    {
        std::lock_guard<std::mutex> lock(link.tx->mutex());
        link.tx->requests.clear();
    }
    static int normalModeCommands(const SimLink& link)
    {
        int count = 0;
        for (const SimRequest& request : link.requests(CmdSetMode))
            count += request.param[1] == ModeNormal ? 1 : 0;
        return count;
    }
    static SimRequest lastRequest(const SimLink& link)
    {
        std::lock_guard<std::mutex> lock(link.tx->mutex());
        return link.tx->requests.empty() ? SimRequest() : link.tx->requests.back();
    }
    static int stackIndex(QWidget* window)
    {
        return window->findChild<QStackedWidget*>("stackedWidget")->currentIndex();
    }
    QPushButton* button(MainWidget& window, int index) const
    {
        return window.findChild<QPushButton*>(m_buttons.at(index));
    }
    // Only the shown page's button wears its selected face (no hover face of its own).
    bool facesShow(MainWidget& window, int shown) const
    {
        for (int i = 0; i < m_buttons.size(); ++i) {
            const bool selected = !button(window, i)->styleSheet().contains("hover");
            if (selected != (i == shown))
                return false;
        }
        return true;
    }

    // Shows the window, lets its home page find and read the transmitter plugged in, then opens
    // the devices page.
    void openDevicesPageOnceRead(MainWidget& window, QSignalSpy& found) const
    {
        window.show();
        QVERIFY(found.wait(5000));
        QTRY_VERIFY_WITH_TIMEOUT(!DeviceJobs::anyRunning(), 10000);
        button(window, MainWidget::DevicesPage)->click();
    }

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(img);
    }
    void init()
    {
        m_home = std::make_unique<TempHome>();
        DataManager::GetInstance()->isOverseas = false;
        DataManager::GetInstance()->initFile(false);
    }
    void cleanup()
    {
        DataManager::GetInstance()->sendorContents.clear();
        SplashRun::closeMainWindows();
        DataManager::GetInstance()->isOverseas = false;
        m_home.reset();
    }

    // Switching pages leaves a tab alone unless its state changes, and each state of a tab always
    // shows the same icon: restyling every tab on every switch, with new icons each time, kept
    // filling the pixmap cache and made memory grow with every switch.
    void tabsAreRestyledOnlyWhenTheirStateChanges()
    {
        SimLink link(20);
        {
            std::lock_guard<std::mutex> lock(link.tx->mutex());
            link.tx->receiver.linked = false;  // the export tab's receiver check passes
        }
        MainWidget window;
        window.show();
        QList<QPushButton*> tabs;
        for (const char* name : {"pushButton01", "pushButton02", "pushButton03"})
            tabs << window.devicesPage->findChild<QPushButton*>(name);
        for (const char* name : {"pushButton01", "pushButton02"})
            tabs << window.repairPage->findChild<QPushButton*>(name);
        StyleChanges changes;
        QHash<QPushButton*, qint64> firstIcons;
        for (QPushButton* tab : tabs) {
            changes.watch(tab);
            firstIcons[tab] = tab->icon().cacheKey();
        }
        const auto iconsAsFirst = [&] {
            for (QPushButton* tab : tabs) {
                if (tab->icon().cacheKey() != firstIcons.value(tab))
                    return false;
            }
            return true;
        };

        for (int round = 0; round < 3; ++round) {
            for (int page : {2, 3, 4, 0})
                button(window, page)->click();
        }
        for (QPushButton* tab : tabs)
            QCOMPARE(changes.of(tab), 0);
        QVERIFY(iconsAsFirst());

        // Away and back: the two tabs involved change twice each and wear their first icons again.
        button(window, 2)->click();
        tabs.at(4)->click();
        tabs.at(3)->click();
        tabs.at(1)->click();
        tabs.at(0)->click();
        const QList<int> expected{2, 2, 0, 2, 2};
        for (int i = 0; i < tabs.size(); ++i)
            QCOMPARE(changes.of(tabs.at(i)), expected.at(i));
        QVERIFY(iconsAsFirst());
    }

    void pageButtonsSwitchAndReturnToNormalMode_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("home") << 0;
        QTest::newRow("repair centre") << 2;
        QTest::newRow("FAQ") << 3;
        QTest::newRow("product feedback") << 4;
    }
    void pageButtonsSwitchAndReturnToNormalMode()
    {
        QFETCH(int, page);
        SimLink link(20);
        MainWidget window;
        window.show();
        QCOMPARE(stackIndex(&window), 0);
        QVERIFY(facesShow(window, 0));
        forgetCommands(link);

        button(window, page)->click();
        QCOMPARE(stackIndex(&window), page);
        QVERIFY(facesShow(window, page));
        QCOMPARE(normalModeCommands(link), 1);
        // The page already shown: the command goes out again.
        button(window, page)->click();
        QCOMPARE(normalModeCommands(link), 2);
    }

    void devicesButtonAsksTheHomePage_data()
    {
        QTest::addColumn<bool>("transmitter");
        QTest::newRow("with a transmitter") << true;
        QTest::newRow("without a transmitter") << false;
    }
    void devicesButtonAsksTheHomePage()
    {
        QFETCH(bool, transmitter);
        std::unique_ptr<SimLink> link(transmitter ? new SimLink(20) : nullptr);
        // The home page looks for the transmitters of the product table.
        DataManager::GetInstance()->sendorContents = {{"TX8 Pro", "5750", "1", "1", "1", "0", "1"}};
        MessageBoxAnswerer answerer;
        MainWidget window;
        window.show();
        if (transmitter) {
            QSignalSpy found(window.homePage, &QHomeWidgetForm::onInitDeviceBtn);
            QVERIFY(found.wait(5000));
        }
        button(window, MainWidget::FaqPage)->click();
        window.devicesPage->onSetQDevicesForm(4);  // left on the model list of a file

        button(window, MainWidget::DevicesPage)->click();
        if (transmitter) {
            QCOMPARE(stackIndex(&window), 1);
            QVERIFY(facesShow(window, 1));
            QCOMPARE(stackIndex(window.devicesPage), 2);  // back at that list's start page
            QVERIFY(answerer.texts.isEmpty());
        } else {
            QCOMPARE(stackIndex(&window), 0);
            QVERIFY(facesShow(window, 0));
            QCOMPARE(answerer.texts, QStringList{"未检测到联机设备，请将设备连接电脑再试！"});
        }
    }

    void homePageAsksForAPage()
    {
        SimLink link(20);
        MainWidget window;
        window.show();
        forgetCommands(link);
        window.devicesPage->onSetQDevicesForm(3);
        for (int page : {4, 2, 1, 3, 0}) {
            emit window.homePage->onSetCurrentIndex(page);
            QCOMPARE(stackIndex(&window), page);
            QVERIFY(facesShow(window, page));
        }
        QCOMPARE(normalModeCommands(link), 5);
        QCOMPARE(stackIndex(window.devicesPage), 0);  // the home page resets the devices page
    }

    void secondServerSetHidesTheRepairButton_data()
    {
        QTest::addColumn<bool>("overseas");
        QTest::newRow("first server set") << false;
        QTest::newRow("second server set") << true;
    }
    void secondServerSetHidesTheRepairButton()
    {
        QFETCH(bool, overseas);
        DataManager::GetInstance()->isOverseas = overseas;
        MainWidget window;
        window.show();
        QCOMPARE(button(window, MainWidget::RepairPage)->isVisible(), !overseas);
        // The other four keep their places: home, devices, FAQ, product feedback.
        const QList<QPair<int, int>> places{{0, 280}, {1, 380}, {3, 480}, {4, 580}};
        for (const auto& place : places) {
            QVERIFY(button(window, place.first)->isVisible());
            QCOMPARE(button(window, place.first)->x(), place.second);
        }
        emit window.homePage->onSetCurrentIndex(MainWidget::RepairPage);
        QCOMPARE(stackIndex(&window), 2);
    }

    void personMenuOpensThePersonalCentre_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("text");
        QTest::newRow("personal data") << 0 << "个人资料";
        QTest::newRow("system version") << 1 << "系统版本";
        QTest::newRow("contact us") << 2 << "联系我们";
    }
    void personMenuOpensThePersonalCentre()
    {
        QFETCH(int, entry);
        QFETCH(QString, text);
        SimLink link(20);
        MainWidget window;
        window.move(100, 50);
        window.show();
        button(window, MainWidget::ProductPage)->click();
        forgetCommands(link);

        QAction* action = window.findChild<QPushButton*>("PersonalBtn")->menu()->actions().at(entry);
        QCOMPARE(action->text(), text);
        action->trigger();
        PersoonlyClassForm* centre = window.personalCentre;
        QVERIFY(centre->isVisible());
        QVERIFY(!window.isVisible());
        QCOMPARE(centre->pos(), QPoint(100 + (1016 - centre->width()) / 2, 50 + (626 - centre->height()) / 2));
        QCOMPARE(normalModeCommands(link), 1);

        emit centre->ReturnSignal();
        QVERIFY(window.isVisible());
        QVERIFY(!centre->isVisible());
        QCOMPARE(stackIndex(&window), 0);
        QCOMPARE(normalModeCommands(link), 2);
    }

    void logOutRestartsWithTheProgramsOwnArguments()
    {
        SimLink link(20);
        ProgramEndRecorder ending;
        MainWidget window;
        window.show();
        forgetCommands(link);
        const QList<QAction*> entries = window.findChild<QPushButton*>("PersonalBtn")->menu()->actions();
        QCOMPARE(entries.last()->text(), QString("退出登录"));
        entries.last()->trigger();

        QSettings settings(DataManager::GetInstance()->settingFilePath(), QSettings::IniFormat);
        QCOMPARE(settings.value("system/key").toString(), QString("1"));
        QCOMPARE(normalModeCommands(link), 1);
        QCOMPARE(ending.started.size(), 1);
        QCOMPARE(ending.started.first().first, QCoreApplication::applicationFilePath());
        QCOMPARE(ending.started.first().second, QCoreApplication::arguments().mid(1));
        QCOMPARE(ending.quits, QList<int>{0});
        QVERIFY(ending.ended.isEmpty());
    }

    void restartArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("passedOn");
        QTest::newRow("program only") << QStringList{"/opt/tavlex/tavlex-assistant"} << QStringList{};
        QTest::newRow("with arguments") << QStringList{"/opt/tavlex/tavlex-assistant", "-style", "fusion"}
                                        << QStringList{"-style", "fusion"};
        QTest::newRow("after an earlier restart") << QStringList{"./tavlex-assistant", "-style", "fusion"}
                                                  << QStringList{"-style", "fusion"};
    }
    void restartArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, passedOn);
        QCOMPARE(ProgramEnd::ownArguments(arguments), passedOn);
    }

    void closeButtonReturnsToNormalModeAndEnds()
    {
        SimLink link(20);
        ProgramEndRecorder ending;
        MainWidget window;
        window.show();
        forgetCommands(link);
        window.findChild<QPushButton*>("canselBtn")->click();
        QCOMPARE(normalModeCommands(link), 1);
        QCOMPARE(ending.ended, QList<int>{0});
    }

    // A device job that runs outside the progress dialog (the home page's device read) owns the
    // link: a page switch shows its page at once and sends the command after the job; a close
    // waits for the job.
    void aRunningJobIsWaitedFor_data()
    {
        QTest::addColumn<QString>("press");
        QTest::newRow("page switch") << "FAQuestionBtn";
        QTest::newRow("close") << "canselBtn";
    }
    void aRunningJobIsWaitedFor()
    {
        QFETCH(QString, press);
        SimLink link(1);
        ProgramEndRecorder ending;
        MainWidget window;
        window.show();
        forgetCommands(link);
        {
            std::lock_guard<std::mutex> lock(link.tx->mutex());
            link.tx->faults.lateCommands = {CmdGetTxVersion};
            link.tx->faults.lateReplyMs = 600;
        }
        auto* job = new GetDeviceInfoThread(true);
        DeviceJobs::track(job);
        job->start();
        // The job is under way once its first request is out; its answer comes 600 ms later.
        QTRY_VERIFY_WITH_TIMEOUT(!link.requests(CmdGetTxVersion).empty(), 5000);
        QVERIFY(job->isRunning());

        window.findChild<QPushButton*>(press)->click();
        if (press == "canselBtn") {
            QVERIFY(job->isFinished());
            QCOMPARE(ending.ended, QList<int>{0});
        } else {
            QCOMPARE(stackIndex(&window), 3);
            QCOMPARE(normalModeCommands(link), 0);
            QVERIFY(job->wait(10000));
            QTRY_COMPARE(normalModeCommands(link), 1);
        }
        QCOMPARE(normalModeCommands(link), 1);
        const SimRequest last = lastRequest(link);
        QCOMPARE(last.command, std::uint32_t(CmdSetMode));
        QCOMPARE(last.param[1], std::uint32_t(ModeNormal));
        delete job;
    }

    // A job that still holds the link when the wait's bound is over: closing and logging out tell
    // that the transmitter is busy, send nothing, and leave the program running, logged in.
    void closeAndLogOutTellWhenTheTransmitterStaysBusy_data()
    {
        QTest::addColumn<bool>("logOut");
        QTest::newRow("close") << false;
        QTest::newRow("log out") << true;
    }
    void closeAndLogOutTellWhenTheTransmitterStaysBusy()
    {
        QFETCH(bool, logOut);
        SimLink link(200);  // a short bound
        ProgramEndRecorder ending;
        MainWidget window;
        window.show();
        DataManager::GetInstance()->onSetSettingFile("system/key", "0");
        MessageBoxAnswerer answerer;
        forgetCommands(link);
        {
            HeldJob holder;
            DeviceJobs::track(&holder);
            holder.start();
            if (logOut)
                window.findChild<QPushButton*>("PersonalBtn")->menu()->actions().last()->trigger();
            else
                window.findChild<QPushButton*>("canselBtn")->click();
        }
        QCOMPARE(answerer.texts, QStringList{"遥控器正忙，请稍后再试!"});
        QVERIFY(ending.ended.isEmpty() && ending.quits.isEmpty() && ending.started.isEmpty());
        QVERIFY(window.isVisible());
        QCOMPARE(normalModeCommands(link), 0);
        QSettings settings(DataManager::GetInstance()->settingFilePath(), QSettings::IniFormat);
        QCOMPARE(settings.value("system/key").toString(), QString("0"));
    }

    // Timers that open a box wait for the end of a wait for the link: the network watch of the
    // firmware page's wait box and the home page's step after a transmitter was pulled out. A box
    // inside the wait kept it going as long as the box was up.
    void noBoxOpensInsideAWaitForTheLink()
    {
        setTestSpeedup(5);
        auto tx = SimBus::instance().plugNew(0x5750);
        DataManager::GetInstance()->sendorContents = {{"TX8 Pro", "5750", "1", "1", "1", "0", "1"}};
        MainWidget window;
        QSignalSpy found(window.homePage, &QHomeWidgetForm::onInitDeviceBtn);
        openDevicesPageOnceRead(window, found);
        if (QTest::currentTestFailed())
            return;

        bool clickReturned = false;
        QStringList boxesInWait;
        ModalDriver driver;
        for (int box = 0; box < 2; ++box) {
            driver.then("ShowToopTipsForm", [&](QDialog* dialog) {
                if (!clickReturned)
                    boxesInWait << MessageBoxAnswerer::textOf(dialog);
                ModalDriver::press(dialog, "pushButton01");
            });
        }
        HeldJob holder;
        DeviceJobs::track(&holder);
        holder.start();
        NetworkState::setOverride(NetworkState::Override::Offline);
        QTimer::singleShot(300, [] { SimBus::instance().unplugAll(); });
        QTimer::singleShot(1800, [&holder] { holder.release.release(); });  // the network watch looks every second
        window.devicesPage->findChild<QPushButton*>("pushButton02")->click();
        clickReturned = true;
        QTRY_COMPARE_WITH_TIMEOUT(driver.boxTexts.size(), 2, 10000);
        NetworkState::setOverride(NetworkState::Override::System);
        ShowGifWidget::dissNet = true;
        QCOMPARE(boxesInWait, QStringList());
        QVERIFY(driver.boxTexts.contains("网络异常，请保证网络是否正常!"));
        QVERIFY(driver.boxTexts.contains("USB线已断开，请检查连接"));
        QVERIFY(holder.wait(5000));
    }

    // The devices page asked for while the home page still reads a transmitter it has just
    // found: its panels are filled once that reading has ended, with what it stored.
    void theDevicesPageShowsWhatTheRunningReadingFound()
    {
        setTestSpeedup(5);
        auto tx = SimBus::instance().plugNew(0x5750);
        {
            std::lock_guard<std::mutex> lock(tx->mutex());
            tx->faults.stalledCommands = {CmdGetRfInfo};
            tx->faults.stallMs = 800;
        }
        DataManager::GetInstance()->sendorContents = {{"TX8 Pro", "5750", "1", "1", "1", "0", "1"}};
        MainWidget window;
        window.show();
        QSignalSpy found(window.homePage, &QHomeWidgetForm::onInitDeviceBtn);
        QVERIFY(found.wait(5000));
        QVERIFY(DeviceJobs::anyRunning());

        button(window, MainWidget::DevicesPage)->click();
        QCOMPARE(stackIndex(&window), 1);
        UpdateWidgetForm* panels = window.devicesPage->updatePage;
        QTRY_COMPARE_WITH_TIMEOUT(panels->findChild<QLabel*>("labelf")->text(), QString("7.3"), 20000);
        QCOMPARE(panels->findChild<QLabel*>("labeld")->text(), QString("1.2.3"));
        QCOMPARE(panels->findChild<QLabel*>("labelc")->text(), QString("TX-5750-0001-A7C3"));
        QTRY_VERIFY_WITH_TIMEOUT(!DeviceJobs::anyRunning(), 10000);
        USBManager::GetInstance()->onFunctionClose();
        SimBus::instance().unplugAll();
    }

    // A transmitter plugged in again with its RF module switched the other way, and the receiver
    // update pressed while the home page still reads it: the update decides from what that
    // reading found, not from the panels of the transmitter before.
    void theReceiverUpdateDecidesFromTheReadingItWaitedFor_data()
    {
        QTest::addColumn<bool>("rfBefore");
        QTest::addColumn<bool>("rfNow");
        QTest::newRow("RF module switched on") << false << true;
        QTest::newRow("RF module switched off") << true << false;
    }
    void theReceiverUpdateDecidesFromTheReadingItWaitedFor()
    {
        QFETCH(bool, rfBefore);
        QFETCH(bool, rfNow);
        const QString rfWarning = "未开启高频头/高频故障，请检查再试!";
        setTestSpeedup(5);
        DataManager* data = DataManager::GetInstance();
        data->sendorContents = {{"TX8 Pro", "5750", "1", "1", "1", "0", "1"}};
        data->geterContents = {{"RX6 Mini", "0x10", "0x10", "", "", "", "", "", ""}};
        auto plug = [](bool rf, int stallMs) {
            auto tx = std::make_shared<SimTransmitter>(0x5750);
            tx->rf.present = rf;
            tx->faults.stalledCommands = {CmdGetRfInfo};
            tx->faults.stallMs = stallMs;
            return SimBus::instance().plug(tx);
        };
        plug(rfBefore, 0);
        MainWidget window;
        QSignalSpy found(window.homePage, &QHomeWidgetForm::onInitDeviceBtn);
        openDevicesPageOnceRead(window, found);
        if (QTest::currentTestFailed())
            return;
        UpdateWidgetForm* panels = window.devicesPage->updatePage;
        QCOMPARE(panels->findChild<QLabel*>("labelf")->text(), QString(rfBefore ? "7.3" : "---"));

        ModalDriver driver;  // answers the unplug box
        button(window, MainWidget::HomePage)->click();
        SimBus::instance().unplugAll();
        QTRY_VERIFY_WITH_TIMEOUT(driver.boxTexts.contains("USB线已断开，请检查连接"), 10000);
        plug(rfNow, 800);
        QVERIFY(found.wait(5000));
        QVERIFY(DeviceJobs::anyRunning());
        button(window, MainWidget::DevicesPage)->click();

        driver.boxTexts.clear();
        driver.then("SelectUpdateForm", [](QDialog* chooser) { ModalDriver::press(chooser, "exit"); });
        ModalDriver::runFlow([&] { panels->findChild<QPushButton*>("pushButton2")->click(); }, 30000);
        QCOMPARE(driver.boxTexts.contains(rfWarning), !rfNow);
        QCOMPARE(driver.opened.contains("SelectUpdateForm"), rfNow);
        QCOMPARE(panels->findChild<QLabel*>("labelf")->text(), QString(rfNow ? "7.3" : "---"));
        QTRY_VERIFY_WITH_TIMEOUT(!DeviceJobs::anyRunning(), 10000);
        USBManager::GetInstance()->onFunctionClose();
        SimBus::instance().unplugAll();
        data->geterContents.clear();
    }

    // Each look of the person button always shows the same icon: a new icon at every hover left
    // new entries in Qt's pixmap cache each time.
    void personButtonFollowsTheHover()
    {
        MainWidget window;
        window.show();
        auto* person = window.findChild<QPushButton*>("PersonalBtn");
        QList<qint64> icons;
        for (int round = 0; round < 2; ++round) {
            QHoverEvent enter(QEvent::HoverEnter, QPointF(5, 5), QPointF(-1, -1));
            QApplication::sendEvent(person, &enter);
            QVERIFY(person->styleSheet().contains("color: white"));
            icons << person->icon().cacheKey();
            QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(5, 5));
            QApplication::sendEvent(person, &leave);
            QVERIFY(person->styleSheet().contains("rgb(28, 99, 164)"));
            icons << person->icon().cacheKey();
        }
        QVERIFY(icons.at(0) != icons.at(1));
        QCOMPARE(icons.at(2), icons.at(0));
        QCOMPARE(icons.at(3), icons.at(1));
    }

    // The person button's menu hides the main window while the pointer is over the button, so
    // no hover leave reaches it: back from the personal centre, the button kept its hover look
    // with the pointer elsewhere. Its look follows the pointer again from there on.
    void personButtonDropsItsHoverWhenTheWindowComesBack()
    {
        MainWidget window;
        window.move(0, 0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* person = window.findChild<QPushButton*>("PersonalBtn");
        // The hover look: white text and icon; at rest both are blue.
        const auto hovered = [person] {
            const QImage drawn = person->grab().toImage();
            for (int y = 0; y < drawn.height(); ++y) {
                for (int x = 0; x < drawn.width(); ++x) {
                    const QColor c = drawn.pixelColor(x, y);
                    if (c.alpha() == 255 && c.red() > 240 && c.green() > 240 && c.blue() > 240)
                        return true;
                }
            }
            return false;
        };
        QVERIFY(!hovered());
        QTest::mouseMove(person, person->rect().center());
        QVERIFY(hovered());

        // The pointer goes from the button into the menu and picks its first entry.
        QMenu* menu = person->menu();
        QTimer::singleShot(0, menu, [menu] {
            const QPoint entry = menu->actionGeometry(menu->actions().at(0)).center();
            QTest::mouseMove(menu, entry);
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, entry);
        });
        person->showMenu();
        PersoonlyClassForm* centre = window.personalCentre;
        QVERIFY(!window.isVisible());
        auto* back = centre->findChild<QPushButton*>("returnBtn");
        QTest::mouseMove(back, back->rect().center());
        back->click();
        QVERIFY(window.isVisible());
        QVERIFY(!hovered());
        QTest::mouseMove(&window, QPoint(300, 400));
        QVERIFY(!hovered());

        QTest::mouseMove(person, person->rect().center());
        QVERIFY(hovered());
        QTest::mouseMove(&window, QPoint(300, 400));
        QVERIFY(!hovered());
    }

    void dragMovesTheWindow()
    {
        MainWidget window;
        window.move(200, 100);
        window.show();
        QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, QPoint(10, 300));
        QMouseEvent move(QEvent::MouseMove, QPointF(40, 320), window.mapToGlobal(QPoint(40, 320)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &move);
        QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(40, 320));
        QCOMPARE(window.pos(), QPoint(230, 120));
        // Releases leave one arrow override cursor however many there are.
        QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(40, 320));
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        QGuiApplication::restoreOverrideCursor();
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // A file dialog opened from a page: the page stack's transparent, borderless style must not
    // reach it, or it shows black with names and labels that cannot be read.
    void fileDialogsOfThePagesCanBeRead_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("button");
        QTest::newRow("repair declaration attachment") << int(MainWidget::RepairPage) << "selectFile";
        QTest::newRow("product feedback attachment") << int(MainWidget::ProductPage) << "pushButton";
    }
    void fileDialogsOfThePagesCanBeRead()
    {
        QFETCH(int, page);
        QFETCH(QString, button);
        MainWidget window;
        window.show();
        this->button(window, page)->click();
        QWidget* shown = window.findChild<QStackedWidget*>("stackedWidget")->currentWidget();

        QList<QColor> grounds;
        QTimer look;
        connect(&look, &QTimer::timeout, [&] {
            const auto windows = QApplication::topLevelWidgets();
            for (QWidget* top : windows) {
                auto* dialog = qobject_cast<QFileDialog*>(top);
                if (!dialog || !dialog->isVisible())
                    continue;
                // The list of names paints a ground of its own (a transparent one shows black).
                QWidget* names = dialog->findChild<QListView*>("listView")->viewport();
                const QImage drawn = names->grab().toImage();
                grounds << drawn.pixelColor(drawn.width() - 2, drawn.height() - 2);
                dialog->reject();
            }
        });
        look.start(5);
        shown->findChild<QPushButton*>(button)->click();
        QCOMPARE(grounds.size(), 1);
        QCOMPARE(grounds.first().alpha(), 255);
    }
};

QTEST_MAIN(TestMainWindow)
#include "TestMainWindow.moc"
