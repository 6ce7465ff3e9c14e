// Transmitter firmware update with real protocol timing against the simulated transmitter:
// a 256 KiB internal image and 1 MiB of external flash. Prints the time the update took next to
// the floor the protocol itself sets (send pacing, erase and CRC sleeps), counted here from the
// protocol's numbers, the overhead beyond it, and how much of that overhead this machine's late
// wake-ups from the prescribed sleeps explain. Debug lines are dropped unless TAVLEX_BENCH_LOG=1.
#include "Common/DataManager.h"
#include "SimBus.h"
#include "SleepCost.h"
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

constexpr int FirmwareSize = 256 * 1024;
constexpr int FlashSize = 1024 * 1024;

// The protocol's own numbers: every send sleeps 1 ms before and 10 ms after its write; blocks of
// 256 bytes; the external flash is erased in units of 64 KiB.
constexpr int SendMs = 11;
constexpr int Block = 256;
constexpr int EraseUnit = 0x10000;
// The internal erase: a 35 ms pause before each pass, 5 s after the erase command; the reply
// is taken in the second pass; then 10 ms.
constexpr int EraseMs = 35 + 5000 + 35 + 10;
// 10 ms after the internal blocks and 10 ms after the CRC-16 is computed, 10 ms after the
// flash erase and after the external blocks; 2 s after the CRC-32 request.
constexpr int PausesMs = 10 + 10 + 10 + 10;
constexpr int Crc32SleepMs = 2000;

constexpr int ceilDiv(int a, int b) { return (a + b - 1) / b; }

// Mode, erase, the internal blocks, CRC-16, the flash erase blocks, the external blocks, CRC-32
// and reset: one send each, every reply answered at once.
constexpr int Sends = 1 + 1 + ceilDiv(FirmwareSize, Block) + 1 + ceilDiv(FlashSize, EraseUnit)
    + ceilDiv(FlashSize, Block) + 1 + 1;
constexpr int FloorMs = Sends * SendMs + EraseMs + PausesMs + Crc32SleepMs;
// Two sleeps per send; the erase's four (35 ms, 5 s, 35 ms, 10 ms), the four pauses and the
// CRC-32 wait.
constexpr int Sleeps = 2 * Sends + 4 + 4 + 1;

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

    auto* job = new SendorUpdateThread("fw.bin", "flash.bin");
    QString result;
    QObject::connect(job, &SendorUpdateThread::sendCusse, [&](const QString& text) { result = text; });
    QObject::connect(job, &SendorUpdateThread::sendError, [&](const QString& text) { result = text; });

    QElapsedTimer timer;
    timer.start();
    QEventLoop loop;
    QObject::connect(job, &QThread::finished, &loop, &QEventLoop::quit);
    job->start();
    loop.exec();
    const qint64 elapsed = timer.elapsed();
    QCoreApplication::processEvents();
    const qint64 protocolFloor = FloorMs;
    const double overshootMs = sleepOvershootMs();

    const bool intact = tx->firmwareLength == quint32(FirmwareSize)
        && std::equal(tx->externalFlash.begin(), tx->externalFlash.begin() + FlashSize,
                      image(FlashSize, 2).begin(), [](unsigned char a, char b) { return a == quint8(b); });
    std::printf("firmware update, %d KiB internal + %d KiB external flash (%d blocks)\n",
                FirmwareSize / 1024, FlashSize / 1024, (FirmwareSize + FlashSize) / 256);
    std::printf("  result:            %s (device memory %s)\n", qPrintable(result),
                intact ? "matches the images" : "DIFFERS");
    std::printf("  time:              %8.3f s\n", elapsed / 1000.0);
    std::printf("  protocol floor:    %8.3f s\n", protocolFloor / 1000.0);
    std::printf("  overhead:          %8.3f s (%+.2f %%)\n", (elapsed - protocolFloor) / 1000.0,
                100.0 * double(elapsed - protocolFloor) / double(protocolFloor));
    std::printf("  of it this machine's sleeping: %d sleeps x %.3f ms each late now = %.3f s\n", Sleeps,
                overshootMs, Sleeps * overshootMs / 1000.0);
    return result == QStringLiteral("更新成功") && intact ? 0 : 1;
}
