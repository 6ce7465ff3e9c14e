// Export and import of 30 models against the simulated transmitter in real time, each printed
// next to the floor the protocol itself sets for it, counted from the protocol's own numbers, and
// next to what this machine's late wake-ups from the prescribed sleeps add.
#include "Common/DataManager.h"
#include "SimBus.h"
#include "SleepCost.h"
#include "UsbManage/InputStartThread.h"
#include "UsbManage/InputThread.h"
#include "UsbManage/OutputThread.h"
#include "UsbManage/ProtocolClock.h"
#include "UsbManage/USBManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

constexpr int Models = 30;
constexpr int ModelSize = 0x800;
constexpr int SystemSize = 300;
constexpr int Chunk = 256;
// Every send sleeps 1 ms before and 10 ms after the write.
constexpr int SendMs = 11;
// Export: 10 ms pause after each chunk request.
constexpr int ExportChunkPauseMs = 10;
// Import: the transfer-mode window is always waited out.
constexpr int ModeWindowMs = 500;

constexpr int chunks(int bytes)
{
    return (bytes + Chunk - 1) / Chunk;
}

// The protocol's waits of a job, and how many sleeps they take.
struct Waits
{
    int ms;
    int sleeps;
};

// Link state, mode, storage; one name request per model; the system block; per model one
// storage request and its chunks. A pause follows every chunk request.
constexpr Waits exportWaits()
{
    const int chunkRequests = chunks(SystemSize) + Models * chunks(ModelSize);
    const int sends = 3 + Models + Models + chunkRequests;
    return {sends * SendMs + chunkRequests * ExportChunkPauseMs, 2 * sends + chunkRequests};
}

// Mode window (its sends fall inside it); layout; system block; per model its chunks and its
// name; the commit.
constexpr Waits importWaits()
{
    const int sends = 1 + chunks(SystemSize) + Models * (chunks(ModelSize) + 1) + 1;
    return {ModeWindowMs + sends * SendMs, 2 * sends};
}

std::shared_ptr<SimTransmitter> attach(bool filled)
{
    auto tx = std::make_shared<SimTransmitter>(0x5750);
    tx->receiver.linked = false;
    tx->modelStore.format(Models, ModelSize, SystemSize);
    for (int slot = 0; filled && slot < Models; ++slot)
        tx->modelStore.store(slot, "Model " + std::to_string(slot), std::uint8_t(slot));
    SimBus::instance().plug(tx);
    USBManager::GetInstance()->iniHidDevice("6B3D", "5750");
    DataManager::GetInstance()->connectedPid = 0x5750;
    return tx;
}

void detach()
{
    USBManager::GetInstance()->onFunctionClose();
    SimBus::instance().unplugAll();
}

void print(QTextStream& out, const char* what, qint64 ms, const Waits& waits, double overshootMs)
{
    out << QString("%1  %2 ms   protocol floor %3 ms   overhead %4 %\n")
               .arg(what, -20)
               .arg(ms, 6)
               .arg(waits.ms, 6)
               .arg(100.0 * (ms - waits.ms) / waits.ms, 5, 'f', 1)
           << QString("%1  of it this machine's sleeping: %2 sleeps x %3 ms each late now = %4 ms\n")
                  .arg("", -20)
                  .arg(waits.sleeps)
                  .arg(overshootMs, 0, 'f', 3)
                  .arg(waits.sleeps * overshootMs, 0, 'f', 0);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The link's per-frame debug lines would measure the terminal, not the protocol.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg)
            fprintf(stderr, "%s\n", qPrintable(text));
    });
    ProtocolClock::setSpeedup(1);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString path = dir.filePath("bench.kqmdl");
    DataManager& data = *DataManager::GetInstance();

    attach(true);
    for (int slot = 0; slot < Models; ++slot) {
        const QByteArray name = QByteArray("Model ") + QByteArray::number(slot);
        data.exportModels.append(
            {QString::fromLatin1(name + QByteArray(20 - name.size(), '\0')), slot, 1});
    }
    QString ending;
    OutputThread exportJob(path);
    QObject::connect(&exportJob, &OutputThread::sendCusse, [&](const QString& t) { ending = t; });
    QObject::connect(&exportJob, &OutputThread::sendError, [&](const QString& t) { ending = t; });
    QElapsedTimer clock;
    clock.start();
    exportJob.start();
    exportJob.wait();
    const qint64 exportMs = clock.elapsed();
    QCoreApplication::processEvents();
    out << "export: " << ending << "\n";
    detach();

    auto target = attach(false);
    InputStartThread load(path);
    load.start();
    load.wait();
    data.importSlotMap.clear();
    for (int k = 0; k < Models; ++k)
        data.importSlotMap << k;
    data.importModelNames = data.importNames;
    InputThread importJob;
    QObject::connect(&importJob, &InputThread::sendCusse, [&](const QString& t) { ending = t; });
    QObject::connect(&importJob, &InputThread::sendError, [&](const QString& t) { ending = t; });
    clock.restart();
    importJob.start();
    importJob.wait();
    const qint64 importMs = clock.elapsed();
    QCoreApplication::processEvents();
    out << "import: " << ending << "\n";
    detach();

    out << QString("%1 models of %2 bytes, system block of %3 bytes, real time\n")
               .arg(Models).arg(ModelSize).arg(SystemSize);
    const double overshootMs = sleepOvershootMs();
    print(out, "export of 30 models", exportMs, exportWaits(), overshootMs);
    print(out, "import of 30 models", importMs, importWaits(), overshootMs);
    return 0;
}
