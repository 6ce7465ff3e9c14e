/*
 * Plugs a new simulated transmitter, opens the link to it by vendor and product id, then empties
 * its request log under its own mutex. requests filters that log under the same lock. The
 * destructor closes the link before unplugging.
 */
#include "support/SimLink.h"

#include "support/TestSpeed.h"

#include "UsbManage/USBManager.h"

SimLink::SimLink(double speedup, std::uint16_t productId)
{
    setTestSpeedup(speedup);
    tx = SimBus::instance().plugNew(productId);
    // The product id is passed as upper-case hex, so 0x3f50 becomes "3F50".
    USBManager::GetInstance()->iniHidDevice(QStringLiteral("6B3D"),
                                            QString::number(productId, 16).toUpper());
    std::lock_guard<std::mutex> lock(tx->mutex());
    tx->requests.clear();
}

SimLink::~SimLink()
{
    USBManager::GetInstance()->onFunctionClose();
    SimBus::instance().unplugAll();
}

std::vector<SimRequest> SimLink::requests(std::uint32_t command) const
{
    std::lock_guard<std::mutex> lock(tx->mutex());
    std::vector<SimRequest> found;
    for (const SimRequest& request : tx->requests)
        if (request.command == command)
            found.push_back(request);
    return found;
}
