/*
 * Runs the home page: a slideshow of server pictures with arrows and a link, a notice and link
 * buttons filled from DataManager, shortcut buttons that ask the main window for a page, and a
 * watch for an attached transmitter. A 500 ms poll matches HID devices against the transmitter
 * table, opens the first match through USBManager, publishes it and starts a background version
 * read. The enumeration list kept in heldDevices marks the link as open and stops the poll. A
 * second 500 ms timer then waits for the device to vanish and defers the close while a device job
 * or link wait runs. finishRemoval then releases everything so the poll resumes.
 */
#include "account/QHomeWidgetForm.h"
#include "ui_QHomeWidgetForm.h"

#include "Common/DataManager.h"
#include "Common/LocalFileName.h"
#include "UsbManage/DeviceJobs.h"
#include "UsbManage/DevicePresence.h"
#include "UsbManage/GetDeviceInfoThread.h"
#include "UsbManage/USBManager.h"
#include "account/NameProperty.h"
#include "account/ServerLink.h"
#include "shell/LinkWait.h"
#include "shell/ServerPicture.h"
#include "shell/ShowToopTipsForm.h"
#include "shell/WindowLooks.h"

#include <hidapi.h>

#include <QDebug>
#include <QEvent>
#include <QFileInfo>
#include <QTimer>

namespace {

// Both the transmitter poll and the removal check run at this period.
constexpr int PollMs = 500;
// With 500 ms ticks and a step every seven ticks, the slideshow moves every 3.5 s.
constexpr int SlideTickMs = 500;
// The strip steps at the first tick and then every seven ticks.
constexpr int TicksPerStep = 7;
// Size of the transmitter photo on the device button, scaled keeping its aspect ratio.
const QSize DeviceIconSize(300, 150);

// Style of a link button: hover adds a lighter colour for the hovered state, and leftAligned
// left-aligns the text (the video list). Passing hover false drops the hover rule, which is how a
// link is shown unhovered.
QString linkStyle(bool hover, bool leftAligned)
{
    QString style = QStringLiteral(
        "QPushButton{background: transparent; border: none; color: rgb(144, 204, 255); font: 14px \"Microsoft YaHei UI\";%1}")
        .arg(leftAligned ? QStringLiteral(" text-align: left;") : QString());
    if (hover)
        style += QStringLiteral("QPushButton:hover{color: #52dcff;}");
    return style;
}

// The type argument is the selector, so the tool button and the push buttons share one rule: the
// picture as border image, swapped for hoverPicture with white text under the mouse.
QString pictureButtonStyle(const char* type, const QString& picture, const QString& hoverPicture)
{
    return QStringLiteral("%1{border-image: url(%2); color: #90ccff; font: 16px \"Microsoft YaHei UI\"; padding: 10px 0px;}"
                          "%1:hover{border-image: url(\"%3\"); color: white;}")
        .arg(QLatin1String(type), picture, hoverPicture);
}

} // namespace

