/*
 * Drives the download queue and starts attachment uploads for the whole process. downLoadFiles
 * fills fileQueue and calls examineHead, which asks the web API about the head file and then skips
 * it, stops the queue or hands it to DownloadControl. DownloadControl's finished signal calls
 * downLoadFileList, which drops the head and examines the next, so files go one at a time in queue
 * order. m_queueGeneration is raised for each new queue so that examineHead can notice a newer
 * one. Uploads build an FtpUploadRequest from the server set and run an FtpUploadJob on a fresh
 * thread; both are deleted once the thread finishes.
 */
#include "Common/KVDAFtpTools.h"

#include "Common/AppConfig.h"
#include "Common/DataManager.h"
#include "Common/DownloadControl.h"
#include "Common/LocalFileName.h"
#include "Common/NetworkWait.h"
#include "Common/WebReply.h"

#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QNetworkRequest>
#include <QTextCodec>
#include <QThread>
#include <QUrl>

KVDAFtpTools* KVDAFtpTools::m_pSftpTools = nullptr;

const QString KVDAFtpTools::kRepairAttachmentRoot =
    QStringLiteral("/qorvel/NewTavlex AssistantV3.2/4Maintenance Center/attachment/");
const QString KVDAFtpTools::kFeedbackAttachmentRoot =
    QStringLiteral("/qorvel/NewTavlex AssistantV3.2/6Feedback/attachment/");

namespace {
// downLoadFiles removes every occurrence of this prefix from each queued path; for example,
// "/home/qorvel/x/y.bin" becomes "x/y.bin".
const QString kServerPrefix = QStringLiteral("/home/qorvel/");
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");
}

KVDAFtpTools* KVDAFtpTools::GetInstance()
{
    // Created on the first call; every later call returns the same object.
    if (!m_pSftpTools)
        m_pSftpTools = new KVDAFtpTools;
    return m_pSftpTools;
}

// The server set is chosen once, from DataManager's isOverseas at the time this object is
// constructed.
KVDAFtpTools::KVDAFtpTools(QObject* parent)
    : QObject(parent)
    , m_serverSet(AppConfig::instance().serverSet(DataManager::GetInstance()->isOverseas))
{
    fileInfoBaseUrl = m_serverSet.fileInfoBaseUrl();
    // Paths for system calls and FTP names are UTF-8 from here on.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    downloadControl = new DownloadControl;
    // Failed before finished: the head is still the file that failed.
    connect(downloadControl, &DownloadControl::FileDownloadFailed, this,
            [this] { emit FileDownloadFailed(fileQueue.value(0)); });
    connect(downloadControl, &DownloadControl::FileDownloadFinished, this, &KVDAFtpTools::downLoadFileList);
}

KVDAFtpTools::~KVDAFtpTools()
{
    delete downloadControl;
}

QStringList KVDAFtpTools::parseFileInfo(const QString& reply)
{
    QString work = WebReply::beforeMsgField(reply);
    for (const char* c : {"{", "}", "[", "]"})
        work.remove(QLatin1String(c));
    // Values carry their slashes escaped ("\/"); a bare "/" is not part of a value.
    work.remove('/');
    work.replace('\\', '/');
    work.remove('"');
    // The "true" test looks at the whole reply. Braces and brackets have already been removed, so
    // a value that holds a comma splits into extra pieces.
    if (!reply.contains(QStringLiteral("true")))
        return {};
    QStringList values;
    const QStringList pieces = work.split(',', Qt::SkipEmptyParts);
    // At most the first three comma-separated pieces are kept, in reply order; a piece with no
    // colon is kept whole.
    for (int i = 0; i < pieces.size() && i < 3; ++i) {
        const int colon = pieces[i].indexOf(':');
        values.append(colon < 0 ? pieces[i] : pieces[i].mid(colon + 1));
    }
    return values;
}

QStringList KVDAFtpTools::getFileInfo(QString path)
{
    QStringList info;
    getFileInfo(path, info);
    return info;
}

