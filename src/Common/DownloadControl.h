#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

class Download;
class QFile;

// Downloads one file over HTTP in parallel byte-range parts into a temporary file that replaces
// the target only when every part arrived whole; the target then carries the server's time.
class DownloadControl : public QObject
{
    Q_OBJECT
public:
    explicit DownloadControl(QObject* parent = nullptr);

    // Downloads url into dir (ending in "/") in `parts` ranges; files under three bytes in one
    // request. Blocks while the size is asked for; a size above kMaxFileSize is refused before
    // any range is planned. Ends with FileDownloadFinished(), after FileDownloadFailed() when
    // the file could not be fetched whole (the first failing part stops the others).
    void StartFileDownload(const QString& url, int parts, QString dir);
    // Stops the file in work without reporting it; its temporary file is removed.
    void abort();

    // HEAD request: the Content-Length, or -1 when the request failed or announced no size. The
    // parts refuse a packed body, whatever the HEAD answer said.
    static qint64 GetFileSize(QUrl url);
    // Sets access and modification time of path as local times; 0 on success, -1 otherwise.
    static int ChangeFileDateTime(QDateTime modified, QDateTime accessed, QString path);
    // The byte ranges [start, end] asked for: three overlapping parts as the server expects,
    // the last one ending one past the file; {0, -1} (whole file, no range) under three bytes.
    static QList<QPair<qint64, qint64>> partRanges(qint64 size, int parts);

    static constexpr qint64 kMaxFileSize = qint64(4) << 30;  // 4 GiB

    int partCount = 0;
    int partsDone = 0;
    qint64 fileSize = 0;
    QUrl url;
    QFile* file = nullptr;
    QString fileTime;  // server time of the current file, "yyyy-MM-dd hh:mm:ss"

signals:
    void FileDownloadFinished();
    void FileDownloadFailed(const QString& fileName);

public slots:
    void SubPartFinished();

private:
    void finish(bool ok);
    void closeFile();
    void abortParts();

    QList<Download*> m_parts;
    QString m_targetPath;
    QString m_fileName;
    quint64 m_generation = 0;
};
