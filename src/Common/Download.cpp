#include "Common/Download.h"

#include "Common/NetworkAccess.h"
#include "Common/NetworkWait.h"
#include "Common/PlainReply.h"

#include <QDebug>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
// A part is written to the file as it arrives, so Qt need hold only what comes between two
// writes: 1 MiB keeps a fast connection busy meanwhile, and three parts hold 3 MiB at most
// whatever the file's size.
const qint64 kReadBufferBytes = 1 << 20;
}

Download::Download(int index, QObject* parent)
    : QObject(parent)
    , index(index)
{
    connect(&m_window, &QTimer::timeout, this, &Download::checkWindow);
}

void Download::StartDownload(const QUrl& url, QFile* target, qint64 start, qint64 end)
{
    if (!target)
        return;
    received = 0;
    m_receivedAtWindowStart = 0;
    startByte = start;
    endByte = end;
    file = target;
    QNetworkRequest request(url);
    PlainReply::askUnpacked(request);
    if (end >= 0)
        request.setRawHeader("Range", QByteArray("Bytes=") + QByteArray::number(start) + '-'
                                          + QByteArray::number(end));
    reply = NetworkAccess::shared().get(request);
    // The network side waits for the writes instead of holding the file in memory.
    reply->setReadBufferSize(kReadBufferBytes);
    connect(reply, &QNetworkReply::finished, this, &Download::FinishedSlot);
    connect(reply, &QNetworkReply::readyRead, this, &Download::HttpReadyRead);
    m_window.start(NetworkWait::timeoutMs());
}

void Download::HttpReadyRead()
{
    if (!file || !reply || !reply->isOpen())
        return;
    if (!PlainReply::isUnpacked(*reply)) {
        // Its bytes are not the file's: nothing of it reaches the disk.
        qDebug() << "part" << index << "failed:" << PlainReply::packedRefusal(*reply);
        end(false);
        return;
    }
    const QByteArray bytes = reply->readAll();
    if (bytes.isEmpty())
        return;
    if (bytes.size() > expectedBytes - received) {
        // More than the server announced: nothing of it reaches the disk.
        qDebug() << "part" << index << "failed: more than the" << expectedBytes << "bytes announced";
        end(false);
        return;
    }
    if (!file->seek(startByte + received) || file->write(bytes) != bytes.size())
        m_writeFailed = true;
    received += bytes.size();
}

void Download::checkWindow()
{
    const qint64 rest = expectedBytes - m_receivedAtWindowStart;
    const qint64 needed = qMax<qint64>(1, qMin(kMinBytesPerWindow, rest));
    if (received - m_receivedAtWindowStart < needed) {
        qDebug() << "part" << index << "failed: only" << received - m_receivedAtWindowStart
                 << "bytes in" << m_window.interval() << "ms";
        end(false);
        return;
    }
    m_receivedAtWindowStart = received;
}

void Download::FinishedSlot()
{
    if (!reply)
        return;
    HttpReadyRead();
    if (!reply)
        return;  // the last bytes overran the announcement
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool statusOk = endByte >= 0 ? status == 206 || status == 200 : status == 200;
    const bool ok = reply->error() == QNetworkReply::NoError && statusOk && !m_writeFailed
        && received == expectedBytes;
    if (!ok)
        qDebug() << "part" << index << "failed: status" << status << reply->errorString()
                 << "received" << received << "of" << expectedBytes;
    end(ok);
}

void Download::end(bool ok)
{
    m_window.stop();
    if (!reply)
        return;
    reply->disconnect(this);
    if (!ok)
        reply->abort();
    reply->deleteLater();
    reply = nullptr;
    if (file)
        file->flush();
    file = nullptr;
    m_succeeded = ok;
    emit DownloadFinished();
}

void Download::cancel()
{
    m_window.stop();
    file = nullptr;
    if (reply) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
        reply = nullptr;
    }
}
