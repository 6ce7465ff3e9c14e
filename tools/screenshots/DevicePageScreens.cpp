// Shows each device page and dialog with a simulated transmitter attached and sample catalogue
// data, and saves a picture of the screen for each, so that they can be looked at without a
// transmitter. Message boxes that open are pictured and answered.
//
//   devicepage_screens OUTDIR [en]
//
// Run it on a display (Xvfb); "en" installs the English catalogue. It runs in a fresh temporary
// home folder.
#include "Common/DataManager.h"
#include "SimBus.h"
#include "UsbManage/DeviceCommands.h"
#include "UsbManage/GetDeviceInfoThread.h"
#include "UsbManage/GetOutPutListThread.h"
#include "UsbManage/USBManager.h"
#include "devicepages/InputShowListForm.h"
#include "devicepages/InputWidgetForm.h"
#include "devicepages/OffineForm.h"
#include "devicepages/OnLineForm.h"
#include "devicepages/OutPutWidgetForm.h"
#include "devicepages/ProgressForm.h"
#include "devicepages/QDevicesWidgetForm.h"
#include "devicepages/QGifWidgetForm.h"
#include "devicepages/QVideoWidgetForm.h"
#include "devicepages/SelectUpdateForm.h"
#include "devicepages/UpdateWidgetForm.h"
#include "shell/MainWidget.h"
#include "shell/ShowToopTipsForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

namespace {

// The transmitter is kept here so later steps can change its faults and receiver state, or replace
// it.
QString g_outDir;
QString g_language;
std::shared_ptr<SimTransmitter> g_tx;

// Runs the event loop for ms rather than sleeping, so pending paints, timers and queued signals
// are handled before the next step.
void settle(int ms = 400)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void shoot(const QString& name)
{
    settle();
    const QString path = QStringLiteral("%1/%2.png").arg(g_outDir, name);
    // Grabs the whole screen rather than one widget, so modal dialogs and message boxes over the
    // main window appear in the picture.
    QGuiApplication::primaryScreen()->grabWindow(0).save(path);
    qInfo("%s", qPrintable(path));
}

// Shoots a modal dialog once it runs, then closes it with `close`.
void shootModal(QDialog* dialog, const QString& name, const std::function<void()>& close)
{
    // A zero timer fires only once exec() has started its loop and shown the dialog. close must
    // end exec(), or shootModal never returns.
    QTimer::singleShot(0, dialog, [dialog, name, close] {
        shoot(name);
        close();
    });
    dialog->exec();
}

// Every message box that opens is shot and answered with its first button.
void answerBoxes()
{
    // count numbers the message-box pictures across the whole run.
    static int count = 0;
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<ShowToopTipsForm*>(window);
            // The "shot" property keeps the 250 ms poll from picturing the same box again while it
            // is still closing.
            if (box && box->isVisible() && !box->property("shot").toBool()) {
                box->setProperty("shot", true);
                shoot(QStringLiteral("device-messagebox-%1").arg(++count));
                box->findChild<QPushButton*>("pushButton01")->click();
            }
        }
    });
    poll->start(250);
}

std::shared_ptr<SimTransmitter> attachTransmitter()
{
    // Slots are 0x100 bytes with a 64-byte system block. Slots 0 to 24 are filled, the first five
    // with readable names, and slots 25 to 29 stay empty.
    auto tx = std::make_shared<SimTransmitter>(0x5750);
    g_tx = tx;
    tx->modelStore.format(30, 0x100, 64);
    const char* names[] = {"Trainer", "Glider 3m", "Heli 450", "Quad race", "Scale Piper"};
    for (int slot = 0; slot < 25; ++slot)
        tx->modelStore.store(slot, slot < 5 ? names[slot] : "Model " + std::to_string(slot), std::uint8_t(slot));
    SimBus::instance().plug(tx);
    USBManager::GetInstance()->iniHidDevice("6B3D", "5750");
    DataManager* data = DataManager::GetInstance();
    data->connectedPid = 0x5750;
    data->sendorInfo.model = "TX8 Pro";
    data->sendorInfo.deviceKind = "1";
    data->sendorInfo.progressFlag = "1";
    // The identification job runs to its end here (start, then wait), before any page is built.
    GetDeviceInfoThread identification(true);
    identification.start();
    identification.wait();
    return tx;
}

