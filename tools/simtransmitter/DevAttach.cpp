// Linked only into the development build of the application: plugs one simulated transmitter
// in before the program starts, so the device pages have something to talk to.
//   TAVLEX_SIM_TRANSMITTER unset   -> product ID 0x5750
//   TAVLEX_SIM_TRANSMITTER=3f50    -> that product ID (hexadecimal)
//   TAVLEX_SIM_TRANSMITTER=none    -> nothing attached
//   TAVLEX_SIM_RECEIVER=off        -> its receiver is switched off (the model pages refuse to
//                                     work while a receiver is on; the receiver update needs it)
#include "SimBus.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct DevAttach
{
    DevAttach()
    {
        const char* choice = std::getenv("TAVLEX_SIM_TRANSMITTER");
        if (choice && std::strcmp(choice, "none") == 0)
            return;
        std::uint16_t productId = SimTransmitter::DefaultProductId;
        if (choice && *choice) {
            char* end = nullptr;
            const unsigned long value = std::strtoul(choice, &end, 16);
            if (end && *end == '\0' && value > 0 && value <= 0xFFFF)
                productId = std::uint16_t(value);
        }
        auto tx = SimBus::instance().plugNew(productId);
        const char* receiver = std::getenv("TAVLEX_SIM_RECEIVER");
        tx->receiver.linked = !(receiver && std::strcmp(receiver, "off") == 0);
        // Some models to export: 30 slots, the first 24 in use.
        tx->modelStore.format(30, 0x800, 300);
        for (int slot = 0; slot < 24; ++slot)
            tx->modelStore.store(slot, "Model " + std::to_string(slot + 1), std::uint8_t(slot * 13 + 1));
    }
};

const DevAttach attach;

}  // namespace