QHomeWidgetForm::QHomeWidgetForm(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::QHomeWidgetForm)
{
    ui->setupUi(this);

    // The four buttons carry their page index in "name"; the shortcut slot reads it back to pick
    // the page, while pushButton01 has its own slot.
    ui->pushButton01->setProperty("name", 1);
    ui->pushButton02->setProperty("name", 2);
    ui->pushButton03->setProperty("name", 3);
    ui->pushButton04->setProperty("name", 4);
    connect(ui->pushButton01, &QToolButton::clicked, this, &QHomeWidgetForm::onDealHomeBtn);
    for (QPushButton* shortcut : {ui->pushButton02, ui->pushButton03, ui->pushButton04})
        connect(shortcut, &QPushButton::clicked, this, &QHomeWidgetForm::onBtnBottomFunction);

    ui->pushButton01->setStyleSheet(pictureButtonStyle(
        "QToolButton", QStringLiteral(":/Img/productNormal.png"), QStringLiteral(":/Img/productPhotoHover.png")));
    for (QPushButton* shortcut : {ui->pushButton02, ui->pushButton03, ui->pushButton04})
        shortcut->setStyleSheet(pictureButtonStyle(
            "QPushButton", QStringLiteral(":/Img/LoginCan.png"), QStringLiteral(":/Img/LoginBtnHos.png")));
    ui->leftBtn->setStyleSheet(
        WindowLooks::pictureButton(QStringLiteral(":/Img/leftNormal.png"), QStringLiteral(":/Img/leftHover.png")));
    ui->rightBtn->setStyleSheet(
        WindowLooks::pictureButton(QStringLiteral(":/Img/rightNormal.png"), QStringLiteral(":/Img/rightHover.png")));

    connect(ui->leftBtn, &QPushButton::clicked, this, &QHomeWidgetForm::onTurnLeftBtn);
    connect(ui->pushButton, &QPushButton::clicked, this, &QHomeWidgetForm::onTurnHttpBtn);
    connect(ui->rightBtn, &QPushButton::clicked, this, &QHomeWidgetForm::onTurnRightBtn);
    // Hover events on the picture button reach eventFilter, which pauses the slideshow under the
    // mouse.
    ui->pushButton->setAttribute(Qt::WA_Hover);
    ui->pushButton->installEventFilter(this);

    // The link buttons look like links also while they have no content.
    deviceButtons = {ui->getBtn01, ui->getBtn02, ui->getBtn03, ui->getBtn04, ui->getBtn05,
                     ui->getBtn06, ui->getBtn07, ui->getBtn08, ui->getBtn09, ui->getBtn10};
    videoButtons = {ui->getBtnA, ui->getBtnB, ui->getBtnC, ui->getBtnD,
                    ui->getBtnE, ui->getBtnF, ui->getBtnG, ui->getBtnH};
    videoDots = {ui->labela, ui->labelb, ui->labelc, ui->labeld,
                 ui->labele, ui->labelf, ui->labelg, ui->labelh};
    for (QPushButton* button : qAsConst(deviceButtons))
        button->setStyleSheet(linkStyle(false, false));
    for (QPushButton* button : qAsConst(videoButtons))
        button->setStyleSheet(linkStyle(false, true));

    // One tips dialog serves every message of the page; its text is set before each exec.
    tipsForm = new ShowToopTipsForm(this);
    tipsForm->accept();

    // Started only by setUpContent, so with no pictures the slideshow never runs.
    pictureTimer = new QTimer(this);
    connect(pictureTimer, &QTimer::timeout, this, &QHomeWidgetForm::handleTimeout);
    if (!DataManager::GetInstance()->mainPictures.isEmpty())
        setUpContent();
    // The transmitter watch does not depend on the promotion content.
    setUpDetection();
}

QHomeWidgetForm::~QHomeWidgetForm()
{
    // Releases the enumeration list still held for a connected transmitter; it is null when none
    // is held.
    DevicePresence::release(heldDevices);
    delete ui;
}

// Needs at least one picture, as paintPicture(0) reads entry 0; the constructor checks this before
// calling.
void QHomeWidgetForm::setUpContent()
{
    const DataManager* data = DataManager::GetInstance();
    paintPicture(0);

    for (int i = 0; i < deviceButtons.size(); ++i) {
        QPushButton* button = deviceButtons.at(i);
        // Each button gets the hover look and the event filter; the index stored in "name" is what
        // onSendMessagebox uses to find the link entry.
        button->setStyleSheet(linkStyle(true, false));
        button->setAttribute(Qt::WA_Hover);
        button->installEventFilter(this);
        if (i < data->mainDevices.size()) {
            button->setText(data->mainDevices.at(i).name);
            button->show();
        } else {
            button->hide();
        }
        button->setProperty("name", i);
        connect(button, &QPushButton::clicked, this, &QHomeWidgetForm::onSendMessagebox);
    }

    ui->textBrowser->append(data->mainInformation);

    for (int i = 0; i < videoButtons.size(); ++i) {
        QPushButton* button = videoButtons.at(i);
        button->setStyleSheet(linkStyle(true, true));
        button->setAttribute(Qt::WA_Hover);
        button->installEventFilter(this);
        // A video button and its dot are shown only when an entry exists; with 3 videos, buttons D
        // to H and their dots are hidden.
        const bool used = i < data->mainVideos.size();
        if (used)
            button->setText(data->mainVideos.at(i).name);
        button->setVisible(used);
        videoDots.at(i)->setVisible(used);
        button->setProperty("name", i);
        connect(button, &QPushButton::clicked, this, &QHomeWidgetForm::onSendVideobox);
    }

    pictureTimer->start(SlideTickMs);
}

