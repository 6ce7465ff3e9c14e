// Throughput and peak memory of the three-range download against a single-connection curl
// fetch of the same file, both from a web double started on 127.0.0.1 for the run; then the
// time of a start-up queue of small files from a server 50 ms away, next to the floor that
// the protocol's round trips set and to curl sending the same requests under the same
// conditions; last, the peak memory of a download from a server that announces a 3 MB file and
// answers each range with about 1 MB of gzip that unpacks to 1 GiB (goal: the whole process under
// 400 MB at its peak, and the download failed).
//
//   bench_download [size in MiB, default 200]
#include "Common/AppConfig.h"
#include "Common/DataManager.h"
#include "Common/DownloadControl.h"
#include "Common/KVDAFtpTools.h"
#include "Common/NetworkAccess.h"
#include "Common/NetworkWait.h"
#include "LoopbackPort.h"
#include "PeakMemory.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>

namespace {

const int kRounds = 3;
const int kQueueFiles = 50;
const int kQueueFileBytes = 2000;
const int kLatencyMs = 50;
// Round trips one after another per file, as the protocol asks them: file information, size,
// then the three ranges side by side; an unchanged file needs only its information.
const int kRoundTripsChanged = 3;
const int kRoundTripsUnchanged = 1;
const qint64 kCurlBufferBytes = 1 << 20;  // as the program's read buffer per part
const qint64 kBombFileBytes = 3 * 1000 * 1000;
const qint64 kBombUnpackedBytes = qint64(1) << 30;  // what each range's gzip unpacks to
const qint64 kBombGoalKiB = 400 * 1000;             // 400 MB

void writeFile(const QString& path, qint64 bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (int i = 0; i < block.size(); ++i)
        block[i] = char((i * 131) ^ (i >> 9));
    for (qint64 written = 0; written < bytes; written += block.size()) {
        block[0] = char(written >> 20);  // no two blocks alike
        file.write(block.constData(), qMin<qint64>(block.size(), bytes - written));
    }
}

struct Run
{
    double seconds = 0;
    qint64 peakKiB = 0;
    bool ok = false;
};

Run rangedDownload(const QString& url, const QString& dir, qint64 size, qint64* idleKiB = nullptr)
{
    QFile::remove(dir + "big.bin");
    DownloadControl control;
    control.fileTime = "2024-01-02 03:04:05";
    bool failed = false;
    QObject::connect(&control, &DownloadControl::FileDownloadFailed, [&] { failed = true; });
    QEventLoop loop;
    QObject::connect(&control, &DownloadControl::FileDownloadFinished, &loop, &QEventLoop::quit);
    const qint64 before = statusKiB("VmRSS:");
    if (idleKiB)
        *idleKiB = before;
    resetPeak();
    QElapsedTimer clock;
    clock.start();
    control.StartFileDownload(url, 3, dir);
    loop.exec();
    Run run;
    run.seconds = clock.nsecsElapsed() / 1e9;
    run.peakKiB = statusKiB("VmHWM:") - before;
    run.ok = !failed && QFileInfo(dir + "big.bin").size() == size;
    return run;
}

size_t toFile(char* data, size_t size, size_t count, void* file)
{
    return std::fwrite(data, size, count, static_cast<FILE*>(file)) * size;
}

// curl under the program's conditions: a new file each round, a write buffer of the size the
// program reads into.
Run curlDownload(const QByteArray& url, const QString& path, qint64 size)
{
    QFile::remove(path);
    FILE* out = std::fopen(path.toLocal8Bit().constData(), "wb");
    std::setvbuf(out, nullptr, _IOFBF, kCurlBufferBytes);
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, long(kCurlBufferBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, toFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, out);
    QElapsedTimer clock;
    clock.start();
    const CURLcode code = curl_easy_perform(curl);
    std::fclose(out);
    Run run;
    run.seconds = clock.nsecsElapsed() / 1e9;
    run.ok = code == CURLE_OK && QFileInfo(path).size() == size;
    curl_easy_cleanup(curl);
    return run;
}

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

void setLatency(int port, int milliseconds)
{
    QNetworkReply* reply = NetworkAccess::shared().get(QNetworkRequest(
        QUrl(QString("http://127.0.0.1:%1/control?latency_ms=%2").arg(port).arg(milliseconds))));
    NetworkWait::waitForReply(reply);
    delete reply;
}

size_t toBuffer(char* data, size_t size, size_t count, void* buffer)
{
    static_cast<QByteArray*>(buffer)->append(data, int(size * count));
    return size * count;
}

// The start-up queue's requests sent by curl as the protocol asks them, under the program's
// conditions: the same double and latency, connections kept alive between requests (one multi
// handle keeps them), the three ranges side by side, each file written to a new local file.
class CurlQueue
{
public:
    explicit CurlQueue(int port)
        : m_infoBase(QString("http://127.0.0.1:%1/index.php?g=App&m=Diyapp&a=kqfiledown&filepath=").arg(port))
        , m_multi(curl_multi_init())
    {
        for (CURL*& handle : m_handles)
            handle = curl_easy_init();
    }
    ~CurlQueue()
    {
        for (CURL* handle : m_handles)
            curl_easy_cleanup(handle);
        curl_multi_cleanup(m_multi);
    }

