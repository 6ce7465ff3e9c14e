#pragma once

#include <QObject>
#include <QTimer>
#include <QUrl>

class QFile;
class QNetworkReply;

// One part of a segmented download: a GET of one byte range, written into the shared target
// file at its own offsets. All parts run on the GUI thread, so each seek-and-write is whole.
// A part never writes beyond the bytes it expects, and in every transfer window it must
// deliver 1 KiB (or the rest of its range), else it is given up: a trickling server cannot
// hold the queue.
class Download : public QObject
{
    Q_OBJECT
public:
    Download(int index, QObject* parent);

    // Starts the part over the shared network access. With end < 0 the whole file is asked
    // for without a Range header. Set expectedBytes first: the bytes the part must deliver.
    void StartDownload(const QUrl& url, QFile* file, qint64 start, qint64 end);
    // Stops the part without reporting it.
    void cancel();
    bool succeeded() const { return m_succeeded; }

    static constexpr qint64 kMinBytesPerWindow = 1024;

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
    void checkWindow();
    // Releases the reply (aborting it unless ok) and reports the part once.
    void end(bool ok);

    QTimer m_window;  // NetworkWait::timeoutMs(): the period in which progress is required
    qint64 m_receivedAtWindowStart = 0;
    bool m_succeeded = false;
    bool m_writeFailed = false;
};
