#include "Common/Download.h"

#include "Common/NetworkWait.h"

#include <QDebug>
#include <QFile>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
const qint64 kReadBufferBytes = 1 << 20;
}

Download::Download(int index, QObject* parent)
    : QObject(parent)
    , index(index)
{
    m_silence.setSingleShot(true);
    connect(&m_silence, &QTimer::timeout, this, [this] {
        if (reply)
            reply->abort();
    });
}

void Download::StartDownload(const QUrl& url, QFile* target, qint64 start, qint64 end)
{
    if (!target)
        return;
    received = 0;
    startByte = start;
    endByte = end;
    file = target;
    QNetworkRequest request(url);
    if (end >= 0)
        request.setRawHeader("Range", QByteArray("Bytes=") + QByteArray::number(start) + '-'
                                          + QByteArray::number(end));
    reply = manager.get(request);
    // Bounded buffer: the network side waits for the writes instead of holding the file in memory.
    reply->setReadBufferSize(kReadBufferBytes);
    connect(reply, &QNetworkReply::finished, this, &Download::FinishedSlot);
    connect(reply, &QNetworkReply::readyRead, this, &Download::HttpReadyRead);
    m_silence.start(NetworkWait::timeoutMs());
}

void Download::HttpReadyRead()
{
    if (!file || !reply || !reply->isOpen())
        return;
    m_silence.start(NetworkWait::timeoutMs());
    const QByteArray bytes = reply->readAll();
    if (bytes.isEmpty())
        return;
    if (!file->seek(startByte + received) || file->write(bytes) != bytes.size())
        m_writeFailed = true;
    received += bytes.size();
}

void Download::FinishedSlot()
{
    m_silence.stop();
    if (!reply)
        return;
    HttpReadyRead();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool statusOk = endByte >= 0 ? status == 206 || status == 200 : status == 200;
    m_succeeded = reply->error() == QNetworkReply::NoError && statusOk && !m_writeFailed
        && received == expectedBytes;
    if (!m_succeeded)
        qDebug() << "part" << index << "failed: status" << status << reply->errorString()
                 << "received" << received << "of" << expectedBytes;
    if (file)
        file->flush();
    reply->deleteLater();
    reply = nullptr;
    file = nullptr;
    emit DownloadFinished();
}

void Download::cancel()
{
    m_silence.stop();
    file = nullptr;
    if (reply) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
        reply = nullptr;
    }
}
