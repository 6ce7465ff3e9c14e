#include "devicepages/OnLineForm.h"
#include "ui_OnLineForm.h"

#include "Common/DataManager.h"
#include "Common/ProductTables.h"
#include "UsbManage/DeviceJobs.h"
#include "UsbManage/DevicePresence.h"
#include "UsbManage/USBManager.h"
#include "devicepages/DevicePages.h"
#include "devicepages/OffineForm.h"
#include "shell/LinkWait.h"
#include "shell/ProgramEnd.h"
#include "shell/ServerPicture.h"
#include "shell/ShowToopTipsForm.h"
#include "shell/WindowLooks.h"
#include "shell/WindowPlacement.h"

#include <QDebug>
#include <QPixmap>
#include <QTimer>


namespace {

const QString StatusStyle = QStringLiteral("color: rgb(32, 142, 227); font: 16px \"Microsoft YaHei UI\";");

}  // namespace

OnLineForm::OnLineForm(QWidget* parent)
    : QDialog(parent)
    , vid(TransmitterTable::VendorId)
    , pid(QStringLiteral("3F50"))
    , ui(new Ui::OnLineForm)
{
    ui->setupUi(this);
    makeModalFrameless(this);

    connect(ui->mangeBtn, SIGNAL(clicked()), this, SLOT(onMangeBtnFun()));
    connect(ui->minBtn, SIGNAL(clicked()), this, SLOT(onMiniBtnFunction()));
    connect(ui->closeBtn, SIGNAL(clicked()), this, SLOT(onCanselBtnFunction()));

    const QString table = DataManager::GetInstance()->dirs.systemDir + QStringLiteral("Product_ID_List._Sendor.csv");
    deviceEntries = TransmitterTable::rows(readSendorTable(table));

    ui->photo->setText(tr("未检测到联机设备"));
    ui->minBtn->setStyleSheet(WindowLooks::minimiseButton());
    ui->closeBtn->setStyleSheet(WindowLooks::closeButton());
    centreOverTopLevel(this, "QLoginForm");

    statusText = tr("未检测到联机设备");
    ui->picture->setStyleSheet(QStringLiteral("border-image: url(:/Img/chinese.png);"));
    ui->mangeBtn->setEnabled(false);

    presenceTimer = new QTimer(this);
    searchTimer = new QTimer(this);
    connect(presenceTimer, SIGNAL(timeout()), this, SLOT(deviceTimeout()));
    connect(searchTimer, SIGNAL(timeout()), this, SLOT(handleTimeoutDevice()));
    searchTimer->start(1500);
}

OnLineForm::~OnLineForm()
{
    releaseHeld();
    delete ui;
}

void OnLineForm::releaseHeld()
{
    DevicePresence::release(heldList);
    heldList = nullptr;
}

void OnLineForm::showStatus()
{
    ui->photo->setPixmap(QPixmap());
    ui->photo->setStyleSheet(StatusStyle);
    ui->photo->setText(statusText);
}

void OnLineForm::showDevicePicture(const QString& model)
{
    // The model name comes from a server file: it names a picture of the System folder only.
    ui->photo->clear();
    ui->photo->setStyleSheet(QString());
    const QString name = DevicePages::safeFileName(model);
    const QPixmap picture = ServerPicture::load(DataManager::GetInstance()->dirs.systemDir + name + QStringLiteral(".png"),
                                                ui->photo->size(), Qt::IgnoreAspectRatio);
    if (!picture.isNull() && !name.isEmpty())
        ui->photo->setPixmap(picture);
}

void OnLineForm::reportDeniedOpen()
{
    if (m_deniedReported)
        return;
    m_deniedReported = true;
    qDebug() << USBManager::GetInstance()->openError();
    ShowToopTipsForm::tell(tr("发射机已连接，但本程序没有打开它的权限。请按 README 中“USB access on Linux”一节安装 "
                         "udev 规则 tools/udev/70-tavlex-transmitter.rules，然后重新插拔发射机。"));
}

void OnLineForm::handleTimeoutDevice()
{
    // Opening the link again would pull it from under a running job (the main window's reading,
    // when a late start-up stage has opened it).
    if (heldList || DeviceJobs::anyRunning())
        return;
    hid_device_info* attached = TransmitterTable::enumerateMaker();
    const int found = TransmitterTable::firstAttached(deviceEntries, attached);
    if (found < 0) {
        DevicePresence::release(attached);
        // Nothing of the table is attached: a transmitter plugged in again is reported anew.
        m_deniedReported = false;
        return;
    }
    heldList = attached;
    const DeviceIdEntry entry = deviceEntries.at(found);
    vid = entry.vid;
    pid = entry.pid;
    USBManager* link = USBManager::GetInstance();
    link->iniHidDevice(vid, pid);
    if (!TransmitterTable::present(entry)) {
        ui->mangeBtn->setEnabled(false);
        releaseHeld();
        return;
    }
    if (!link->isOpened) {
        // Present, but the link did not open (no access to the device node, or the device
        // takes no command): keep searching; a missing access right is told once.
        releaseHeld();
        if (link->openDenied())
            reportDeniedOpen();
        return;
    }
    DataManager* data = DataManager::GetInstance();
    data->connectedPid = entry.productId();
    data->sendorInfo.model = entry.model;
    showDevicePicture(entry.model);
    presenceTimer->start(500);
    searchTimer->stop();
    ui->mangeBtn->setEnabled(true);
}

void OnLineForm::deviceTimeout()
{
    if (!m_lossPending) {
        if (TransmitterTable::anyPresent(deviceEntries))
            return;
        qDebug() << "the deviceTimeout nullptr";
        m_lossPending = true;
    }
    // The job still uses the link: it fails on its own, and the link is let go after it (even
    // when the transmitter is back by then, its old handle is dead).
    if (DeviceJobs::anyRunning())
        return;
    m_lossPending = false;
    presenceTimer->stop();
    releaseHeld();
    qDebug() << "close USB:" << vid << pid;
    USBManager::GetInstance()->onFunctionClose();
    showStatus();
    ui->mangeBtn->setEnabled(false);
    searchTimer->start(1000);
}

void OnLineForm::onLanBtnFun(bool chinese)
{
    ui->mangeBtn->setText(chinese ? QStringLiteral("模型数据管理") : QStringLiteral("Model management"));
    statusText = chinese ? QStringLiteral("未检测到联机设备") : QStringLiteral("No online device detected");
    ui->picture->setStyleSheet(chinese ? QStringLiteral("border-image: url(:/Img/chinese.png);")
                                       : QStringLiteral("border-image: url(:/Img/english.png);"));
    ui->lineBtn->setText(chinese ? QStringLiteral("在线模式") : QStringLiteral("Online"));
    if (!heldList)
        showStatus();
}

void OnLineForm::onMangeBtnFun()
{
    if (!LinkWait::untilFree() || !USBManager::GetInstance()->isOpened)
        return;
    OffineForm devices(nullptr);
    devices.exec();
}

void OnLineForm::onMiniBtnFunction()
{
    setWindowState(Qt::WindowMinimized);
}

void OnLineForm::onCanselBtnFunction()
{
    ProgramEnd::now(0);
}

void OnLineForm::on_lineBtn_clicked()
{
    accept();
}
