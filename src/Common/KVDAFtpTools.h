#pragma once

#include "Common/FtpUpload.h"
#include "Common/ServerSet.h"

#include <QObject>
#include <QString>
#include <QStringList>

class DownloadControl;

// File transfer with the maker's servers. Download side: for each server path of a queue it asks
// the web API for the file's information, skips the file when the local copy already carries
// the server's time, otherwise downloads it in three byte ranges; DownloadFinished(0) ends the
// queue. One queue and one engine serve the whole process (GetInstance()). Upload side: attachment
// files go by FTP into a new folder, on a worker thread with a connection of its own.
class KVDAFtpTools : public QObject
{
    Q_OBJECT
public:
    static KVDAFtpTools* GetInstance();
    explicit KVDAFtpTools(QObject* parent = nullptr);
    ~KVDAFtpTools() override;

    // [server time, second value, download URL], or empty when the request failed, timed out
    // or the reply did not say "true".
    QStringList getFileInfo(QString path);
    // The same; false when the server gave no reply at all (failed or timed out).
    bool getFileInfo(const QString& path, QStringList& info);
    static QStringList parseFileInfo(const QString& reply);

    // Replaces the queue (an empty list changes nothing) and starts its first file.
    void downLoadFiles(const QString& localDir, const QStringList& remote);
    // Number of the queue in work: every downLoadFiles with files starts the next number, so a
    // listener can tell its own queue's end from another's.
    quint64 queueNumber() const { return m_queueGeneration; }

    // Upload into a new folder `name` under the repair or the feedback attachment root. The
    // outcome arrives through UploadFinished, never before the call has returned.
    void onCreateFolder(QString name, const QStringList& files);
    void onCreateFolderProduct(QString name, const QStringList& files);
    // The same, each file stored under the name at its place in remoteNames (as many as files)
    // instead of its own file name.
    void onCreateFolder(QString name, const QStringList& files, const QStringList& remoteNames);
    void onCreateFolderProduct(QString name, const QStringList& files, const QStringList& remoteNames);

    static const QString kRepairAttachmentRoot;
    static const QString kFeedbackAttachmentRoot;

    QString fileInfoBaseUrl;
    DownloadControl* downloadControl = nullptr;
    QString localDir;
    QStringList fileQueue;
    QString uploadDir;
    QStringList uploadQueue;

signals:
    void DownloadFinished(int type);
    // The queue stopped at `path` without finishing: the server did not answer the request for
    // the file's information. No DownloadFinished follows for this queue.
    void DownloadStopped(const QString& path);
    // A file of the queue could not be fetched (refused name, a file the server does not have
    // or names no address for, broken or hostile server); its server path as queued. The queue
    // goes on; DownloadFinished still ends it.
    void FileDownloadFailed(const QString& serverPath);
    void sendProgress(int percent);
    // Done with an empty detail when every file was stored; otherwise the failed step.
    void UploadFinished(UploadStep step, const QString& detail);

public slots:
    void downLoadFileList();

private:
    void examineHead();
    void startUpload(const QString& root, const QString& name, const QStringList& files,
                     const QStringList& remoteNames);

    ServerSet m_serverSet;
    quint64 m_queueGeneration = 0;
    static KVDAFtpTools* m_pSftpTools;
};
