// Throughput and peak memory of the three-range download against a single-connection curl
// fetch of the same file, both from a web double started on 127.0.0.1 for the run.
//
//   bench_download [size in MiB, default 200]
#include "Common/DownloadControl.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>

namespace {

const int kRounds = 3;

qint64 statusKiB(const char* key)
{
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Resets the peak resident size, so that the next reading shows the peak of what follows.
void resetPeak()
{
    QFile clear("/proc/self/clear_refs");
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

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

int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

bool waitForPort(int port)
{
    for (int i = 0; i < 100; ++i) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(port));
        if (socket.waitForConnected(200))
            return true;
        QThread::msleep(100);
    }
    return false;
}

struct Run
{
    double seconds = 0;
    qint64 peakKiB = 0;
    bool ok = false;
};

Run rangedDownload(const QString& url, const QString& dir, qint64 size)
{
    QFile::remove(dir + "big.bin");
    DownloadControl control;
    control.fileTime = "2024-01-02 03:04:05";
    bool failed = false;
    QObject::connect(&control, &DownloadControl::FileDownloadFailed, [&] { failed = true; });
    QEventLoop loop;
    QObject::connect(&control, &DownloadControl::FileDownloadFinished, &loop, &QEventLoop::quit);
    const qint64 before = statusKiB("VmRSS:");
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

Run curlDownload(const QByteArray& url, const QString& path, qint64 size)
{
    FILE* out = std::fopen(path.toLocal8Bit().constData(), "wb");
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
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

    const int port = freePort();
    QProcess web;
    web.setProcessChannelMode(QProcess::ForwardedChannels);
    web.start("/usr/bin/python3", {doubleScript, "--port", QString::number(port), "--content",
                                   content.path(), "--state", state.path()});
    if (!web.waitForStarted() || !waitForPort(port)) {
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

    std::printf("download of a file from the web double on 127.0.0.1, %d rounds, median\n", kRounds);
    std::printf("%10s  %22s  %22s  %16s\n", "size MiB", "three ranges MiB/s", "curl one run MiB/s", "peak memory KiB");
    int status = 0;
    for (qint64 size : sizes) {
        const QString url = QString("http://127.0.0.1:%1/download/bench/%2/big.bin").arg(port).arg(size);
        QVector<double> ranged, single, peaks;
        for (int round = 0; round < kRounds; ++round) {
            const Run r = rangedDownload(url, target.path() + "/", size);
            const Run c = curlDownload(url.toUtf8(), target.path() + "/curl.bin", size);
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
    web.terminate();
    web.waitForFinished(5000);
    return status;
}
