#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

// The step at which an attachment upload stopped; Done when every file was stored.
enum class UploadStep {
    Done,
    NoServer,    // the server set has no upload server
    BadName,     // the folder name is ".", ".." or holds "/" or "\", a remote file name holds
                 // "/", or a folder or file name carries a control character; nothing was sent
    Connect,     // the server could not be reached (or the connection broke), or its TLS
                 // certificate is not trusted
    Login,       // the account was refused
    MakeFolder,  // the folder could not be made (it exists already, or no right to make it)
    OpenFile,    // a local file could not be opened
    Put,         // the server did not store a file, or the transfer stalled
};
Q_DECLARE_METATYPE(UploadStep)

// What one upload needs: the server, the remote folder (made by the upload: the absolute root,
// ending in "/", and the new folder's name) and the local files, each stored there under the
// name at the same place in remoteNames, or under its own file name when remoteNames is empty.
// A transfer slower than 1 KiB/s for stallSeconds fails. TLS is used when the server offers it,
// its certificate checked against the system's authorities and caFile when one is named; a
// server without TLS gets the login in clear.
struct FtpUploadRequest
{
    QString host;
    int port = 21;
    QString user;
    QString password;
    QString caFile;
    QString root;
    QString folderName;
    QStringList files;
    QStringList remoteNames;
    int stallSeconds = 30;

    QString folder() const { return root + folderName; }
    QString remoteName(int index) const
    {
        return remoteNames.isEmpty() ? files.at(index).section('/', -1) : remoteNames.at(index);
    }
};

// One upload over its own FTP connection. run() blocks (call it on a worker thread); the signals
// then reach receivers on other threads through queued connections.
class FtpUploadJob : public QObject
{
    Q_OBJECT
public:
    explicit FtpUploadJob(const FtpUploadRequest& request);

    // A name that may go into an FTP command: no CR, LF, NUL or other control character.
    static bool isSafeName(const QString& name);
    // A folder name that stays one folder below its root: safe, not "." or "..", no separator.
    static bool isSafeFolderName(const QString& name);
    // Called by the transfer with the bytes sent so far; emits progress on each new percent.
    void reportProgress(qint64 done, qint64 total);

public slots:
    void run();

signals:
    void progress(int percent);
    // detail names the file or carries the server's error text.
    void finished(UploadStep step, const QString& detail);

private:
    // Emits BadName and returns false when the folder or a remote file name is unsafe (a file
    // name holds no "/"), or when the remote names do not match the files one to one.
    bool namesAreSafe();
    // Stores every file over the logged-in handle (a CURL*); emits the outcome.
    void putFiles(void* handle, char* error);

    FtpUploadRequest m_request;
    int m_lastPercent = -1;
};