void QHomeWidgetForm::setUpDetection()
{
    // Prepares the HID library before the poll's first enumeration.
    hid_init();
    // Created here but started only when a transmitter is found, and stopped again by
    // finishRemoval.
    deviceGoneTimer = new QTimer(this);
    connect(deviceGoneTimer, &QTimer::timeout, this, &QHomeWidgetForm::deviceTimeout);
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, &QHomeWidgetForm::handleTimeoutDevice);
    poll->start(PollMs);
    // The product rows are taken once, so a later change of the transmitter contents is not seen
    // by the poll.
    deviceTable = TransmitterTable::rows(DataManager::GetInstance()->sendorContents);
}

// Passes every native event to QWidget unchanged.
bool QHomeWidgetForm::nativeEvent(const QByteArray& eventType, void* message, long* result)
{
    return QWidget::nativeEvent(eventType, message, result);
}

// ---- promotion content ---------------------------------------------------------------------

void QHomeWidgetForm::paintPicture(int index)
{
    // Drawn as the button's icon over its whole face: the main window gives its pages a
    // transparent style, under which a background brush would not show.
    const DataManager* data = DataManager::GetInstance();
    // Picture files are relative to the system directory; the face size is read at paint time, so
    // a resized button gets a freshly scaled icon through the cache check.
    const QString path = data->dirs.systemDir + QStringLiteral("/") + data->mainPictures.at(index).file;
    const QSize face = ui->pushButton->size();
    ui->pushButton->setIconSize(face);
    ui->pushButton->setIcon(pictureIcon(path, face, Qt::IgnoreAspectRatio));
}

QIcon QHomeWidgetForm::pictureIcon(const QString& path, const QSize& size, Qt::AspectRatioMode mode)
{
    // A cache hit needs size, mode and modification time all to match. A missing file has an
    // invalid time and is loaded on every call; a picture that fails to load gives a null icon.
    const QDateTime modified = QFileInfo(path).lastModified();
    ScaledPicture& scaled = scaledPictures[path];
    if (scaled.size != size || scaled.mode != mode || scaled.modified != modified || !modified.isValid()) {
        const QPixmap picture = ServerPicture::load(path, size, mode);
        scaled = {size, mode, modified, picture.isNull() ? QIcon() : QIcon(picture)};
    }
    return scaled.icon;
}

// Shows the entry at pictureIndex unless its file name is empty (the old picture then stays).
void QHomeWidgetForm::showPictureStep()
{
    // An index past the end is clamped to the last entry, e.g. after the list has shrunk.
    const QList<MainPictureSet>& pictures = DataManager::GetInstance()->mainPictures;
    if (pictureIndex >= pictures.size())
        pictureIndex = pictures.size() - 1;
    if (!pictures.at(pictureIndex).file.isEmpty())
        paintPicture(pictureIndex);
}

void QHomeWidgetForm::onTurnLeftBtn()
{
    const int count = DataManager::GetInstance()->mainPictures.size();
    if (count == 0)
        return;
    const int old = pictureIndex;
    // Wraps around: with 3 pictures, index 0 goes to 2.
    pictureIndex = old <= 0 ? count - 1 : old - 1;
    showPictureStep();
}

void QHomeWidgetForm::onTurnRightBtn()
{
    const int count = DataManager::GetInstance()->mainPictures.size();
    if (count == 0)
        return;
    const int old = pictureIndex;
    // Wraps to the first: with 3 pictures, index 2 goes to 0.
    pictureIndex = old >= count - 1 ? 0 : old + 1;
    showPictureStep();
}

void QHomeWidgetForm::onTurnHttpBtn()
{
    const QList<MainPictureSet>& pictures = DataManager::GetInstance()->mainPictures;
    // The index is checked again as the list may have shrunk; an entry without a link does
    // nothing.
    if (pictureIndex < pictures.size() && !pictures.at(pictureIndex).http.isEmpty())
        openServerLink(pictures.at(pictureIndex).http);
}

void QHomeWidgetForm::handleTimeout()
{
    // Trace: tick 1 sees 0, steps and leaves 1; ticks 2 to 7 only count; tick 8 sees 7, steps and
    // resets to 1. Steps thus come at ticks 1, 8, 15 and so on, always toward lower indices.
    if (slideTicks == 0)
        onTurnLeftBtn();
    const int before = slideTicks++;
    if (before == TicksPerStep) {
        onTurnLeftBtn();
        slideTicks = 1;
    }
}

