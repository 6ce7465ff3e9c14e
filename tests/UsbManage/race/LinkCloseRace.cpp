// The link closed by one thread while another exchanges through it, built with ThreadSanitizer:
// every look at the handle and the open flag must happen under the link's lock, or the
// sanitizer reports a data race and the run fails. Plain std::threads drive it, since Qt's own
// locks are not instrumented and would give false reports.
#include "SimBus.h"
#include "UsbManage/DeviceCommands.h"
#include "UsbManage/DeviceExchange.h"
#include "UsbManage/ProtocolClock.h"
#include "UsbManage/USBManager.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

int main()
{
    qInstallMessageHandler(quiet);
    ProtocolClock::setSpeedup(20);
    USBManager* link = USBManager::GetInstance();
    auto tx = SimBus::instance().plugNew();
    int exchanges = 0;
    for (int round = 0; round < 40; ++round) {
        link->iniHidDevice("6B3D", "5750");
        if (!link->isOpened) {
            std::fprintf(stderr, "the simulated transmitter did not open\n");
            return 1;
        }
        std::atomic<bool> stop{false};
        std::thread worker([&] {
            while (!stop) {
                sendCommand(link, CmdGetTxUid);
                link->readBuffReport();
                sendCommand(link, CmdGetLinkState);
                link->readBuff();
                link->readBuffLast(20);
                ++exchanges;
            }
        });
        std::this_thread::sleep_for(std::chrono::microseconds(500 + 250 * (round % 8)));
        link->onFunctionClose();
        stop = true;
        worker.join();
    }
    if (SimBus::instance().openHandles() != 0 || exchanges == 0) {
        std::fprintf(stderr, "handles left open: %d, exchanges: %d\n",
                     SimBus::instance().openHandles(), exchanges);
        return 1;
    }
    return 0;
}