bool KVDAFtpTools::getFileInfo(const QString& path, QStringList& info)
{
    // The path is one query value: encoded, so that no character of it can change the request.
    const QString url = fileInfoBaseUrl + QString::fromLatin1(QUrl::toPercentEncoding(path, "/"));
    QNetworkRequest request{QUrl(url, QUrl::TolerantMode)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QString text;
    info.clear();
    if (!WebReply::fetch(request, text)) {
        qDebug() << "file information failed:" << path;
        return false;
    }
    info = parseFileInfo(text);
    return true;
}

void KVDAFtpTools::downLoadFiles(const QString& dir, const QStringList& remote)
{
    if (remote.isEmpty())
        return;
    // A new queue takes over: the file still in work for the old one is dropped.
    downloadControl->abort();
    // Raised before the queue is refilled, so an examineHead still waiting on the old queue sees
    // the change and returns.
    ++m_queueGeneration;
    fileQueue.clear();
    for (QString path : remote)
        fileQueue.append(path.remove(kServerPrefix));
    localDir = dir;
    examineHead();
}

void KVDAFtpTools::downLoadFileList()
{
    if (fileQueue.isEmpty())
        return;
    // The head is the file just finished, or one that examineHead skipped or found current.
    qDebug() << "文件下载成功!" << fileQueue.first();
    // The last file stays at the head after DownloadFinished, and only the next downLoadFiles
    // replaces it.
    if (fileQueue.size() == 1) {
        emit DownloadFinished(0);
        return;
    }
    fileQueue.removeFirst();
    examineHead();
}

void KVDAFtpTools::examineHead()
{
    // getFileInfo can let a new downLoadFiles run before it returns; comparing with this copy
    // detects that.
    const quint64 generation = m_queueGeneration;
    const QString head = fileQueue.first();
    const QString name = localFileName(head);
    // head is a copy, so it stays valid even after downLoadFileList has removed the queue entry it
    // came from.
    const auto skipHead = [this, &head](const char* why) {
        qDebug() << why << head;
        emit FileDownloadFailed(head);
        downLoadFileList();
    };
    if (name.isEmpty()) {
        skipHead("refused local name for");  // no file can be written under this server name
        return;
    }
    QStringList info;
    const bool answered = getFileInfo(head, info);
    if (generation != m_queueGeneration)
        return;  // another queue started while the information was on its way
    if (!answered) {
        // A server that does not answer would keep every later file waiting as long.
        qDebug() << "file information unanswered, queue stopped at" << head;
        emit DownloadStopped(head);
        return;
    }
    // A file the server does not have (or names no address for) costs only itself.
    if (info.isEmpty()) {
        skipHead("no such file on the server:");
        return;
    }
    const QFileInfo local(localDir + name);
    // The file is up to date when its local modification time, to the second and in this format,
    // equals the server time that DownloadControl stamped on it at the last download.
    if (local.exists() && local.lastModified().toLocalTime().toString(kTimeFormat) == info.at(0)) {
        downLoadFileList();
        return;
    }
    const QString url = info.value(2);
    if (url.isEmpty()) {
        skipHead("no download address for");
        return;
    }
    // Set before the start, because DownloadControl stamps the finished target with this time.
    downloadControl->fileTime = info.at(0);
    downloadControl->StartFileDownload(url, 3, localDir);
}

void KVDAFtpTools::onCreateFolder(QString name, const QStringList& files)
{
    startUpload(kRepairAttachmentRoot, name, files, {});
}

void KVDAFtpTools::onCreateFolderProduct(QString name, const QStringList& files)
{
    startUpload(kFeedbackAttachmentRoot, name, files, {});
}

void KVDAFtpTools::onCreateFolder(QString name, const QStringList& files, const QStringList& remoteNames)
{
    startUpload(kRepairAttachmentRoot, name, files, remoteNames);
}

void KVDAFtpTools::onCreateFolderProduct(QString name, const QStringList& files, const QStringList& remoteNames)
{
    startUpload(kFeedbackAttachmentRoot, name, files, remoteNames);
}

void KVDAFtpTools::startUpload(const QString& root, const QString& name, const QStringList& files,
                               const QStringList& remoteNames)
{
    uploadQueue = files;
    uploadDir = root + name;

    FtpUploadRequest request;
    request.host = m_serverSet.ftpHost;
    request.port = m_serverSet.ftpPort;
    request.user = m_serverSet.ftpUser;
    request.password = m_serverSet.ftpPassword;
    request.caFile = AppConfig::instance().tlsCaFile;
    request.root = root;
    request.folderName = name;
    request.files = files;
    request.remoteNames = remoteNames;
    // The stall time follows the network wait in whole seconds and is at least 1: 2500 ms gives 2
    // seconds, and 800 ms gives 1.
    request.stallSeconds = qMax(1, NetworkWait::timeoutMs() / 1000);

    // Constructed here on the calling thread, before being moved, as its constructor requires.
    auto* job = new FtpUploadJob(request);
    auto* thread = new QThread;
    job->moveToThread(thread);
    connect(thread, &QThread::started, job, &FtpUploadJob::run);
    connect(job, &FtpUploadJob::progress, this, &KVDAFtpTools::sendProgress, Qt::QueuedConnection);
    connect(job, &FtpUploadJob::finished, this, &KVDAFtpTools::UploadFinished, Qt::QueuedConnection);
    // The job's finished signal ends the thread's event loop. The thread's own finished signal
    // then deletes both the job and the thread.
    connect(job, &FtpUploadJob::finished, thread, &QThread::quit);
    connect(thread, &QThread::finished, job, &QObject::deleteLater);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}
