#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QTimer>
#include <QUrl>

class QFile;
class QNetworkReply;

// One part of a segmented download: a GET of one byte range, written into the shared target
// file at its own offsets. All parts run on the GUI thread, so each seek-and-write is whole.
class Download : public QObject
{
    Q_OBJECT
public:
    Download(int index, QObject* parent);

    // Starts the part. With end < 0 the whole file is asked for without a Range header.
    // expectedBytes is how many bytes the part must deliver to count as complete.
    void StartDownload(const QUrl& url, QFile* file, qint64 start, qint64 end);
    // Stops the part without reporting it.
    void cancel();
    bool succeeded() const { return m_succeeded; }

    QNetworkAccessManager manager;
    QNetworkReply* reply = nullptr;
    QFile* file = nullptr;
    int index = 0;
    qint64 received = 0;
    qint64 startByte = 0;
    qint64 endByte = 0;
    qint64 expectedBytes = 0;

signals:
    void DownloadFinished();

public slots:
    void FinishedSlot();
    void HttpReadyRead();

private:
    QTimer m_silence;  // a part that receives nothing for this long is given up
    bool m_succeeded = false;
    bool m_writeFailed = false;
};
