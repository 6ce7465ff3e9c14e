#include "InitForm.h"
#include "ui_InitForm.h"

#include "Common/AppVersion.h"
#include "Common/DataManager.h"
#include "Common/InstallerCheck.h"
#include "Common/KVDAFtpTools.h"
#include "Common/LocalFileName.h"
#include "Common/MySQLManager.h"
#include "devicepages/OnLineForm.h"
#include "shell/MainWidget.h"
#include "shell/ProgramEnd.h"
#include "shell/ShowGifWidget.h"
#include "shell/ShowToopTipsForm.h"
#include "shell/WindowBackground.h"
#include "sms/ses.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QFile>
#include <QMovie>
#include <QTimer>
#include <QUrl>

InitForm::InitForm(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::InitForm)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint);

    m_movie = new QMovie(QStringLiteral(":/Img/lastPhono.gif"), QByteArray(), this);
    ui->label->setMovie(m_movie);
    m_movie->start();

    setWindowBackground(this, QStringLiteral(":/Img/initWidgetBackaget.png"));

    QCoreApplication::processEvents();

    initTimer = new QTimer(this);
    connect(initTimer, &QTimer::timeout, this, &InitForm::onInitTimeFun);
    initTimer->start(1000);
}

InitForm::~InitForm()
{
    delete watchdogTimer;
    delete ui;
}

QStringList InitForm::serverFiles()
{
    return {
        QStringLiteral("/home/qorvel/NewTavlex AssistantV3.2/7System/SystemFile.ini"),
        QStringLiteral("/home/qorvel/NewTavlex AssistantV3.2/1Online device/OnlineDevice.ini"),
        QStringLiteral("/home/qorvel/NewTavlex AssistantV3.2/1Online device/ModelInPut.txt"),
        QStringLiteral("/home/qorvel/NewTavlex AssistantV3.2/2Promotion-CN/Promotion-CN.ini"),
        QStringLiteral("/home/qorvel/NewTavlex AssistantV3.2/2Promotion-EN/Promotion-EN.ini"),
        QStringLiteral("/home/qorvel/NewTavlex AssistantV3.2/4Maintenance Center/Maintenance.ini"),
        QStringLiteral("/home/qorvel/NewTavlex AssistantV3.2/5FAQ-CN/FAQ-CN.ini"),
        QStringLiteral("/home/qorvel/NewTavlex AssistantV3.2/5FAQ-EN/FAQ-EN.ini"),
    };
}

void InitForm::onInitTimeFun()
{
    initTimer->stop();
    DataManager::GetInstance();
    MySQLManager::GetInstance();
    KVDAFtpTools::GetInstance();
    ses::GetInstance();

    // Watching before the start: the first file's information is awaited inside the call, and a
    // network that is down must be noticed within a second, not after that wait.
    watchdogTimer = new QTimer;
    connect(watchdogTimer, &QTimer::timeout, this, &InitForm::handleTimeout);
    watchdogTimer->start(1000);

    // Listening before the start: a list whose files are all unchanged ends inside the call.
    listen(true);
    startServerFiles();
}

void InitForm::listen(bool on)
{
    KVDAFtpTools* tool = KVDAFtpTools::GetInstance();
    if (on) {
        connect(tool, &KVDAFtpTools::DownloadFinished, this, &InitForm::onQueueFinished, Qt::DirectConnection);
        connect(tool, &KVDAFtpTools::DownloadStopped, this, &InitForm::onQueueStopped, Qt::DirectConnection);
    } else {
        disconnect(tool, &KVDAFtpTools::DownloadFinished, this, &InitForm::onQueueFinished);
        disconnect(tool, &KVDAFtpTools::DownloadStopped, this, &InitForm::onQueueStopped);
    }
}

void InitForm::startServerFiles()
{
    KVDAFtpTools* tool = KVDAFtpTools::GetInstance();
    m_stageQueue = tool->queueNumber() + 1;
    tool->downLoadFiles(DataManager::GetInstance()->dirs.fileDir, serverFiles());
}

void InitForm::startAssets()
{
    KVDAFtpTools* tool = KVDAFtpTools::GetInstance();
    const quint64 before = tool->queueNumber();
    m_stageQueue = before + 1;
    DataManager::GetInstance()->onDownLoadNext(false);
    if (tool->queueNumber() == before) {
        // The server files name nothing to fetch: the stage is complete as it stands.
        m_stageQueue = 0;
        QMetaObject::invokeMethod(this, &InitForm::stageFinished, Qt::QueuedConnection);
    }
}

void InitForm::onQueueFinished()
{
    queueEnded(&InitForm::stageFinished);
}

void InitForm::onQueueStopped()
{
    queueEnded(&InitForm::stageStopped);
}

