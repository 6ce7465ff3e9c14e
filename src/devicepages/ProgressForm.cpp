/*
 * Runs one device job: the constructor picks a worker thread by job type, wires its progress,
 * error, success and (for model-file loads) file-type signals to the dialog, registers it with
 * DeviceJobs and starts it. The first final signal ends the job through endJob; later ones are
 * ignored because m_running is then false. The dialog then leaves the receiver link and sends
 * normal mode for the job types that need it, closes with accept or reject, and shows the worker's
 * text. A worker that stops without a final signal is caught by its finished signal and closes the
 * dialog as a silent error.
 */
#include "devicepages/ProgressForm.h"
#include "ui_ProgressForm.h"

#include "Common/DataManager.h"
#include "UsbManage/DeviceJobs.h"
#include "UsbManage/GetDeviceInfoThread.h"
#include "UsbManage/GetOutPutListThread.h"
#include "UsbManage/GeterUpdateThread.h"
#include "UsbManage/InputStartThread.h"
#include "UsbManage/InputThread.h"
#include "UsbManage/OutputThread.h"
#include "UsbManage/PageHandshakes.h"
#include "UsbManage/SendorUpdateThread.h"
#include "shell/ShowToopTipsForm.h"
#include "shell/WindowPlacement.h"

#include <QMovie>
#include <QPainter>
#include <QThread>

namespace {

// A worker emits its final signal just before run() returns; this only bounds a worker that
// would keep running after it.
constexpr unsigned long WorkerEndWaitMs = 5000;

// The last "/"-separated part; a path without "/" is taken whole.
QString lastPart(const QString& path)
{
    // split() returns at least one part, so last() exists: "a/b/c.bin" gives "c.bin", a trailing
    // "/" gives an empty name.
    return path.split('/').last();
}

// The firmware updates and the device-info read are the jobs after which leaveReceiverLink is
// sent.
bool entersReceiverLink(int type)
{
    return type == ProgressTxUpdate || type == ProgressRxUpdate || type == ProgressRxForcedUpdate
        || type == ProgressDeviceInfo;
}

// Of those, only the transmitter update and the device-info read also send normal mode.
bool leavesTransmitterMode(int type)
{
    return type == ProgressTxUpdate || type == ProgressDeviceInfo;
}

}  // namespace

ProgressForm::ProgressForm(QWidget* parent, QString title, int type, QString arg)
    : QDialog(parent)
    , ui(new Ui::ProgressForm)
{
    ui->setupUi(this);
    makeModalFrameless(this);
    setWindowOpacity(0.8);
    setAutoFillBackground(true);
    // Centred over the offline window or the main window, as the store's offline flag says.
    centreOverTopLevel(this, DataManager::GetInstance()->isOfflineMode ? "OffineForm" : "MainWidget");

    ui->progressLabel->setText(QStringLiteral("0%"));
    ui->nameLabel->setText(title);
    progressType = type;

    auto* movie = new QMovie(QStringLiteral(":/Img/lastPhono.gif"), QByteArray(), this);
    ui->label->setMovie(movie);
    movie->start();
    ui->showInfoLabel->hide();

    // The form's transparent style would hide a palette background: the picture is painted.
    m_backdrop = QPixmap(QStringLiteral(":/Img/progressForm.png"))
                     .scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    // The worker is connected before it is started, so no signal it emits can be missed.
    m_worker = createWorker(type, arg);
    connect(m_worker, SIGNAL(sendProgress(int)), this, SLOT(progressValue(int)));
    connect(m_worker, SIGNAL(sendError(QString)), this, SLOT(getError(QString)));
    connect(m_worker, SIGNAL(sendCusse(QString)), this, SLOT(getCusse(QString)));
    // Only the model-file load has differentType connected.
    if (type == ProgressModelFileLoad)
        connect(m_worker, SIGNAL(differentType(QString)), this, SLOT(onDealDifferentType(QString)));
    connect(m_worker, &QThread::finished, this, &ProgressForm::onWorkerFinished);
    if (type == ProgressRxForcedUpdate)
        ui->showInfoLabel->show();
    m_running = true;
    DeviceJobs::track(m_worker);
    m_worker->start(QThread::InheritPriority);
}