void QHomeWidgetForm::onSendMessagebox()
{
    // The index comes from the sender's "name" property set in setUpContent; a negative value
    // means there is no usable index.
    const int i = nameIndex(sender());
    if (i < 0)
        return;
    const QList<MainDeviceVideoSet>& links = DataManager::GetInstance()->mainDevices;
    if (i < links.size())
        openServerLink(links.at(i).http);
    // After the click the button returns to the plain link look, whatever its hover state.
    if (i < deviceButtons.size())
        deviceButtons.at(i)->setStyleSheet(linkStyle(false, false));
}

void QHomeWidgetForm::onSendVideobox()
{
    const int i = nameIndex(sender());
    const QList<MainDeviceVideoSet>& links = DataManager::GetInstance()->mainVideos;
    if (i >= 0 && i < links.size())
        openServerLink(links.at(i).http);
}

void QHomeWidgetForm::onBtnBottomFunction()
{
    const int index = nameIndex(sender());
    // Shortcut buttons ask the main window for page 2, 3 or 4, taken from their "name".
    if (index >= 0)
        emit onSetCurrentIndex(index);
}

bool QHomeWidgetForm::eventFilter(QObject* watched, QEvent* event)
{
    // Any movement over the picture stops the strip and leaving restarts the timer; slideTicks is
    // kept, so the count goes on where it paused.
    if (watched == ui->pushButton) {
        if (event->type() == QEvent::HoverLeave && !DataManager::GetInstance()->mainPictures.isEmpty())
            pictureTimer->start(SlideTickMs);
        else if (event->type() == QEvent::HoverMove)
            pictureTimer->stop();
    } else {
        // A watched button is looked up in both lists, so the new style keeps its list's
        // alignment; deactivating the window also drops the hover look.
        for (const bool video : {false, true}) {
            const QList<QPushButton*>& buttons = video ? videoButtons : deviceButtons;
            auto* button = qobject_cast<QPushButton*>(watched);
            if (!button || !buttons.contains(button))
                continue;
            if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::HoverLeave)
                button->setStyleSheet(linkStyle(false, video));
            else if (event->type() == QEvent::HoverEnter)
                button->setStyleSheet(linkStyle(true, video));
        }
    }
    // Events are never consumed here.
    return QWidget::eventFilter(watched, event);
}

// ---- transmitter watch ---------------------------------------------------------------------

void QHomeWidgetForm::handleTimeoutDevice()
{
    // A job of another window (the offline devices window) may hold the link: opening it
    // again would pull it from under that job. The search goes on once the job has ended.
    if (heldDevices || DeviceJobs::anyRunning())
        return;
    // firstAttached gives the table row of the first attached match, or a negative value; the list
    // is released unless a match keeps it in heldDevices.
    hid_device_info* attached = TransmitterTable::enumerateMaker();
    const int found = TransmitterTable::firstAttached(deviceTable, attached);
    if (found < 0) {
        DevicePresence::release(attached);
        // Nothing of the table attached: a transmitter plugged in later is reported afresh.
        openDeniedReported = false;
        return;
    }
    // Holding the list makes later polls return at once until finishRemoval or the failure path
    // below clears it.
    heldDevices = attached;
    const DeviceRow row = deviceTable.at(found);
    vid = row.vid;
    pid = row.pid;
    USBManager* link = USBManager::GetInstance();
    // A permission refusal, or a device gone between enumeration and open, undoes the hold, so the
    // next poll tries again.
    link->iniHidDevice(vid, pid);
    if (link->openDenied() || !TransmitterTable::present(row)) {
        DevicePresence::release(heldDevices);
        heldDevices = nullptr;
        // The permission message is shown once until no table device is attached at all.
        if (link->openDenied())
            reportOpenDenied();
        return;
    }
    tipsForm->accept();
    // The devices page gets the row's flags to choose its model tabs; then the device is written
    // into DataManager.
    emit onInitDeviceBtn(row.fileFlag, row.exportFlag, row.importFlag);
    DataManager* data = DataManager::GetInstance();
    TransmitterTable::publish(*data, row);
    // An empty local file name leaves the button without a photo; otherwise the cached icon of the
    // model's picture is used.
    const QString icon = localFileName(row.model + QStringLiteral(".png"));
    ui->pushButton01->setIcon(icon.isEmpty() ? QIcon()
                                              : pictureIcon(data->dirs.systemDir + icon, DeviceIconSize,
                                                            Qt::KeepAspectRatio));
    ui->pushButton01->setIconSize(DeviceIconSize);
    ui->pushButton01->setText(tr("连机设备设置"));
    isConnected = true;
    // Skipped while sendorUpdating is set; the thread deletes itself when finished and is tracked
    // so that the poll and the removal wait for it.
    if (!data->sendorUpdating) {
        auto* info = new GetDeviceInfoThread(true);
        connect(info, &QThread::finished, info, &QObject::deleteLater);
        DeviceJobs::track(info);
        info->start(QThread::InheritPriority);
    }
    qDebug() << "find USB device";
    // Only from here does the removal check run.
    deviceGoneTimer->start(PollMs);
}

