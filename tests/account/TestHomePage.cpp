/*
 * Builds QHomeWidgetForm pages against a temporary home, the shared DataManager store and
 * transmitters on the simulated bus. The tests cover detection, removal, ownership of the link
 * while device jobs run, and the promotion strip and link buttons. init gives each test a fresh
 * TempHome and an emptied store; cleanup waits for every device job to end before it unplugs and
 * closes the shared link. That order keeps teardown from closing the link under a job still
 * running. Detection is watched through onInitDeviceBtn, page changes through onSetCurrentIndex,
 * message boxes through MessageBoxAnswerer and opened links through LinkRecorder.
 */
#include "Common/DataManager.h"
#include "Common/LocalFileName.h"
#include "SimBus.h"
#include "UsbManage/DeviceCommands.h"
#include "UsbManage/DeviceJobs.h"
#include "UsbManage/OutputThread.h"
#include "UsbManage/USBManager.h"
#include "account/QHomeWidgetForm.h"
#include "account/ServerLink.h"
#include "support/HeldJob.h"
#include "support/JobRecorder.h"
#include "support/LinkRecorder.h"
#include "support/MessageBoxAnswerer.h"
#include "support/SimModels.h"
#include "support/TestSpeed.h"
#include "support/TempHome.h"

#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <QtTest>

namespace {

// One row of the product table: only the model and the product ID vary; detection checks the fixed
// columns against what the page publishes ("1", "1", "0" in the signal, progress flag "2", device
// kind "1").
SendorContent row(const QString& model, const QString& productId)
{
    return {model, productId, "1", "1", "0", "2", "1"};
}

QColor colourOf(const QAbstractButton* button)
{
    // The icon is drawn at the button's own icon size and sampled at one pixel near its corner; a
    // button without an icon gives an invalid colour, which matches no real colour.
    const QPixmap picture = button->icon().pixmap(button->iconSize());
    if (picture.isNull())
        return QColor();
    return picture.toImage().pixelColor(5, 5);
}

} // namespace

// The home page: it finds a transmitter of the product table on the (simulated) bus, publishes
// it, notices its removal, never closes the link under a running job, reports a transmitter it
// may not open; and it shows the promotion pictures and links.
class TestHomePage : public QObject
{
    Q_OBJECT

    DataManager* data = DataManager::GetInstance();
    USBManager* link = USBManager::GetInstance();
    // Collects every link the page opens; init empties it before each test.
    LinkRecorder links;
    std::unique_ptr<TempHome> home;

    void resetStore()
    {
        // DataManager outlives every test, so each field a test may set is emptied here; otherwise
        // detection or the promotion strip would see the previous test's rows.
        data->sendorContents.clear();
        data->sendorDates.clear();
        data->mainPictures.clear();
        data->mainDevices.clear();
        data->mainVideos.clear();
        data->mainInformation.clear();
        data->sendorInfo = SendorInfo();
        data->connectedPid = 0;
        data->sendorUpdating = false;
        data->geterUpdating = false;
    }

    // A page that has found the transmitter of 0x5750 and finished reading its versions.
    std::unique_ptr<QHomeWidgetForm> detectedPage()
    {
        // The 0x5750 row must be in the table before the page exists, since the page's poll begins
        // with its construction.
        data->sendorContents = {row("TX8 Pro", "5750")};
        SimBus::instance().plugNew(0x5750);
        auto page = std::make_unique<QHomeWidgetForm>();
        QSignalSpy found(page.get(), &QHomeWidgetForm::onInitDeviceBtn);
        // Returns null if nothing is found within 5 s, or if the version reading is still running
        // after 10 s; callers verify the pointer.
        if (!found.wait(5000) || !QTest::qWaitFor([] { return !DeviceJobs::anyRunning(); }, 10000))
            return nullptr;
        return page;
    }

    static QString deviceButtonText(QHomeWidgetForm* page)
    {
        // The device shortcut's text tells whether a transmitter is shown.
        return page->findChild<QToolButton*>("pushButton01")->text();
    }