// Sample catalogue data. sendorInfo is given the same file lists as the single transmitter entry,
// and the two receivers have one and two versions.
void fillCatalogue()
{
    DataManager* data = DataManager::GetInstance();
    const QString srv = "/home/qorvel/NewTavlex AssistantV3.2/1Online device/";
    SendorDate tx;
    tx.name = "TX8 Pro";
    tx.firmwareFiles = QStringList{srv + "Firmware/TX8Pro_V1.2.bin", srv + "Firmware/TX8Pro_V1.3.bin"};
    tx.flashFiles = QStringList{srv + "Firmware/TX8Pro_V1.2_flash.bin", srv + "Firmware/TX8Pro_V1.3_flash.bin"};
    tx.manualFiles = QStringList{srv + "Manual/TX8 Pro Manual.pdf", srv + "Manual/TX8 Pro Manual.pdf"};
    tx.helpFiles = QStringList{srv + "Help/TX8 Pro Update Guide.pdf", srv + "Help/TX8 Pro Update Guide.pdf"};
    tx.notes = QStringList{"修复了部分遥控器参数丢失的问题", "增加双回传，优化连接速度"};
    data->sendorDates = {tx};
    data->sendorInfo.firmwareFiles = tx.firmwareFiles;
    data->sendorInfo.manualFiles = tx.manualFiles;
    data->sendorInfo.helpFiles = tx.helpFiles;
    data->sendorInfo.flashFiles = tx.flashFiles;
    GeterDate rx6;
    rx6.name = "RX6 Mini";
    rx6.versions = QStringList{"1.4"};
    rx6.firmwareFiles = QStringList{srv + "Firmware/RX6Mini_1.4.bin"};
    GeterDate rx10;
    rx10.name = "RX10 Duo";
    rx10.versions = QStringList{"2.1", "2.2"};
    rx10.firmwareFiles = QStringList{srv + "Firmware/RX10Duo_2.1.bin", srv + "Firmware/RX10Duo_2.2.bin"};
    data->geterDates = {rx6, rx10};
    data->geterContents = {{"RX6 Mini", "0x10", "0x10", "", "", "", "", "", ""}};
    // The product id "`5750`" is written in the same form as in the product table that
    // writeSystemFiles writes.
    data->sendorContents = {{"TX8 Pro", "`5750`", "1", "1", "1", "0", "1"},
                            {"RFM Nano", "0x0a0b0c0d", "0", "0", "0", "1", "3"}};
}

void writeSystemFiles()
{
    DataManager* data = DataManager::GetInstance();
    // The product table and the transmitter's photo are written into the system folder, which is
    // known only after initFile.
    QFile table(data->dirs.systemDir + "Product_ID_List._Sendor.csv");
    table.open(QIODevice::WriteOnly);
    table.write("Model,ProductID,File,Export,Import,Progress,Kind\nTX8 Pro,`5750`,1,1,1,0,1\n");
    table.close();
    QFile::copy(TAVLEX_SOURCE_DIR "/tools/serverset/content/files/NewTavlex AssistantV3.2/1Online device/Photo/TX8 Pro.png",
                data->dirs.systemDir + "TX8 Pro.png");
}

// The firmware choosers over the firmware page, where they open; the help viewers over the
// transmitter's chooser, from which the user opens them.
void shootChoosers(UpdateWidgetForm* update)
{
    // Type 0 is the transmitter chooser. Inside its close step, the help viewers open one at a
    // time over it, each inside its own braces so it is destroyed before the next; then the
    // chooser is rejected.
    SelectUpdateForm* chooser = update->selectForm;
    chooser->onInitType(0);
    shootModal(chooser, "device-02-chooser-transmitter", [chooser] {
        {
            QGifWidgetForm gif(chooser, ":/Img/lastPhono.gif");
            shootModal(&gif, "device-03-help-animation", [&gif] { gif.reject(); });
        }
        {
            // An animation declared larger than any picture may be: the viewer says so instead.
            QTemporaryDir folder;
            // A 4096 × 4097 picture saved in PNG format under a .gif name, so the viewer reads a
            // header declaring that size.
            QImage(4096, 4097, QImage::Format_Grayscale8).save(folder.filePath("huge.gif"), "PNG");
            QGifWidgetForm gif(chooser, folder.filePath("huge.gif"));
            shootModal(&gif, "device-03-help-animation-too-large", [&gif] { gif.reject(); });
        }
        {
            QVideoWidgetForm video(nullptr, TAVLEX_HELP_VIDEO);
            shootModal(&video, "device-04-help-video", [&video] { video.reject(); });
        }
        chooser->reject();
    });
    // Type 2 is pictured as the forced chooser.
    chooser->onInitType(2);
    shootModal(chooser, "device-05-chooser-forced", [chooser] { chooser->reject(); });
}

