/*
 * Runs one attachment upload over libcurl FTP. run() turns down a request that has no host or has
 * unsafe names. It then logs in, using TLS when the server offers it, and sends MKD for the new
 * folder in a request that carries no body. Only when that folder was made does putFiles store
 * each file in order on the same handle. The first failure ends the job, and every outcome,
 * success included, is one finished signal that names the step where it stopped. libcurl's
 * progress callback reaches reportProgress, which emits only when the whole percent changes.
 */
#include "Common/FtpUpload.h"

#include "Common/CurlHandle.h"

#include <QDebug>
#include <QFile>

namespace {

// libcurl's read callback over the QFile set as READDATA: it returns the bytes read, 0 at the end
// of the file, and aborts the transfer when QFile reports a read error.
size_t readFromFile(char* buffer, size_t size, size_t count, void* file)
{
    const qint64 read = static_cast<QFile*>(file)->read(buffer, qint64(size * count));
    return read < 0 ? CURL_READFUNC_ABORT : size_t(read);
}

QByteArray serverUrl(const FtpUploadRequest& request)
{
    return "ftp://" + request.host.toUtf8() + ':' + QByteArray::number(request.port) + '/';
}

// The URL path of a remote file, escaped segment by segment; "%2F" makes it absolute.
QByteArray remoteUrl(CURL* handle, const FtpUploadRequest& request, const QString& name)
{
    QByteArray url = serverUrl(request) + "%2F";
    QStringList segments = request.folder().split('/', Qt::SkipEmptyParts);
    segments.append(name);
    for (int i = 0; i < segments.size(); ++i) {
        const QByteArray bytes = segments.at(i).toUtf8();
        char* escaped = curl_easy_escape(handle, bytes.constData(), bytes.size());
        url += escaped;
        curl_free(escaped);
        if (i + 1 < segments.size())
            url += '/';
    }
    return url;
}

// Sorts a failed connection: a refused login is reported as Login, and every other code as
// Connect.
UploadStep connectionStep(CURLcode code)
{
    return code == CURLE_LOGIN_DENIED ? UploadStep::Login : UploadStep::Connect;
}

// Only the upload totals are used. Returning 0 lets the transfer go on, since a nonzero value
// would abort it.
int progressTrampoline(void* job, curl_off_t, curl_off_t, curl_off_t total, curl_off_t done)
{
    static_cast<FtpUploadJob*>(job)->reportProgress(done, total);
    return 0;
}
} // namespace

void FtpUploadJob::reportProgress(qint64 done, qint64 total)
{
    // libcurl may report before the size is known; a total of 0 would divide by zero.
    if (total <= 0)
        return;
    // Example: 512 of 2048 bytes gives 25. Many callbacks within the same percent emit only once.
    const int percent = int(float(done) / float(total) * 100.0f);
    if (percent == m_lastPercent)
        return;
    m_lastPercent = percent;
    qDebug() << "the dataTransferProgress: " << done << total << percent;
    emit progress(percent);
}

FtpUploadJob::FtpUploadJob(const FtpUploadRequest& request)
    : m_request(request)
{
    // UploadStep travels through queued connections to other threads, which needs the type
    // registered.
    qRegisterMetaType<UploadStep>();
    // On the creating thread, before any run().
    prepareCurl();
}

