/*
 * Downloads one file in parallel byte-range parts into a hidden temporary file beside the target,
 * then renames it into place and sets its modification time from fileTime. StartFileDownload asks
 * for the size first, creates one Download per range, and counts their DownloadFinished signals in
 * SubPartFinished; the first failed part cancels the rest. A generation counter and abort() make a
 * new start discard everything of the previous one, temporary file included. FileDownloadFinished
 * is emitted on success and failure alike, FileDownloadFailed before it only on failure.
 */
#include "Common/DownloadControl.h"

#include "Common/Download.h"
#include "Common/LocalFileName.h"
#include "Common/NetworkAccess.h"
#include "Common/NetworkWait.h"
#include "Common/PlainReply.h"

#include <QDebug>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <cstdio>
#include <ctime>
#include <utime.h>

namespace {
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");
}

DownloadControl::DownloadControl(QObject* parent)
    : QObject(parent)
{
}

QList<QPair<qint64, qint64>> DownloadControl::partRanges(qint64 size, int parts)
{
    QList<QPair<qint64, qint64>> ranges;
    // Too small a file or no parts means one whole-file request, marked by end -1, which sends no
    // Range header.
    if (size < 3 || parts < 1) {
        ranges.append({0, -1});
        return ranges;
    }
    for (int i = 0; i < parts; ++i) {
        // For size 10 and 3 parts this gives (0,3), (2,6), (5,10): each later part starts one byte
        // before the previous end, and the last end, one past the final byte, is cut to size-1 by
        // the caller.
        const qint64 start = i * size / parts - (i > 0 ? 1 : 0);
        const qint64 end = (i + 1) * size / parts;
        ranges.append({start, end});
    }
    return ranges;
}

qint64 DownloadControl::GetFileSize(QUrl url)
{
    qDebug() << "Getting the file size...";
    QNetworkRequest request(url);
    PlainReply::askUnpacked(request);
    // A HEAD answer has no body to bound.
    QNetworkReply* reply = NetworkAccess::shared().head(request);
    const bool inTime = NetworkWait::waitForReply(reply);
    qint64 size = -1;
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    // The size stays -1 when the wait ran out, the request failed or no Content-Length came back;
    // the caller refuses -1.
    if (inTime && reply->error() == QNetworkReply::NoError && length.isValid())
        size = length.toLongLong();
    delete reply;
    qDebug() << "The file size is: " << size;
    return size;
}

int DownloadControl::ChangeFileDateTime(QDateTime modified, QDateTime accessed, QString path)
{
    qDebug() << "ModifyFileDateTime" << modified << accessed << path;
    // Returns -1 for bad input, otherwise utime's own result: 0 on success, -1 on failure.
    if (path.isEmpty() || !modified.isValid() || !accessed.isValid())
        return -1;
    const auto toTimeT = [](const QDateTime& local) {
        const QDateTime t = local.toLocalTime();
        std::tm fields{};
        fields.tm_year = t.date().year() - 1900;
        fields.tm_mon = t.date().month() - 1;
        fields.tm_mday = t.date().day();
        fields.tm_hour = t.time().hour();
        fields.tm_min = t.time().minute();
        fields.tm_sec = t.time().second();
        fields.tm_isdst = -1;  // let the conversion decide, so the time reads back unchanged
        return std::mktime(&fields);
    };
    utimbuf times{};
    times.actime = toTimeT(accessed);
    times.modtime = toTimeT(modified);
    return utime(path.toLocal8Bit().constData(), &times);
}