// The devices page in the main window.
void shootDevicesPages()
{
    MainWidget main;
    main.move(20, 20);
    main.show();
    // The main window is switched to its devices page; the firmware page is then initialised and
    // pictured before the choosers open.
    main.onModifyButton(MainWidget::DevicesPage);
    QDevicesWidgetForm* devices = main.devicesPage;
    devices->updatePage->initWidget();
    shoot("device-01-devices-firmware");
    shootChoosers(devices->updatePage);

    // The receiver check of the start pages, then the model pages with the receiver off.
    devices->onSetQDevicesWidget(1);
    // The first call above runs with the receiver linked. From here on, the receiver is off, which
    // the model jobs require.
    g_tx->receiver.linked = false;

    auto* stack = devices->findChild<QStackedWidget*>("stackedWidget");
    // The model list is emptied and then refilled from the transmitter's store by the list job,
    // which runs to its end here.
    DataManager::GetInstance()->deviceModels.clear();
    {
        GetOutPutListThread list;
        list.start();
        list.wait();
    }
    devices->onSetQDevicesWidget(1);
    shoot("device-06-export-start");
    devices->onSetQDevicesWidget(3);
    // Boxes 1 and 3 are ticked so the export list is pictured with a selection.
    devices->exportListPage->modelBoxes.at(1)->click();
    devices->exportListPage->modelBoxes.at(3)->click();
    shoot("device-07-export-list");
    devices->findChild<QPushButton*>("pushButton03")->click();
    shoot("device-08-import-start");
    DataManager* data = DataManager::GetInstance();
    data->importFilePath = "/home/user/TavLex01-TX8 Pro.kqmdl";
    // One name carries HTML tags, so the picture shows how the import list draws them.
    data->importNames = QStringList{"Trainer", "Glider 3m", "Heli 450", "Quad race", "<b>Scale</b> Piper"};
    // The import list page is selected directly through the stack's index 4.
    stack->setCurrentIndex(4);
    devices->importListPage->initWidget();
    shoot("device-09-import-list");

    {
        // The slot count matches the 30 slots the transmitter was formatted with.
        data->modelSlotCount = 30;
        InputWidgetForm assignment(nullptr);
        assignment.fileBoxes.at(0)->click();
        assignment.fileBoxes.at(4)->click();
        // Called by name through the meta-object system. Files 0 and 4 are ticked first.
        QMetaObject::invokeMethod(&assignment, "onDealAddBtn");
        shootModal(&assignment, "device-10-slot-assignment", [&assignment] { assignment.reject(); });
    }
    {
        // The transmitter holds its answer to the receiver check back, so that the list job
        // stays where it is while the progress it would have reached is shown; then it runs on.
        g_tx->faults.stalledCommands = {CmdGetLinkState};
        g_tx->faults.stallMs = 3000;
        ProgressForm progress(&main, QCoreApplication::translate("OutputStartForm", "加载模型数据..."), ProgressModelList, QString());
        QTimer::singleShot(0, [&progress] {
            // Without this wait, the job's own first report (0 %) could arrive after 42 and
            // overwrite it.
            settle();  // past the job's own first report (0 %)
            progress.progressValue(42);
            shoot("device-11-progress");
        });
        progress.exec();
        // The stall is undone after the dialog ends, so later jobs get prompt answers.
        g_tx->faults.stalledCommands.clear();
        g_tx->faults.stallMs = 0;
    }
    {
        // A silent transmitter keeps the forced update in its handshake long enough to be seen.
        g_tx->faults.silent = true;
        // A 300-byte image is written into the file folder under the same file name as
        // selectedGeterFile.
        QFile image(data->dirs.fileDir + "RX6Mini_1.4.bin");
        image.open(QIODevice::WriteOnly);
        image.write(QByteArray(300, '\x5a'));
        image.close();
        data->selectedGeterFile = "/srv/RX6Mini_1.4.bin";
        ProgressForm progress(&main, QCoreApplication::translate("UpdateWidgetForm", "接收机强制更新中..."),
                              ProgressRxForcedUpdate, QString());
        QTimer::singleShot(0, [] { shoot("device-12-progress-forced"); });
        progress.exec();
    }
}

void shootOfflineWindows()
{
    OnLineForm online(nullptr);
    online.move(40, 40);
    if (g_language == "en")
        online.onLanBtnFun(false);
    // The link is closed and every transmitter unplugged before the window runs, so it is pictured
    // while searching.
    USBManager::GetInstance()->onFunctionClose();
    SimBus::instance().unplugAll();
    shootModal(&online, "device-13-offline-window-searching", [&online] {
        // The link that attachTransmitter opens is closed again before the window's
        // handleTimeoutDevice runs, and the window is pictured after that.
        attachTransmitter();
        USBManager::GetInstance()->onFunctionClose();
        online.handleTimeoutDevice();
        shoot("device-14-offline-window-connected");
        online.accept();
    });
    OffineForm offline(nullptr);
    offline.move(20, 20);
    shootModal(&offline, "device-15-offline-devices", [&offline] { offline.accept(); });
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        qWarning("devicepage_screens OUTDIR [en]");
        return 2;
    }
    // HOME is pointed at a temporary folder before QApplication and initFile run, so every folder
    // the program makes lands there. The folder is removed when main returns.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    Q_INIT_RESOURCE(img);
    QApplication app(argc, argv);
    g_outDir = QString::fromLocal8Bit(argv[1]);
    g_language = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("zh");
    QDir().mkpath(g_outDir);

    DataManager* data = DataManager::GetInstance();
    data->initFile(false);
    QTranslator translator;
    if (g_language == "en") {
        data->isEnglish = true;
        translator.load(":/en.qm");
        QApplication::installTranslator(&translator);
    }
    // Order matters: the system files need the folders from initFile, message boxes are answered
    // before any page can open one, and the transmitter and its device info exist before the main
    // window is built.
    writeSystemFiles();
    fillCatalogue();
    answerBoxes();
    attachTransmitter();
    shootDevicesPages();
    shootOfflineWindows();
    return 0;
}