ProgressForm::~ProgressForm()
{
    // A finished worker is deleted at once; one still running deletes itself when its thread
    // finishes, so the dialog may go first.
    if (m_worker->isFinished())
        delete m_worker;
    else
        connect(m_worker, &QThread::finished, m_worker, &QObject::deleteLater);
    delete ui;
}

QThread* ProgressForm::createWorker(int type, const QString& arg)
{
    DataManager* data = DataManager::GetInstance();
    switch (type) {
    case ProgressTxUpdate: {
        const QStringList& files = data->sendorUpdateFiles;
        // With exactly two files the second is the flash file; only file names, not paths, are
        // passed, and an empty list gives empty names.
        const QString firmware = files.isEmpty() ? QString() : lastPart(files.at(0));
        const QString flash = files.size() == 2 ? lastPart(files.at(1)) : QString();
        return new SendorUpdateThread(firmware, flash);
    }
    case ProgressRxUpdate:
    case ProgressRxForcedUpdate: {
        const QString file = lastPart(data->selectedGeterFile);
        QString id, value, version;
        // The first geterContents row whose model is the selected one supplies id and value; with
        // no match id, value and version all stay empty.
        for (const GeterContent& row : data->geterContents) {
            if (row.model == data->selectedGeterModel) {
                id = row.productId;
                value = row.infoValue;
                version = data->selectedGeterVersion;
                break;
            }
        }
        if (type == ProgressRxUpdate)
            return new GeterUpdateThread01(file, id, value, version);
        return new GeterUpdateMustThread(file, id, value, version);
    }
    case ProgressModelList:
        return new GetOutPutListThread();
    case ProgressModelExport:
        return new OutputThread(arg);
    case ProgressModelFileLoad:
        // A file load clears the import names and records the path before its worker starts.
        data->importNames.clear();
        data->importFilePath = arg;
        return new InputStartThread(arg);
    case ProgressDeviceInfo:
        return new GetDeviceInfoThread(false);
    case ProgressModelImport:
    // The import and any unknown type run InputThread.
    default:
        return new InputThread();
    }
}

void ProgressForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_backdrop);
    // White at alpha 50 over the backdrop lightens it.
    painter.fillRect(0, 0, width(), height(), QColor(255, 255, 255, 50));
}

void ProgressForm::progressValue(int valuse)
{
    // Negative progress is shown as 0%.
    ui->progressLabel->setText(QStringLiteral("%1%").arg(valuse < 0 ? 0 : valuse));
}

void ProgressForm::reject()
{
    // While the job runs Escape and close are swallowed; once it has ended the normal reject goes
    // through.
    if (!m_running)
        QDialog::reject();
}

bool ProgressForm::endJob()
{
    if (!m_running)
        return false;
    m_running = false;
    // Waits at most WorkerEndWaitMs; true is returned even when the wait runs out.
    m_worker->wait(WorkerEndWaitMs);
    return true;
}

void ProgressForm::leaveJobModes()
{
    if (entersReceiverLink(progressType))
        leaveReceiverLink();
    if (leavesTransmitterMode(progressType))
        sendNormalMode();
}

void ProgressForm::getError(QString str)
{
    // A second final signal, or the finished fallback after a signal, stops here.
    if (!endJob())
        return;
    leaveJobModes();
    QDialog::reject();
    // The tip comes after the dialog has closed; an empty text shows nothing.
    if (!str.isEmpty())
        ShowToopTipsForm::tell(str);
}

void ProgressForm::getCusse(QString str)
{
    if (!endJob())
        return;
    leaveJobModes();
    accept();
    // A device-info success closes without a tip.
    if (!str.isEmpty() && progressType != ProgressDeviceInfo)
        ShowToopTipsForm::tell(str);
}

void ProgressForm::onDealDifferentType(QString str)
{
    if (!endJob())
        return;
    // A text with a question mark is asked: accepted only when the answer is 1 and the close was
    // not used. A file load never runs leaveJobModes.
    if (str.contains(QLatin1Char('?'))) {
        bool closeUsed = false;
        if (ShowToopTipsForm::ask(str, tr("是"), tr("否"), &closeUsed) == 1 && !closeUsed)
            accept();
        else
            QDialog::reject();
        return;
    }
    ShowToopTipsForm::tell(str);
    QDialog::reject();
}

void ProgressForm::onWorkerFinished()
{
    // A worker that ended without its final signal still closes the dialog, silently.
    if (m_running)
        getError(QString());
}
