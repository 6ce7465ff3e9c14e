#include "shell/ShowGifWidget.h"
#include "ui_ShowGifWidget.h"

#include "Common/DataManager.h"
#include "Common/KVDAFtpTools.h"
#include "Common/MySQLManager.h"
#include "shell/LinkWait.h"
#include "shell/ShowToopTipsForm.h"
#include "shell/WindowLooks.h"
#include "shell/WindowPlacement.h"

#include <QMovie>
#include <QTimer>

bool ShowGifWidget::dissNet = true;

ShowGifWidget::ShowGifWidget(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::ShowGifWidget)
{
    ui->setupUi(this);
    m_movie = new QMovie(QStringLiteral(":/Img/lastPhono.gif"), QByteArray(), this);
    ui->label->setMovie(m_movie);

    makeModalFrameless(this);
    // A top-level dialog now: centre it over the parent's window in screen coordinates.
    centreOverWidget(this, parent->window());

    ui->closeBtn->setStyleSheet(WindowLooks::closeButton());

    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &ShowGifWidget::handleTimeout);
    timer->start(1000);
}

ShowGifWidget::~ShowGifWidget()
{
    delete ui;
}

// A page may keep its box for its whole life: the animation runs only while the box is shown,
// so that a hidden box costs no CPU for frames nobody sees.
void ShowGifWidget::showEvent(QShowEvent* event)
{
    m_movie->start();
    QDialog::showEvent(event);
}

void ShowGifWidget::hideEvent(QHideEvent* event)
{
    m_movie->stop();
    QDialog::hideEvent(event);
}

void ShowGifWidget::onSetInfo(const QString& text)
{
    ui->label_3->setText(text);
}

void ShowGifWidget::initDownFile(const QStringList& paths)
{
    fileList = paths;
    startDownload(DataManager::GetInstance()->dirs.fileDir);
}

void ShowGifWidget::initDownFile(const QString& path)
{
    fileList << path;
    startDownload(DataManager::GetInstance()->dirs.fileDir);
}

void ShowGifWidget::initDownFile(const QString& dir, const QString& name)
{
    if (name.isEmpty()) {
        ShowToopTipsForm::tell(tr("请选择要更新的文件..."));
        m_earlyResult = Rejected;
        return;
    }
    fileList << name;
    startDownload(dir);
}

int ShowGifWidget::exec()
{
    if (m_earlyResult >= 0) {
        const int result = m_earlyResult;
        m_earlyResult = -1;
        setResult(result);
        return result;
    }
    return QDialog::exec();
}

void ShowGifWidget::done(int result)
{
    listen(false);
    m_queue = 0;
    ++m_session;
    // Ended before exec() (a reject from outside while the list was starting): exec() returns
    // this at once instead of showing a box that nothing would end.
    if (!isVisible())
        m_earlyResult = result;
    QDialog::done(result);
}

void ShowGifWidget::startDownload(const QString& targetDir)
{
    m_targetDir = targetDir;
    m_queue = 0;
    m_fileFailed = false;
    m_earlyResult = -1;
    ++m_session;
    if (fileList.isEmpty())
        return;  // the tool starts nothing for an empty list
    // Listening before the start: a list whose files are all unchanged ends inside the call.
    KVDAFtpTools* tool = KVDAFtpTools::GetInstance();
    listen(true);
    m_queue = tool->queueNumber() + 1;
    tool->downLoadFiles(targetDir, fileList);
}

void ShowGifWidget::listen(bool on)
{
    KVDAFtpTools* tool = KVDAFtpTools::GetInstance();
    if (on) {
        // Direct, so that the number of the queue that ended is read while it is current; one
        // connection each however often the box is used.
        const auto once = Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection);
        connect(tool, &KVDAFtpTools::DownloadFinished, this, &ShowGifWidget::onDownLoadNext, once);
        connect(tool, &KVDAFtpTools::DownloadStopped, this, &ShowGifWidget::onQueueStopped, once);
        connect(tool, &KVDAFtpTools::FileDownloadFailed, this, &ShowGifWidget::onFileFailed, once);
    } else {
        disconnect(tool, &KVDAFtpTools::DownloadFinished, this, &ShowGifWidget::onDownLoadNext);
        disconnect(tool, &KVDAFtpTools::DownloadStopped, this, &ShowGifWidget::onQueueStopped);
        disconnect(tool, &KVDAFtpTools::FileDownloadFailed, this, &ShowGifWidget::onFileFailed);
    }
}

void ShowGifWidget::onFileFailed()
{
    if (m_queue != 0 && KVDAFtpTools::GetInstance()->queueNumber() == m_queue)
        m_fileFailed = true;
}

void ShowGifWidget::onDownLoadNext(int)
{
    queueEnded(!m_fileFailed);
}

void ShowGifWidget::onQueueStopped()
{
    queueEnded(false);
}

// The tool's signals carry no owner; the number of the queue that just ended tells it. The step
// that follows runs from the event loop, outside the tool's signal.
void ShowGifWidget::queueEnded(bool fetched)
{
    if (m_queue == 0)
        return;
    const quint64 ended = KVDAFtpTools::GetInstance()->queueNumber();
    if (ended < m_queue)
        return;  // an older list
    const bool replaced = ended > m_queue;
    m_queue = 0;
    const quint64 session = m_session;
    QMetaObject::invokeMethod(this, [this, session, replaced, fetched] {
        if (session != m_session)
            return;
        if (replaced)
            startDownload(m_targetDir);  // a later list took the tool and has ended: ours again
        else
            finishList(fetched);
    }, Qt::QueuedConnection);
}

void ShowGifWidget::finishList(bool fetched)
{
    listen(false);
    if (!fetched)
        ShowToopTipsForm::tell(tr("文件下载失败，请稍后再试!"));
    const int result = fetched ? Accepted : Rejected;
    if (isVisible())
        done(result);
    else
        m_earlyResult = result;
}

void ShowGifWidget::on_pushButton_clicked()
{
    reject();
}

void ShowGifWidget::on_closeBtn_clicked()
{
    reject();
}

void ShowGifWidget::handleTimeout()
{
    // A box opened inside a wait for the transmitter would hold that wait as long as it is up:
    // the loss is told (and the list restarted) at the first tick after the wait.
    if (LinkWait::active())
        return;
    MySQLManager* server = MySQLManager::GetInstance();
    if (!server->connectStatus() && dissNet) {
        dissNet = false;
        ShowToopTipsForm::tell(tr("网络异常，请保证网络是否正常!"));
    }
    if (server->connectStatus() && !dissNet) {
        dissNet = true;
        // The File folder, whatever folder the list was started with.
        const QString fileDir = DataManager::GetInstance()->dirs.fileDir;
        if (m_queue != 0)
            startDownload(fileDir);
        else
            KVDAFtpTools::GetInstance()->downLoadFiles(fileDir, fileList);
    }
}