    // Seconds for the whole queue; an unchanged file costs only its information.
    double run(const QString& dir, const QStringList& files, bool changed, bool* failed)
    {
        QElapsedTimer clock;
        clock.start();
        for (const QString& file : files)
            *failed |= !(changed ? fetch(dir, file) : !information(file).isEmpty());
        return clock.nsecsElapsed() / 1e9;
    }

private:
    // The file's address from its information, empty when there is none.
    QByteArray information(const QString& file)
    {
        QString path = file;
        path.remove(QStringLiteral("/home/qorvel/"));
        QByteArray reply;
        CURL* handle = m_handles[0];
        curl_easy_reset(handle);
        const QByteArray url = m_infoBase.toUtf8() + QUrl::toPercentEncoding(path, "/");
        curl_easy_setopt(handle, CURLOPT_URL, url.constData());
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, toBuffer);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &reply);
        if (!perform({handle}))
            return {};
        static const QRegularExpression address(QStringLiteral(R"re("url":"([^"]+)")re"));
        QString found = address.match(QString::fromUtf8(reply)).captured(1);
        return found.replace(QStringLiteral("\\/"), QStringLiteral("/")).toUtf8();
    }

    bool fetch(const QString& dir, const QString& file)
    {
        const QByteArray url = information(file);
        if (url.isEmpty())
            return false;
        CURL* head = m_handles[0];
        curl_easy_reset(head);
        curl_easy_setopt(head, CURLOPT_URL, url.constData());
        curl_easy_setopt(head, CURLOPT_NOBODY, 1L);
        curl_off_t size = -1;
        if (!perform({head}) || curl_easy_getinfo(head, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size) != CURLE_OK
            || size < 0)
            return false;
        const auto ranges = DownloadControl::partRanges(size, 3);
        QByteArray parts[3];
        curl_slist* headers[3] = {};
        QList<CURL*> transfers;
        for (int i = 0; i < ranges.size() && i < 3; ++i) {
            CURL* part = m_handles[1 + i];
            curl_easy_reset(part);
            curl_easy_setopt(part, CURLOPT_URL, url.constData());
            const QByteArray range =
                QString("Range: Bytes=%1-%2").arg(ranges[i].first).arg(ranges[i].second).toLatin1();
            headers[i] = curl_slist_append(nullptr, range.constData());
            curl_easy_setopt(part, CURLOPT_HTTPHEADER, headers[i]);
            curl_easy_setopt(part, CURLOPT_WRITEFUNCTION, toBuffer);
            curl_easy_setopt(part, CURLOPT_WRITEDATA, &parts[i]);
            transfers << part;
        }
        const bool ok = perform(transfers);
        for (curl_slist* list : headers)
            curl_slist_free_all(list);
        QFile target(dir + QFileInfo(file).fileName());
        if (!ok || !target.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        for (int i = 0; i < transfers.size(); ++i) {
            target.seek(ranges[i].first);
            target.write(parts[i]);
        }
        return target.size() == size;
    }

    // Runs the transfers side by side until all have ended; whether each got a 2xx answer.
    bool perform(const QList<CURL*>& transfers)
    {
        for (CURL* transfer : transfers)
            curl_multi_add_handle(m_multi, transfer);
        int running = 0;
        do {
            curl_multi_perform(m_multi, &running);
            if (running)
                curl_multi_poll(m_multi, nullptr, 0, 1000, nullptr);
        } while (running);
        bool ok = true;
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
            long status = 0;
            curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &status);
            ok &= message->msg == CURLMSG_DONE && message->data.result == CURLE_OK && status / 100 == 2;
        }
        for (CURL* transfer : transfers)
            curl_multi_remove_handle(m_multi, transfer);
        return ok;
    }

    const QString m_infoBase;
    CURLM* m_multi;
    CURL* m_handles[4];
};

// The start-up queue through the program's download service; seconds until DownloadFinished.
double runQueue(const QString& dir, const QStringList& files, bool* failed)
{
    KVDAFtpTools* tools = KVDAFtpTools::GetInstance();
    QEventLoop loop;
    bool done = false;
    const auto finished = QObject::connect(tools, &KVDAFtpTools::DownloadFinished, [&] {
        done = true;
        loop.quit();
    });
    const auto lost = QObject::connect(tools, &KVDAFtpTools::FileDownloadFailed, [&] { *failed = true; });
    QElapsedTimer clock;
    clock.start();
    tools->downLoadFiles(dir, files);
    if (!done)
        loop.exec();
    const double seconds = clock.nsecsElapsed() / 1e9;
    QObject::disconnect(finished);
    QObject::disconnect(lost);
    return seconds;
}

void printQueueFigure(const char* what, double program, double curl, int roundTrips)
{
    const double floor = kQueueFiles * roundTrips * kLatencyMs / 1000.0;
    const auto perFile = [](double seconds) { return seconds * 1000.0 / kLatencyMs / kQueueFiles; };
    std::printf("%s\n  program %6.2f s = %.2f round trips per file      goal <= %d per file\n"
                "  curl    %6.2f s = %.2f round trips per file      the same requests, same server and latency\n"
                "  floor   %6.2f s   (%d files x %d round trips x %d ms)\n",
                what, program, perFile(program), roundTrips, curl, perFile(curl), floor, kQueueFiles,
                roundTrips, kLatencyMs);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 mib = argc > 1 ? QByteArray(argv[1]).toLongLong() : 200;
    const QString doubleScript = QFileInfo(QStringLiteral(__FILE__)).absolutePath()
        + "/../tools/serverset/webdouble.py";

    QTemporaryDir content, state, target;
    QFile tables(content.path() + "/tables.json");
    tables.open(QIODevice::WriteOnly);
    tables.write("{}");
    tables.close();
    const QList<qint64> sizes{mib * 1024 * 1024, qMax<qint64>(1, mib / 10) * 1024 * 1024};
    for (qint64 size : sizes)
        writeFile(content.path() + QString("/files/bench/%1/big.bin").arg(size), size);
    writeFile(content.path() + "/files/bench/bomb/big.bin", kBombFileBytes);
    QFile bombSwitch(content.path() + "/files/bench/bomb/big.bin.fault");
    bombSwitch.open(QIODevice::WriteOnly);
    bombSwitch.write("bomb=" + QByteArray::number(kBombUnpackedBytes));
    bombSwitch.close();
    QStringList queue;
    for (int i = 0; i < kQueueFiles; ++i) {
        const QString name = QString("bench/queue/file-%1.ini").arg(i, 2, 10, QChar('0'));
        writeFile(content.path() + "/files/" + name, kQueueFileBytes);
        queue << "/home/qorvel/" + name;
    }

    const int port = freePort();
    QProcess web;
    if (!startWebDouble(web, doubleScript, port, content.path(), state.path())) {
        std::fprintf(stderr, "web double did not start\n");
        return 1;
    }
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // The download's own debug lines would swamp the figures.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    // Warm-up: the network stack's one-time allocations stay out of the peak figures.
    rangedDownload(QString("http://127.0.0.1:%1/download/bench/%2/big.bin").arg(port).arg(sizes.last()),
                   target.path() + "/", sizes.last());

    std::printf("download of a file from the web double on 127.0.0.1, %d rounds, median; goals: the three "
                "ranges at least as fast as curl, peak memory the same at every size\n", kRounds);
    std::printf("%10s  %22s  %22s  %16s\n", "size MiB", "three ranges MiB/s", "curl one run MiB/s", "peak memory KiB");
    int status = 0;
    for (qint64 size : sizes) {
        const QString url = QString("http://127.0.0.1:%1/download/bench/%2/big.bin").arg(port).arg(size);
        QVector<double> ranged, single, peaks;
        for (int round = 0; round < kRounds; ++round) {
            // Alternating order: neither side always meets a cold or a warm page cache.
            Run r, c;
            const QString curlFile = target.path() + QString("/curl-%1.bin").arg(round);
            if (round % 2 == 0) {
                r = rangedDownload(url, target.path() + "/", size);
                c = curlDownload(url.toUtf8(), curlFile, size);
            } else {
                c = curlDownload(url.toUtf8(), curlFile, size);
                r = rangedDownload(url, target.path() + "/", size);
            }
            QFile::remove(curlFile);
            if (!r.ok || !c.ok) {
                std::fprintf(stderr, "download failed (ranges %d, curl %d)\n", r.ok, c.ok);
                status = 1;
            }
            ranged << size / 1048576.0 / r.seconds;
            single << size / 1048576.0 / c.seconds;
            peaks << r.peakKiB;
        }
        std::printf("%10.0f  %22.1f  %22.1f  %16.0f\n", size / 1048576.0, median(ranged), median(single),
                    *std::max_element(peaks.begin(), peaks.end()));
    }

    // The start-up queue, from a server kLatencyMs away, through the program's own service.
    AppConfig config = AppConfig::fromFile(QString());
    config.setA.apiBaseUrl = QString("http://127.0.0.1:%1/index.php?").arg(port);
    AppConfig::setInstance(config);
    DataManager::GetInstance()->isOverseas = false;
    setLatency(port, kLatencyMs);
    bool failed = false;
    CurlQueue curlQueue(port);
    QVector<double> changed, unchanged, curlChanged, curlUnchanged;
    for (int round = 0; round < kRounds; ++round) {
        // Alternating order, as above; each round fetches into new folders.
        QTemporaryDir programDir, curlDir;
        const auto program = [&] {
            changed << runQueue(programDir.path() + "/", queue, &failed);
            unchanged << runQueue(programDir.path() + "/", queue, &failed);
        };
        const auto curl = [&] {
            curlChanged << curlQueue.run(curlDir.path() + "/", queue, true, &failed);
            curlUnchanged << curlQueue.run(curlDir.path() + "/", queue, false, &failed);
        };
        if (round % 2 == 0) {
            program();
            curl();
        } else {
            curl();
            program();
        }
    }
    std::printf("\nstart-up queue of %d files of %d bytes, server %d ms away, %d rounds, median\n",
                kQueueFiles, kQueueFileBytes, kLatencyMs, kRounds);
    printQueueFigure("changed files (all fetched): file information, size, three ranges side by side",
                     median(changed), median(curlChanged), kRoundTripsChanged);
    printQueueFigure("unchanged files (all skipped): file information only", median(unchanged),
                     median(curlUnchanged), kRoundTripsUnchanged);
    if (failed) {
        std::fprintf(stderr, "a file of the queue failed\n");
        status = 1;
    }

    // Last: whatever Qt or the C library keeps of a bomb stays out of the figures above.
    setLatency(port, 0);
    qint64 idleKiB = 0;
    const Run bomb = rangedDownload(QString("http://127.0.0.1:%1/download/bench/bomb/big.bin").arg(port),
                                    target.path() + "/", kBombFileBytes, &idleKiB);
    const qint64 bombPeakKiB = statusKiB("VmHWM:");
    std::printf("\ngzip bomb: a %lld-byte file announced, each of the three ranges answered with gzip "
                "that unpacks to %lld bytes, packed whether asked or not\n"
                "  outcome %s, idle %.1f MB, peak %.1f MB      goal: failed, peak under %lld MB\n",
                kBombFileBytes, kBombUnpackedBytes, bomb.ok ? "downloaded" : "failed",
                idleKiB * 1024 / 1e6, bombPeakKiB * 1024 / 1e6, kBombGoalKiB / 1000);
    if (bomb.ok || bombPeakKiB > kBombGoalKiB) {
        std::fprintf(stderr, "the gzip bomb was %s\n", bomb.ok ? "taken as the file" : "unpacked past the goal");
        status = 1;
    }

    web.terminate();
    web.waitForFinished(5000);
    return status;
}