    void writePicture(const QString& name, Qt::GlobalColor colour)
    {
        QImage image(64, 32, QImage::Format_RGB32);
        image.fill(colour);
        // Pictures go to the system directory of the temporary home, where the page looks for them
        // by file name.
        QVERIFY(image.save(data->dirs.systemDir + name));
    }

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(img);
        setTestSpeedup(20);
    }
    void init()
    {
        home = std::make_unique<TempHome>();
        // Starts each test on a fresh temporary home with freshly created files.
        data->initFile(false);
        resetStore();
        links.opened.clear();
    }
    void cleanup()
    {
        // A device job must end before the transmitter is unplugged and the link closed, or it
        // would meet a closed link during teardown.
        QTRY_VERIFY_WITH_TIMEOUT(!DeviceJobs::anyRunning(), 10000);
        // Restores speed 20 after a test that ran slower.
        setTestSpeedup(20);
        SimBus::instance().unplugAll();
        link->onFunctionClose();
        home.reset();
    }

    // ---- detection -----------------------------------------------------------------------

    void detection_data()
    {
        QTest::addColumn<QStringList>("table");    // "model=product ID" per row
        QTest::addColumn<QList<int>>("attached");
        QTest::addColumn<bool>("pictures");
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("productId");

        QTest::newRow("no promotion pictures") << QStringList{"TX8 Pro=5750"} << QList<int>{0x5750}
                                               << false << "TX8 Pro" << 0x5750;
        QTest::newRow("with promotion pictures") << QStringList{"TX8 Pro=5750"} << QList<int>{0x5750}
                                                 << true << "TX8 Pro" << 0x5750;
        // Backquotes in the product ID are ignored, so "`57`50" still matches 0x5750.
        QTest::newRow("backquotes in the table") << QStringList{"TX8 Pro=`57`50"} << QList<int>{0x5750}
                                                 << false << "TX8 Pro" << 0x5750;
        QTest::newRow("the earlier row wins") << QStringList{"TX12 Lite=3F50", "TX8 Pro=5750"}
                                              << QList<int>{0x5750, 0x3F50} << false << "TX12 Lite" << 0x3F50;
        QTest::newRow("a product outside the table is passed over")
            << QStringList{"TX8 Pro=5750"} << QList<int>{0x1234, 0x5750} << false << "TX8 Pro" << 0x5750;
        // "zz" is no hex number, so that row matches nothing and the next row is used.
        QTest::newRow("an unreadable ID matches nothing") << QStringList{"Broken=zz", "TX8 Pro=5750"}
                                                          << QList<int>{0x5750} << false << "TX8 Pro" << 0x5750;
    }
    void detection()
    {
        QFETCH(QStringList, table);
        QFETCH(QList<int>, attached);
        QFETCH(bool, pictures);
        QFETCH(QString, model);
        QFETCH(int, productId);

        for (const QString& entry : table)
            data->sendorContents.append(row(entry.section('=', 0, 0), entry.section('=', 1)));
        // Two catalogue entries of the model: the later one's lists are kept.
        data->sendorDates = {{model, "", {}, {"old.pdf"}, {}, {"old.bin"}, {"old.flash"}},
                             {model, "", {}, {"m.pdf"}, {"h.pdf"}, {"fw-1.bin", "fw-2.bin"}, {"x-1", "x-2"}}};
        if (pictures)
            data->mainPictures = {{"one", "", "", "promo.png"}};
        for (int id : attached)
            SimBus::instance().plugNew(quint16(id));

        QHomeWidgetForm page;
        QSignalSpy found(&page, &QHomeWidgetForm::onInitDeviceBtn);
        QVERIFY(found.wait(5000));
        // The three strings the signal carries are the fixed columns of row().
        QCOMPARE(found.first(), (QList<QVariant>{"1", "1", "0"}));
        QCOMPARE(data->connectedPid, productId);
        QCOMPARE(data->sendorInfo.model, model);
        QCOMPARE(data->sendorInfo.progressFlag, QString("2"));
        QCOMPARE(data->sendorInfo.deviceKind, QString("1"));
        QCOMPARE(data->sendorInfo.firmwareFiles, (QStringList{"fw-1.bin", "fw-2.bin"}));
        QCOMPARE(data->sendorInfo.manualFiles, QStringList{"m.pdf"});
        QCOMPARE(deviceButtonText(&page), QString("连机设备设置"));
        // A detected transmitter lets the home button go on.
        QVERIFY(page.onDealHomeBtnFun());
        // The versions are read in the background: what the reading stores (and the link it
        // uses) is looked at once it has ended.
        QTRY_VERIFY_WITH_TIMEOUT(!DeviceJobs::anyRunning(), 10000);
        QCOMPARE(data->sendorInfo.firmwareVersion, QString("1.2.3"));
        QVERIFY(link->isOpened);
        // Later polls while the transmitter stays attached must not announce it again.
        QTest::qWait(600);
        QCOMPARE(found.count(), 1);
    }

    void nothingAttachedMeansNoDevicesPage()
    {
        data->sendorContents = {row("TX8 Pro", "5750")};
        QHomeWidgetForm page;
        QSignalSpy pages(&page, &QHomeWidgetForm::onSetCurrentIndex);
        MessageBoxAnswerer answerer;
        // With nothing attached the home button fails, shows one message and asks for page 0.
        QVERIFY(!page.onDealHomeBtnFun());
        QCOMPARE(answerer.texts, QStringList{"未检测到联机设备，请将设备连接电脑再试！"});
        QCOMPARE(pages.count(), 1);
        QCOMPARE(pages.first().first().toInt(), 0);
    }

    void aTransmitterPluggedInClosesTheNoDeviceMessage()
    {
        data->sendorContents = {row("TX8 Pro", "5750")};
        QHomeWidgetForm page;
        // Plugged 300 ms later, while the message box from the home button is open.
        QTimer::singleShot(300, [] { SimBus::instance().plugNew(0x5750); });
        // The message box runs until the poll finds the transmitter and closes it.
        QVERIFY(!page.onDealHomeBtnFun());
        // The box closed by the poll, the second press finds the transmitter.
        QVERIFY(page.onDealHomeBtnFun());
    }

    // ---- removal -------------------------------------------------------------------------

    void removal_data()
    {
        QTest::addColumn<QString>("during");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("homePage");

        QTest::newRow("idle") << "" << QStringList{"USB线已断开，请检查连接"} << true;
        QTest::newRow("a receiver update") << "receiver update" << QStringList{"USB断开，更新可能失败"} << true;
        // During a transmitter update the page neither shows a message nor changes page once the
        // job has ended.
        QTest::newRow("a transmitter update") << "transmitter update" << QStringList{} << false;
        QTest::newRow("another device job") << "job" << QStringList{"USB线已断开，请检查连接"} << true;
    }
    void removal()
    {
        QFETCH(QString, during);
        QFETCH(QStringList, messages);
        QFETCH(bool, homePage);

        auto page = detectedPage();
        QVERIFY(page);
        QSignalSpy pages(page.get(), &QHomeWidgetForm::onSetCurrentIndex);
        MessageBoxAnswerer answerer;
        // Kept running until released, so the removal happens while a tracked device job holds the
        // link.
        HeldJob job;
        if (during == "receiver update")
            data->geterUpdating = true;
        else if (during == "transmitter update")
            data->sendorUpdating = true;
        else if (during == "job") {
            DeviceJobs::track(&job);
            job.start();
        }

        // Unplugging is noticed by the page's poll; what it does then depends on what is running.
        SimBus::instance().unplugAll();
        if (!during.isEmpty()) {
            // The job still runs: the link stays open and nobody is told yet.
            QTest::qWait(1500);
            QVERIFY(link->handle != nullptr);
            QVERIFY(answerer.texts.isEmpty());
            QCOMPARE(pages.count(), 0);
            QCOMPARE(deviceButtonText(page.get()), QString("连机设备设置"));
            data->geterUpdating = false;
            data->sendorUpdating = false;
            // Lets the held job end; only now may the page close the link and report the removal.
            job.release.release();
            QVERIFY(job.wait(2000));
        }
        QTRY_VERIFY_WITH_TIMEOUT(link->handle == nullptr, 3000);
        QTRY_COMPARE_WITH_TIMEOUT(answerer.texts, messages, 3000);
        // After the expected messages, no further one may arrive in the next 600 ms.
        QTest::qWait(600);
        QCOMPARE(answerer.texts, messages);
        QCOMPARE(pages.count(), homePage ? 1 : 0);
        if (homePage)
            QCOMPARE(pages.first().first().toInt(), 0);
        // In every case the device shortcut ends up showing that no device is detected.
        QCOMPARE(deviceButtonText(page.get()), QString("未检测到设备"));

        // Plugged in again, it is found again.
        QSignalSpy found(page.get(), &QHomeWidgetForm::onInitDeviceBtn);
        SimBus::instance().plugNew(0x5750);
        QVERIFY(found.wait(5000));
    }

    // The transmitter's photo is one icon while its file stays the same, and the file's new
    // picture once it has changed: an icon made anew at every plug-in left new entries in Qt's
    // pixmap cache each time.
    void theTransmitterPhotoIsMadeOncePerFile()
    {
        const QString photo = data->dirs.systemDir + localFileName("TX8 Pro.png");
        writePicture(localFileName("TX8 Pro.png"), Qt::red);
        auto page = detectedPage();
        QVERIFY(page);
        auto* device = page->findChild<QToolButton*>("pushButton01");
        QCOMPARE(colourOf(device), QColor(Qt::red));
        const qint64 first = device->icon().cacheKey();

        MessageBoxAnswerer answerer;
        const auto plugAgain = [&] {
            SimBus::instance().unplugAll();
            // The page must first see the removal, or plugging in again would not be a new
            // detection.
            QTRY_COMPARE_WITH_TIMEOUT(deviceButtonText(page.get()), QString("未检测到设备"), 5000);
            QSignalSpy found(page.get(), &QHomeWidgetForm::onInitDeviceBtn);
            SimBus::instance().plugNew(0x5750);
            QVERIFY(found.wait(5000));
            QTRY_VERIFY_WITH_TIMEOUT(!DeviceJobs::anyRunning(), 10000);
        };
        plugAgain();
        // Same file, so the same icon object is kept: the cache key is unchanged.
        QCOMPARE(device->icon().cacheKey(), first);

        writePicture(localFileName("TX8 Pro.png"), Qt::green);
        QFile file(photo);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Moves the modification time one minute ahead, so the page sees the file as changed even
        // when it was rewritten within the same second.
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        file.close();
        plugAgain();
        QCOMPARE(colourOf(device), QColor(Qt::green));
    }

    // A page made while another job has the link (the main window that a late start-up stage
    // opens during an offline export): it neither opens the link nor starts its own reading
    // until the export has ended, and the export writes its file.
    void aPageMadeDuringAJobLeavesTheLinkToIt()
    {
        // Runs the protocol clock slower, so the stalled export spans several of the page's polls.
        setTestSpeedup(2);
        auto tx = SimModels::attachNew(0x5750, {4, 0x100, 0, 4});
        {
            // Each model's data is held up: the export outlasts several of the page's polls.
            std::lock_guard<std::mutex> lock(tx->mutex());
            // Each model's data reply is held back for 700 ms.
            tx->faults.stalledCommands = {CmdModelData};
            tx->faults.stallMs = 700;
        }
        data->sendorContents = {row("TX8 Pro", "5750")};
        data->exportModels.clear();
        for (int slot = 0; slot < 4; ++slot)
            data->exportModels.append({QString::fromStdString(SimModels::modelName(slot)), slot, 1});
        QTemporaryDir dir;
        const QString file = dir.filePath("models.kqmdl");
        OutputThread exportJob(file);
        const int opensBefore = SimBus::instance().openCount();
        int opensDuring = -1;
        int readingsDuring = -1;
        // Taken on the job's thread as it ends.
        connect(&exportJob, &QThread::finished, [&] {
            opensDuring = SimBus::instance().openCount();
            std::lock_guard<std::mutex> lock(tx->mutex());
            readingsDuring = SimModels::countRequests(*tx, CmdGetTxVersion);
        });
        JobRecorder recorder;
        // Tracked before the page is made, so the page finds a running job from its first poll.
        DeviceJobs::track(&exportJob);
        recorder.start(&exportJob);

        QHomeWidgetForm page;
        QTRY_VERIFY_WITH_TIMEOUT(exportJob.isFinished(), 30000);
        QVERIFY(exportJob.wait(1000));
        QCOMPARE(recorder.errors, QStringList());
        QCOMPARE(recorder.successes.size(), 1);
        QVERIFY(QFileInfo(file).size() > 0);
        // No open happened while the export ran, and no version request went to the transmitter.
        QCOMPARE(opensDuring, opensBefore);
        QCOMPARE(readingsDuring, 0);
    }

    void anUnopenableTransmitterIsReportedOnce()
    {
        data->sendorContents = {row("TX8 Pro", "5750")};
        auto tx = std::make_shared<SimTransmitter>(0x5750);
        // The transmitter enumerates but refuses to be opened.
        tx->faults.openDenied = true;
        SimBus::instance().plug(tx);
        MessageBoxAnswerer answerer;
        QHomeWidgetForm page;
        QSignalSpy found(&page, &QHomeWidgetForm::onInitDeviceBtn);
        QTRY_COMPARE_WITH_TIMEOUT(answerer.texts.size(), 1, 3000);
        // The one message points to the udev rule and the README.
        QVERIFY(answerer.texts.first().contains("udev"));
        QVERIFY(answerer.texts.first().contains("README"));
        // Further polls within 1.5 s neither repeat the message nor report a detection.
        QTest::qWait(1500);
        QCOMPARE(answerer.texts.size(), 1);
        QCOMPARE(found.count(), 0);

        // Access granted (rule installed, device replugged): found as usual.
        {
            std::lock_guard<std::mutex> lock(tx->mutex());
            // Changed under the transmitter's lock, since the bus reads the fault from the polling
            // thread.
            tx->faults.openDenied = false;
        }
        // The next poll opens it and announces it, without another message.
        QVERIFY(found.wait(5000));
        QCOMPARE(answerer.texts.size(), 1);
    }

    // ---- promotion content ---------------------------------------------------------------

    void slideshowAndArrows()
    {
        writePicture("red.png", Qt::red);
        writePicture("green.png", Qt::green);
        writePicture("blue.png", Qt::blue);
        // Entries 0 and 2 carry links; entry 1 has none.
        data->mainPictures = {{"0", "https://example.com/0", "", "red.png"},
                              {"1", "", "", "green.png"},
                              {"2", "https://example.com/2", "", "blue.png"}};
        QHomeWidgetForm page;
        auto* picture = page.findChild<QPushButton*>("pushButton");
        // The first entry is shown when the page is made.
        QCOMPARE(colourOf(picture), QColor(Qt::red));
        // The strip runs backwards: the last picture half a second after the start.
        QTRY_COMPARE_WITH_TIMEOUT(colourOf(picture), QColor(Qt::blue), 2000);
        page.findChild<QPushButton*>("rightBtn")->click();
        // The right arrow wraps from the last picture back to the first.
        QCOMPARE(colourOf(picture), QColor(Qt::red));
        page.findChild<QPushButton*>("leftBtn")->click();
        QCOMPARE(colourOf(picture), QColor(Qt::blue));
        picture->click();
        QCOMPARE(links.opened, QStringList{"https://example.com/2"});
        page.findChild<QPushButton*>("leftBtn")->click();
        // After left from the last entry the middle one is shown, and it has no link.
        picture->click();  // an entry without a link opens nothing
        QCOMPARE(links.opened.size(), 1);
    }

    void anEntryWithoutFileKeepsThePicture()
    {
        writePicture("red.png", Qt::red);
        // The second entry names no picture file but has a link.
        data->mainPictures = {{"0", "", "", "red.png"}, {"1", "https://example.com/1", "", ""}};
        QHomeWidgetForm page;
        auto* picture = page.findChild<QPushButton*>("pushButton");
        page.findChild<QPushButton*>("rightBtn")->click();
        // Moving to an entry without a file leaves the previous picture shown, yet its own link is
        // used.
        QCOMPARE(colourOf(picture), QColor(Qt::red));
        picture->click();
        QCOMPARE(links.opened, QStringList{"https://example.com/1"});
    }

    void linkButtons_data()
    {
        QTest::addColumn<int>("accessories");
        QTest::addColumn<int>("videos");
        // Twelve accessories but only ten buttons: the buttons past the tenth stay hidden.
        QTest::newRow("twelve accessories, no videos") << 12 << 0;
        QTest::newRow("three of each") << 3 << 3;
    }
    void linkButtons()
    {
        QFETCH(int, accessories);
        QFETCH(int, videos);
        data->mainPictures = {{"0", "", "", "red.png"}};
        for (int i = 0; i < accessories; ++i)
            data->mainDevices.append({1, QString("part %1").arg(i), QString("https://shop.example/%1").arg(i)});
        for (int i = 0; i < videos; ++i)
            data->mainVideos.append({1, QString("video %1").arg(i), QString("http://video.example/%1").arg(i)});
        QHomeWidgetForm page;
        page.show();
        const QStringList buttons{"getBtn01", "getBtn02", "getBtn03", "getBtn04", "getBtn05",
                                  "getBtn06", "getBtn07", "getBtn08", "getBtn09", "getBtn10"};
        for (int i = 0; i < buttons.size(); ++i) {
            auto* button = page.findChild<QPushButton*>(buttons.at(i));
            // A button is visible only when its accessory exists, and then shows its name.
            QCOMPARE(button->isVisible(), i < accessories);
            if (i < accessories)
                QCOMPARE(button->text(), QString("part %1").arg(i));
        }
        // Eight video slots, buttons A to H each with a label a to h, shown only for the videos
        // present.
        for (int i = 0; i < 8; ++i) {
            const QChar letter('A' + i);
            QCOMPARE(page.findChild<QPushButton*>(QString("getBtn") + letter)->isVisible(), i < videos);
            QCOMPARE(page.findChild<QLabel*>(QString("label") + letter.toLower())->isVisible(), i < videos);
        }
        // The third button opens the third accessory's link, index 2.
        page.findChild<QPushButton*>("getBtn03")->click();
        QCOMPARE(links.opened, QStringList{"https://shop.example/2"});
        if (videos) {
            page.findChild<QPushButton*>("getBtnB")->click();
            QCOMPARE(links.opened.last(), QString("http://video.example/1"));
        }
    }

    void serverLinksOtherThanWebAreNotOpened_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://shop.example/a?b=1" << true;
        QTest::newRow("http, upper case") << "HTTP://shop.example/" << true;
        // Only http and https links with a host are opened; the scheme is compared without regard
        // to case.
        QTest::newRow("local file") << "file:///etc/passwd" << false;
        QTest::newRow("no scheme") << "/etc/passwd" << false;
        QTest::newRow("another handler") << "mailto:someone@example.com" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("http without host") << "http:///etc/passwd" << false;
        QTest::newRow("empty") << "" << false;
    }
    void serverLinksOtherThanWebAreNotOpened()
    {
        QFETCH(QString, link);
        QFETCH(bool, opened);
        QCOMPARE(openServerLink(link), opened);
        // A refused link reaches the recorder neither.
        QCOMPARE(links.opened.size(), opened ? 1 : 0);
    }

    void shortcutsAskForTheirPages()
    {
        QHomeWidgetForm page;
        QSignalSpy pages(&page, &QHomeWidgetForm::onSetCurrentIndex);
        // The three shortcuts ask for pages 2, 3 and 4 in that order.
        for (const char* name : {"pushButton02", "pushButton03", "pushButton04"})
            page.findChild<QPushButton*>(name)->click();
        QCOMPARE(pages.count(), 3);
        QCOMPARE(pages.at(0).first().toInt(), 2);
        QCOMPARE(pages.at(1).first().toInt(), 3);
        QCOMPARE(pages.at(2).first().toInt(), 4);
    }
};

// A full application is made, since the tests build and show widgets.
QTEST_MAIN(TestHomePage)
#include "TestHomePage.moc"