void QHomeWidgetForm::reportOpenDenied()
{
    if (openDeniedReported)
        return;
    openDeniedReported = true;
    showTip(tr("发射机已连接，但本程序没有权限打开它。\n"
               "请按 README 的说明安装 udev 规则（tools/udev/70-tavlex-transmitter.rules），"
               "然后重新插拔发射机。"));
}

bool QHomeWidgetForm::deviceJobRunning() const
{
    const DataManager* data = DataManager::GetInstance();
    return DeviceJobs::anyRunning() || data->sendorUpdating || data->geterUpdating;
}

void QHomeWidgetForm::deviceTimeout()
{
    // removalPending keeps a detected removal even if the device comes back while the job runs;
    // presence is not checked again.
    if (!removalPending) {
        if (TransmitterTable::anyPresent(deviceTable))
            return;
        qDebug() << "the deviceTimeout nullptr";
        const DataManager* data = DataManager::GetInstance();
        removalPending = true;
        // The notice is fixed from the flags at first detection: geterUpdating gives
        // UpdateMayHaveFailed, otherwise sendorUpdating gives no notice, and neither gives
        // CableUnplugged.
        pendingNotice = data->geterUpdating    ? RemovalNotice::UpdateMayHaveFailed
                        : data->sendorUpdating ? RemovalNotice::None
                                               : RemovalNotice::CableUnplugged;
    }
    // The job still owns the link: it fails on its own, and the removal is finished after it.
    // Its page switch and box also wait for the end of a wait for the link, which they would
    // otherwise hold as long as the box is up.
    if (deviceJobRunning() || LinkWait::active())
        return;
    finishRemoval(pendingNotice);
}

void QHomeWidgetForm::finishRemoval(RemovalNotice notice)
{
    // Stopping this timer and clearing heldDevices lets the poll look for a transmitter again.
    deviceGoneTimer->stop();
    removalPending = false;
    DevicePresence::release(heldDevices);
    heldDevices = nullptr;
    isConnected = false;
    ui->pushButton01->setIcon(QIcon());
    ui->pushButton01->setIconSize(DeviceIconSize);
    ui->pushButton01->setText(tr("未检测到设备"));
    qDebug() << "close USB:" << vid << pid;
    USBManager::GetInstance()->onFunctionClose();

    // None changes neither page nor box; the other two return to the home page first, and the
    // update notice goes through ShowToopTipsForm::tell instead of the page's own dialog.
    if (notice == RemovalNotice::UpdateMayHaveFailed) {
        emit onSetCurrentIndex(0);
        ShowToopTipsForm::tell(tr("USB断开，更新可能失败"));
    } else if (notice == RemovalNotice::CableUnplugged) {
        emit onSetCurrentIndex(0);
        showTip(tr("USB线已断开，请检查连接"));
    }
}

void QHomeWidgetForm::showTip(const QString& text)
{
    // Modal: returns when the user closes the box.
    tipsForm->onInitWidget(tr("提示"), text, tr("确定"), QString());
    tipsForm->exec();
}

void QHomeWidgetForm::showNoDevice()
{
    // Only sets the text; the callers show the box themselves.
    tipsForm->onInitWidget(tr("提示"), tr("未检测到联机设备，请将设备连接电脑再试！"), tr("确定"), QString());
}

bool QHomeWidgetForm::onDealHomeBtnFun()
{
    // With no transmitter it moves to the home page, shows the box and returns false once the box
    // is closed.
    if (isConnected)
        return true;
    emit onSetCurrentIndex(0);
    showNoDevice();
    tipsForm->exec();
    return false;
}

void QHomeWidgetForm::onDealHomeBtn()
{
    // Connected goes straight to page 1; otherwise the box is shown, and page 1 is still asked for
    // when its result is not 1.
    if (isConnected) {
        emit onSetCurrentIndex(1);
        return;
    }
    showNoDevice();
    if (tipsForm->exec() != 1)
        emit onSetCurrentIndex(1);
}