// The service's signals carry no owner; the number of the queue that just ended tells it.
void InitForm::queueEnded(void (InitForm::*ownStageEnded)())
{
    if (m_stageQueue == 0)
        return;
    const quint64 ended = KVDAFtpTools::GetInstance()->queueNumber();
    if (ended < m_stageQueue)
        return;  // an older list, or none started for the stage yet
    // A later list replaced the splash's own and has ended: fetch the stage again.
    void (InitForm::*next)() = ended == m_stageQueue ? ownStageEnded : &InitForm::restartStage;
    m_stageQueue = 0;
    QMetaObject::invokeMethod(this, [this, next] { (this->*next)(); }, Qt::QueuedConnection);
}

void InitForm::stageFinished()
{
    onDownLoadNext(0);
}

void InitForm::restartStage()
{
    if (num == 0) {
        startServerFiles();
        return;
    }
    if (num != 1)
        return;
    DataManager* data = DataManager::GetInstance();
    KVDAFtpTools* tool = KVDAFtpTools::GetInstance();
    m_stageQueue = tool->queueNumber() + 1;
    tool->downLoadFiles(data->dirs.systemDir, data->downloadQueue);
}

void InitForm::stageStopped()
{
    if (num == 0) {
        // The server cannot deliver its files: the same offer as for a lost network, once.
        if (!m_offline)
            goOffline();
        return;
    }
    // An asset the server could not deliver: go on with what the earlier runs left.
    onDownLoadNext(0);
}

void InitForm::onDownLoadNext(int)
{
    if (num == 0) {
        num = 1;
        startAssets();
        return;
    }
    if (num != 1)
        return;
    num = 2;
    listen(false);
    DataManager* data = DataManager::GetInstance();
    data->ParseGeterCSV();
    data->ParseSendorCSV();
    if (data->latestVersion != appVersion() && !offerUpdate())
        return;
    openMainWindow();
}

bool InitForm::offerUpdate()
{
    if (ShowToopTipsForm::ask(tr("检测到有新版本发布，请升级后使用!"), tr("确定"), QString()) != 1) {
        ProgramEnd::now(0);
        return false;
    }
    DataManager* data = DataManager::GetInstance();
    ShowGifWidget wait(this);
    wait.onSetInfo(tr("下载最新安装包中"));
    wait.initDownFile(data->dirs.fileDir, data->installerPath);
    if (wait.exec() == 1)
        startInstaller();
    return true;
}

// Downloaded code runs only when it is exactly what the server published; otherwise the user is
// shown the file and the run ends as after a started installer.
void InitForm::startInstaller()
{
    DataManager* data = DataManager::GetInstance();
    const QString name = localFileName(data->installerPath);
    const QString path = data->dirs.fileDir + name;
    switch (name.isEmpty() ? InstallerCheck::Missing : checkInstaller(path, data->installerSha256)) {
    case InstallerCheck::Missing:
        ShowToopTipsForm::tell(tr("未找到新版本安装包：%1").arg(path));
        break;
    case InstallerCheck::NoChecksum:
    case InstallerCheck::Mismatch:
        ShowToopTipsForm::tell(tr("新版本安装包未能通过校验，没有启动。安装包位于：%1").arg(path));
        QDesktopServices::openUrl(QUrl::fromLocalFile(data->dirs.fileDir));
        break;
    case InstallerCheck::Verified:
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
        if (!ProgramEnd::startDetached(path, QCoreApplication::arguments()))
            ShowToopTipsForm::tell(tr("新版本安装包无法启动：%1").arg(path));
        break;
    }
    ProgramEnd::quitEventLoop(0);
}

void InitForm::openMainWindow()
{
    (new MainWidget)->show();
    qDebug() << "main window shown";
    if (watchdogTimer)
        watchdogTimer->stop();
    hide();
}

void InitForm::hideEvent(QHideEvent* event)
{
    // The splash stays alive hidden for the whole run: an animation nobody sees costs CPU.
    m_movie->stop();
    QWidget::hideEvent(event);
}

void InitForm::handleTimeout()
{
    if (MySQLManager::GetInstance()->connectStatus())
        return;
    goOffline();
}

void InitForm::goOffline()
{
    m_offline = true;
    if (watchdogTimer)
        watchdogTimer->stop();
    DataManager::GetInstance()->onDownLoadNext(true);
    hide();
    if (ShowToopTipsForm::ask(tr("网络异常/服务器繁忙!"), tr("脱机应用"), tr("稍后再试")) != 1) {
        ProgramEnd::now(0);
        return;
    }
    OnLineForm offline;
    offline.exec();
    // The window returns through its log-in button; with the splash hidden nothing would be left
    // on screen, so the program starts anew and the start-up leads to the log-in again.
    ProgramEnd::restart();
}

void InitForm::on_closeBtn_clicked()
{
    if (watchdogTimer)
        watchdogTimer->stop();
    ProgramEnd::now(0);
}
