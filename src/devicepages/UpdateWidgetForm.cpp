#include "devicepages/UpdateWidgetForm.h"
#include "ui_UpdateWidgetForm.h"

#include "Common/DataManager.h"
#include "UsbManage/DeviceJobs.h"
#include "UsbManage/GetDeviceInfoThread.h"
#include "UsbManage/ProtocolClock.h"
#include "devicepages/DevicePages.h"
#include "devicepages/ProgressForm.h"
#include "devicepages/SelectUpdateForm.h"
#include "shell/LinkWait.h"
#include "shell/ShowGifWidget.h"
#include "shell/ShowToopTipsForm.h"

#include <QDebug>
#include <QEvent>
#include <QTimer>

#include <utility>

namespace {

const QString Absent = QStringLiteral("---");

// The identification job's windows add up to about seven seconds; it always ends within this.
constexpr int IdentificationLimitMs = 15000;

QString panelStyle(const char* name, bool hover)
{
    return QStringLiteral("#%1{border-image: url(%2);}")
        .arg(QLatin1String(name), hover ? QStringLiteral(":/Img/deviceWidgethover.png")
                                        : QStringLiteral(":/Img/deviceWidget.png"));
}

}  // namespace

UpdateWidgetForm::UpdateWidgetForm(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::UpdateWidgetForm)
{
    ui->setupUi(this);
    selectForm = new SelectUpdateForm(this);
    gifWidget = new ShowGifWidget(this);
    connect(ui->pushButton1, SIGNAL(clicked()), this, SLOT(onShowWidgetBtn()));
    connect(ui->pushButton3, SIGNAL(clicked()), this, SLOT(onShowHighBtn()));
    connect(ui->pushButton2, SIGNAL(clicked()), this, SLOT(onGeterWidgetBtn()));
    connect(ui->pushButton4, SIGNAL(clicked()), this, SLOT(onMustWidgetBtn()));
    connect(ui->updateBtn, SIGNAL(clicked()), this, SLOT(onUpdateBtn()));
    ui->widgetOthers->hide();
    for (QWidget* button : {ui->pushButton1, ui->pushButton2}) {
        button->setAttribute(Qt::WA_Hover);
        button->installEventFilter(this);
    }
    const QString buttonStyle = QStringLiteral(
        "QPushButton{background: transparent; border: none; color: #90ccff; font: 16px \"Microsoft YaHei UI\";}"
        "QPushButton:hover{color: white;}");
    for (QPushButton* button : {ui->pushButton1, ui->pushButton2, ui->pushButton3})
        button->setStyleSheet(buttonStyle);
    ui->pushButton4->hide();
}

UpdateWidgetForm::~UpdateWidgetForm()
{
    delete ui;
}

void UpdateWidgetForm::setStopGif()
{
    gifWidget->timer->stop();
}

bool UpdateWidgetForm::eventFilter(QObject* watched, QEvent* event)
{
    const bool enter = event->type() == QEvent::HoverMove;
    if (enter || event->type() == QEvent::HoverLeave) {
        if (watched == ui->pushButton1)
            ui->widgetSendor->setStyleSheet(panelStyle("widgetSendor", enter));
        else if (watched == ui->pushButton2)
            ui->widgetGeter->setStyleSheet(panelStyle("widgetGeter", enter));
    }
    return QWidget::eventFilter(watched, event);
}

void UpdateWidgetForm::initWidget()
{
    // The panels always show the latest reading, also while a flow runs: the receiver update
    // decides from them after its wait for the link, during which the reading that a refill
    // was asked for may end. The running flow keeps its chooser, its wait box and the files it
    // chose (its download waits for the server in a loop that takes clicks, and the devices
    // button refills this page): those are reset when it ends.
    fillPanels();
    if (m_flowRunning) {
        m_refillOwed = true;
        return;
    }
    selectForm->reject();
    gifWidget->reject();
    resetUpdateFiles();
}

void UpdateWidgetForm::fillPanels()
{
    const DataManager* data = DataManager::GetInstance();
    const bool rfModule = data->sendorInfo.deviceKind == DeviceKindRfModule;
    ui->widgetSendor->setVisible(!rfModule);
    ui->widgetOthers->setVisible(rfModule);
    ui->widgetGeter->show();

    const SendorInfo& tx = data->sendorInfo;
    if (!tx.model.isEmpty()) {
        ui->labela->setText(tx.model);
        ui->labelb->setText(tx.hardwareVersion);
        ui->labelc->setText(tx.uid);
        ui->labeld->setText(tx.firmwareVersion);
        ui->labelf->setText(tx.rfFirmwareVersion);
        ui->labele->setText(tx.rfModel);
        ui->labelh->setText(tx.rfLibraryVersion);
        ui->labelg->setText(tx.txId);
    }

    const GeterInfo& rx = data->geterInfo;
    if (!rx.model.isEmpty()) {
        ui->label1->setText(rx.model);
        ui->label2->setText(rx.hardwareVersion);
        ui->label3->setText(rx.firmwareVersion);
        ui->label4->setText(rx.rxId);
    } else {
        for (QLabel* label : {ui->label1, ui->label2, ui->label3, ui->label4})
            label->setText(Absent);
    }

    ui->labelA->setText(ui->labela->text());
    ui->labelB->setText(ui->labelb->text() == Absent ? data->rfHardwareVersion : ui->labelb->text());
    ui->labelC->setText(ui->labelf->text());
    ui->labelD->setText(ui->labelh->text());
    ui->labelE->setText(ui->labelg->text());

    // These transmitter IDs carry no RF library, TX ID or receiver hardware worth showing.
    const QString txId = ui->labelg->text();
    if (txId == QLatin1String("1") || txId == QLatin1String("7")) {
        for (QLabel* label : {ui->labelh, ui->labelg, ui->labelE, ui->label2})
            label->setText(Absent);
    }
}

