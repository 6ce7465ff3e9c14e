#include "shell/ShowGifWidget.h"
#include "ui_ShowGifWidget.h"

#include "Common/DataManager.h"
#include "Common/KVDAFtpTools.h"
#include "Common/MySQLManager.h"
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
        m_refused = true;
        return;
    }
    fileList << name;
    startDownload(dir);
}

int ShowGifWidget::exec()
{
    if (m_refused) {
        m_refused = false;
        setResult(Rejected);
        return Rejected;
    }
    return QDialog::exec();
}

void ShowGifWidget::startDownload(const QString& targetDir)
{
    // Connected before the start: a list whose files are all unchanged finishes at once, and the
    // queued signal still reaches the box once its exec() runs.
    KVDAFtpTools* tool = KVDAFtpTools::GetInstance();
    connect(tool, &KVDAFtpTools::DownloadFinished, this, &ShowGifWidget::onDownLoadNext,
            Qt::QueuedConnection);
    tool->downLoadFiles(targetDir, fileList);
}

void ShowGifWidget::onDownLoadNext(int)
{
    accept();
}

void ShowGifWidget::stopListening()
{
    disconnect(KVDAFtpTools::GetInstance(), &KVDAFtpTools::DownloadFinished, this,
               &ShowGifWidget::onDownLoadNext);
}

void ShowGifWidget::on_pushButton_clicked()
{
    stopListening();
    reject();
}

void ShowGifWidget::on_closeBtn_clicked()
{
    stopListening();
    reject();
}

void ShowGifWidget::handleTimeout()
{
    MySQLManager* server = MySQLManager::GetInstance();
    if (!server->connectStatus() && dissNet) {
        dissNet = false;
        ShowToopTipsForm::tell(tr("网络异常，请保证网络是否正常!"));
    }
    if (server->connectStatus() && !dissNet) {
        dissNet = true;
        KVDAFtpTools::GetInstance()->downLoadFiles(DataManager::GetInstance()->dirs.fileDir, fileList);
    }
}
