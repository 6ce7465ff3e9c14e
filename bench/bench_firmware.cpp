// Transmitter firmware update with real protocol timing against the simulated transmitter:
// a 256 KiB internal image and 1 MiB of external flash. Prints the time the update took next to
// the sum of the pauses the protocol itself prescribes (send pacing, erase and CRC sleeps), and
// the overhead beyond them. Debug lines are dropped unless TAVLEX_BENCH_LOG=1.
#include "Common/DataManager.h"
#include "SimBus.h"
#include "UsbManage/ProtocolClock.h"
#include "UsbManage/SendorUpdateThread.h"
#include "UsbManage/USBManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

void dropDebug(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

QByteArray image(int size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) {
        seed = seed * 1664525u + 1013904223u;
        bytes[i] = char(seed >> 24);
    }
    return bytes;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qgetenv("TAVLEX_BENCH_LOG") != "1")
        qInstallMessageHandler(dropDebug);

    constexpr int FirmwareSize = 256 * 1024;
    constexpr int FlashSize = 1024 * 1024;
    QTemporaryDir folder;
    DataManager::GetInstance()->dirs.fileDir = folder.path() + "/";
    if (!writeFile(folder.path() + "/fw.bin", image(FirmwareSize, 1))
        || !writeFile(folder.path() + "/flash.bin", image(FlashSize, 2))) {
        std::fprintf(stderr, "cannot write the images\n");
        return 1;
    }

    ProtocolClock::setSpeedup(1);
    auto tx = SimBus::instance().plugNew();
    USBManager* link = USBManager::GetInstance();
    link->iniHidDevice("6B3D", "5750");
    if (!link->isOpened) {
        std::fprintf(stderr, "the simulated transmitter did not open\n");
        return 1;
    }
    link->readBuff();  // the reply to the mode command of the open

    auto* job = new SendorUpdateThread("fw.bin", "flash.bin");
    QString result;
    QObject::connect(job, &SendorUpdateThread::sendCusse, [&](const QString& text) { result = text; });
    QObject::connect(job, &SendorUpdateThread::sendError, [&](const QString& text) { result = text; });

    ProtocolClock::resetSleptMs();
    QElapsedTimer timer;
    timer.start();
    QEventLoop loop;
    QObject::connect(job, &QThread::finished, &loop, &QEventLoop::quit);
    job->start();
    loop.exec();
    const qint64 elapsed = timer.elapsed();
    QCoreApplication::processEvents();
    const qint64 prescribed = ProtocolClock::sleptMs();

    const bool intact = tx->firmwareLength == quint32(FirmwareSize)
        && std::equal(tx->externalFlash.begin(), tx->externalFlash.begin() + FlashSize,
                      image(FlashSize, 2).begin(), [](unsigned char a, char b) { return a == quint8(b); });
    std::printf("firmware update, %d KiB internal + %d KiB external flash (%d blocks)\n",
                FirmwareSize / 1024, FlashSize / 1024, (FirmwareSize + FlashSize) / 256);
    std::printf("  result:            %s (device memory %s)\n", qPrintable(result),
                intact ? "matches the images" : "DIFFERS");
    std::printf("  time:              %8.3f s\n", elapsed / 1000.0);
    std::printf("  prescribed waits:  %8.3f s\n", prescribed / 1000.0);
    std::printf("  overhead:          %8.3f s (%+.2f %%)\n", (elapsed - prescribed) / 1000.0,
                prescribed ? 100.0 * double(elapsed - prescribed) / double(prescribed) : 0.0);
    return result == QStringLiteral("更新成功") && intact ? 0 : 1;
}