void UpdateWidgetForm::resetUpdateFiles()
{
    DataManager* data = DataManager::GetInstance();
    if (!data->sendorInfo.model.isEmpty())
        data->sendorUpdateFiles.clear();
    const GeterInfo& rx = data->geterInfo;
    if (rx.model.isEmpty())
        return;
    // The receiver's own firmware first, else the first firmware of the catalogue.
    QString firmware = rx.firmwareFiles.value(0);
    if (rx.firmwareFiles.isEmpty() && !data->geterDates.isEmpty())
        firmware = data->geterDates.first().firmwareFiles.value(0);
    data->geterUpdateFiles = firmware.isEmpty() ? QStringList() : QStringList{firmware};
}

bool UpdateWidgetForm::download(const QStringList& paths)
{
    gifWidget->initDownFile(paths);
    return gifWidget->exec() == 1;
}

void UpdateWidgetForm::runAsFlow(const std::function<void()>& flow)
{
    if (m_flowRunning)
        return;
    m_flowRunning = true;
    flow();
    m_flowRunning = false;
    if (std::exchange(m_refillOwed, false))
        initWidget();
}

void UpdateWidgetForm::onShowWidgetBtn()
{
    runAsFlow([this] { runTransmitterUpdate(tr("发射机更新中...")); });
}

void UpdateWidgetForm::onShowHighBtn()
{
    runAsFlow([this] { runTransmitterUpdate(tr("高频头更新中...")); });
}

void UpdateWidgetForm::runTransmitterUpdate(const QString& title)
{
    if (!DevicePages::receiverCheckPasses())
        return;
    bool closeUsed = false;
    if (ShowToopTipsForm::ask(tr("升级固件会重写模型数据，请先备份模型数据再操作!"), tr("去备份"), tr("去更新"),
                              &closeUsed) == 1) {
        if (!closeUsed)
            emit onSetCurrentIndex01(1);
        return;
    }
    selectForm->onInitType(0);
    if (selectForm->exec() != 1)
        return;
    DataManager* data = DataManager::GetInstance();
    // Without a firmware image there is nothing to download: the job refuses the update.
    const QStringList files = data->sendorUpdateFiles;
    if (!files.value(0).isEmpty()) {
        QStringList present = files;
        present.removeAll(QString());
        if (!download(present))
            return;
    }
    data->sendorUpdating = true;
    DevicePages::runJob(false, title, ProgressTxUpdate);
    data->sendorUpdating = false;
}

void UpdateWidgetForm::onGeterWidgetBtn()
{
    runAsFlow([this] { runReceiverUpdate(); });
}

void UpdateWidgetForm::runReceiverUpdate()
{
    ui->pushButton2->setEnabled(false);
    // A reading already under way (the home page's, of a transmitter just plugged in) keeps
    // the link to itself. This one must have ended before its results are read and before
    // another job may use the link.
    if (!LinkWait::untilFree()) {
        ui->pushButton2->setEnabled(true);
        return;
    }
    auto* job = new GetDeviceInfoThread(true);
    DeviceJobs::track(job);
    job->start(QThread::InheritPriority);
    const auto limit = ProtocolClock::realDuration(IdentificationLimitMs);
    if (!job->wait(static_cast<unsigned long>(limit.count() / 1000 + 1))) {
        qDebug() << "device information job still running, receiver update not offered";
        connect(job, &QThread::finished, job, &QObject::deleteLater);
        ui->pushButton2->setEnabled(true);
        return;
    }
    delete job;

    if (ui->labelf->text() == Absent && ui->labele->text() == Absent && ui->labelh->text() == Absent) {
        ShowToopTipsForm::tell(tr("未开启高频头/高频故障，请检查再试!"));
        ui->pushButton2->setEnabled(true);
        return;
    }
    ui->pushButton2->setEnabled(true);

    DataManager* data = DataManager::GetInstance();
    if (data->geterInfo.model.isEmpty()) {
        if (ShowToopTipsForm::ask(tr("未检测到桥接设备，可执行强制更新!   执行强制更新请确保预设接收机处于强制状态!"),
                                  tr("稍后再试"), tr("强制更新")) != 1)
            runForcedUpdate();
        return;
    }
    selectForm->onInitType(1);
    if (selectForm->exec() != 1)
        return;
    if (!download(data->geterUpdateFiles))
        return;
    data->geterUpdating = true;
    DevicePages::runJob(false, tr("接收机更新中..."), ProgressRxUpdate);
    data->geterUpdating = false;
}

void UpdateWidgetForm::onMustWidgetBtn()
{
    runAsFlow([this] { runForcedUpdate(); });
}

void UpdateWidgetForm::runForcedUpdate()
{
    selectForm->onInitType(2);
    if (selectForm->exec() != 1)
        return;
    DataManager* data = DataManager::GetInstance();
    // The receiver image alone: an earlier list of the wait box is not fetched again.
    if (!download(QStringList{data->selectedGeterFile}))
        return;
    data->geterUpdating = true;
    DevicePages::runJob(false, tr("接收机强制更新中..."), ProgressRxForcedUpdate);
    data->geterUpdating = false;
}

void UpdateWidgetForm::onUpdateBtn()
{
    runAsFlow([this] { DevicePages::runJob(isOffline, tr("获取设备信息中..."), ProgressDeviceInfo); });
    initWidget();
}