void DownloadControl::StartFileDownload(const QString& address, int parts, QString dir)
{
    abort();
    const quint64 generation = ++m_generation;
    partCount = 0;
    partsDone = 0;
    url = QUrl(address, QUrl::TolerantMode);
    const QString urlName = url.fileName(QUrl::FullyDecoded);
    m_fileName = urlName.isEmpty() ? QStringLiteral("index.html") : localFileName(urlName);

    if (m_fileName.isEmpty()) {
        finish(false);  // the address names no file this program may write
        return;
    }
    fileSize = GetFileSize(url);
    if (generation != m_generation)
        return;  // a newer file took the engine while the size was asked for
    if (fileSize < 0 || fileSize > kMaxFileSize) {
        qDebug() << "refused file size" << fileSize;
        finish(false);
        return;
    }

    m_targetPath = dir + m_fileName;
    // dir must end in a separator; the temporary name starts with a dot and ends in ".download",
    // so a half-written file never carries the target's name.
    file = new QFile(dir + QStringLiteral(".") + m_fileName + QStringLiteral(".download"), this);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        finish(false);
        return;
    }
    const auto ranges = partRanges(fileSize, parts);
    partCount = ranges.size();
    for (int i = 0; i < ranges.size(); ++i) {
        auto* part = new Download(i + 1, this);
        const qint64 last = qMin(ranges[i].second, fileSize - 1);
        // Continuing the example, the parts expect 4, 5 and 5 bytes; a whole-file part expects the
        // full size.
        part->expectedBytes = ranges[i].second < 0 ? fileSize : last - ranges[i].first + 1;
        connect(part, &Download::DownloadFinished, this, &DownloadControl::SubPartFinished);
        // Each part deletes itself after reporting, so m_parts holds only parts still running.
        connect(part, &Download::DownloadFinished, part, &QObject::deleteLater);
        m_parts.append(part);
        part->StartDownload(url, file, ranges[i].first, ranges[i].second);
    }
}

void DownloadControl::SubPartFinished()
{
    auto* part = qobject_cast<Download*>(sender());
    // A sender not in m_parts is ignored, so each part counts at most once.
    if (!part || !m_parts.contains(part))
        return;
    m_parts.removeOne(part);
    ++partsDone;
    if (!part->succeeded()) {
        // One part lost is the file lost: the others stop at once.
        abortParts();
        finish(false);
        return;
    }
    if (partsDone < partCount)
        return;
    // All parts succeeded; the file is accepted only if it is exactly the announced size and its
    // data flushed.
    finish(file->size() == fileSize && file->flush());
}

void DownloadControl::finish(bool ok)
{
    // The name is taken before closeFile() deletes the QFile.
    const QString temporary = file ? file->fileName() : QString();
    const QString name = m_fileName;
    closeFile();
    // The complete file replaces the target in one step; a failed one never touches it.
    if (ok && std::rename(temporary.toLocal8Bit().constData(), m_targetPath.toLocal8Bit().constData()) != 0)
        ok = false;
    if (!ok) {
        if (!temporary.isEmpty())
            QFile::remove(temporary);
        qDebug() << "Download failed: " << name;
        emit FileDownloadFailed(name);
        emit FileDownloadFinished();
        return;
    }
    // If fileTime does not parse in kTimeFormat, the date change returns -1, which is only logged;
    // the download still counts as finished.
    const int result = ChangeFileDateTime(QDateTime::fromString(fileTime, kTimeFormat),
                                          QDateTime::currentDateTime(), m_targetPath);
    qDebug() << "ChangeFileDateTime:" << result;
    emit FileDownloadFinished();
    qDebug() << "Download finished: " << name;
}

void DownloadControl::closeFile()
{
    if (!file)
        return;
    file->close();
    delete file;
    file = nullptr;
}

void DownloadControl::abortParts()
{
    for (Download* part : qAsConst(m_parts)) {
        part->cancel();
        part->deleteLater();
    }
    m_parts.clear();
}

void DownloadControl::abort()
{
    ++m_generation;
    abortParts();
    // Cancelled parts emit nothing, so no SubPartFinished follows; the partial temporary file is
    // removed here instead.
    if (file) {
        const QString temporary = file->fileName();
        closeFile();
        QFile::remove(temporary);
    }
}