bool FtpUploadJob::isSafeName(const QString& name)
{
    // Rejects every code below space, which covers CR, LF and NUL, and also DEL, so that a name
    // cannot end one FTP command and start another.
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

bool FtpUploadJob::isSafeFolderName(const QString& name)
{
    // The name comes from account data: it must not reach outside the attachment root.
    return isSafeName(name) && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains('/') && !name.contains('\\');
}

bool FtpUploadJob::namesAreSafe()
{
    if (!isSafeName(m_request.root) || !isSafeFolderName(m_request.folderName)) {
        emit finished(UploadStep::BadName, m_request.folder());
        return false;
    }
    // With explicit names, each file needs exactly one; for example, two files and three names are
    // rejected before anything is sent.
    if (!m_request.remoteNames.isEmpty() && m_request.remoteNames.size() != m_request.files.size()) {
        emit finished(UploadStep::BadName, m_request.remoteNames.join(QLatin1Char(',')));
        return false;
    }
    // Each remote name is checked, including names taken from the local paths, because a file name
    // also goes into the STOR path on the server.
    for (int i = 0; i < m_request.files.size(); ++i) {
        const QString name = m_request.remoteName(i);
        if (!isSafeName(name) || name.contains('/')) {
            emit finished(UploadStep::BadName, m_request.remoteNames.isEmpty() ? m_request.files.at(i) : name);
            return false;
        }
    }
    return true;
}

void FtpUploadJob::run()
{
    // Nothing is attempted without a server; the detail stays empty.
    if (m_request.host.isEmpty()) {
        emit finished(UploadStep::NoServer, QString());
        return;
    }
    if (!namesAreSafe())
        return;

    CurlHandle curl;
    CURL* h = curl.handle;
    char error[CURL_ERROR_SIZE] = {};
    curl.prepare(error, m_request.user, m_request.password, 10000L, 30L);
    curl_easy_setopt(h, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
    curl.useTls(CURLUSESSL_TRY, m_request.caFile);

    // Log in and make the folder; MKD of an existing folder fails, so nothing is mixed into it.
    const QByteArray root = serverUrl(m_request);
    // The folder path goes into the quote command unescaped, which is why namesAreSafe runs first.
    curl.list = curl_slist_append(nullptr, ("MKD " + m_request.folder().toUtf8()).constData());
    curl_easy_setopt(h, CURLOPT_URL, root.constData());
    // NOBODY makes the request to the root only log in and run the quote, with no listing or
    // transfer.
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(h, CURLOPT_QUOTE, curl.list);
    const CURLcode code = curl_easy_perform(h);
    // A failed quote means that login worked but MKD was refused, for example because the folder
    // already exists.
    if (code == CURLE_QUOTE_ERROR) {
        qDebug() << "服务器连接成功!";
        qDebug() << "创建文件夹ERROR:" << error;
        emit finished(UploadStep::MakeFolder, QString::fromUtf8(error));
        return;
    }
    if (code != CURLE_OK) {
        qDebug() << "FTP connection failed:" << error;
        emit finished(connectionStep(code), QString::fromUtf8(error));
        return;
    }
    qDebug() << "服务器连接成功!";
    qDebug() << "创建文件夹成功!";

    // The quote and NOBODY must be cleared, or every upload would repeat MKD and send no data.
    curl_easy_setopt(h, CURLOPT_QUOTE, nullptr);
    curl_easy_setopt(h, CURLOPT_NOBODY, 0L);
    putFiles(h, error);
}

void FtpUploadJob::putFiles(void* handle, char* error)
{
    CURL* h = handle;
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_READFUNCTION, readFromFile);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, progressTrampoline);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
    // A stalled or trickling transfer ends instead of keeping the upload from ever finishing.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1024L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(m_request.stallSeconds));
    for (int i = 0; i < m_request.files.size(); ++i) {
        const QString& path = m_request.files.at(i);
        QFile file(path);
        const QString name = m_request.remoteName(i);
        // An empty remote name comes from a local path that ends in "/", and is reported like a
        // file that will not open. Files that come before it are already stored.
        if (name.isEmpty() || !file.open(QIODevice::ReadOnly)) {
            emit finished(UploadStep::OpenFile, path);
            return;
        }
        const QByteArray url = remoteUrl(h, m_request, name);
        // Reset for each file, so that the new file's first percent is emitted even when it equals
        // the last one of the file before.
        m_lastPercent = -1;
        curl_easy_setopt(h, CURLOPT_URL, url.constData());
        curl_easy_setopt(h, CURLOPT_READDATA, &file);
        curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
        // Cleared so that a failure without a message does not report the text left by an earlier
        // file.
        error[0] = '\0';
        const CURLcode code = curl_easy_perform(h);
        if (code != CURLE_OK) {
            qDebug() << "文件上传ERROR:" << error;
            // Only a lost connection or a refused login keep their connection step. Every other
            // failure, including a stall caught by the low-speed limit, is reported as Put.
            const bool lost = code == CURLE_COULDNT_CONNECT || code == CURLE_LOGIN_DENIED;
            emit finished(lost ? connectionStep(code) : UploadStep::Put,
                          name + QStringLiteral(": ") + QString::fromUtf8(error));
            return;
        }
        qDebug() << "文件上传成功!";
    }
    emit finished(UploadStep::Done, QString());
}
