// Linked only into the development build of the application: plugs one simulated transmitter
// in before the program starts, so the device pages have something to talk to.
//   TAVLEX_SIM_TRANSMITTER unset   -> product ID 0x5750
//   TAVLEX_SIM_TRANSMITTER=3f50    -> that product ID (hexadecimal)
//   TAVLEX_SIM_TRANSMITTER=none    -> nothing attached
#include "SimBus.h"

#include <cstdlib>
#include <cstring>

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
        SimBus::instance().plugNew(productId);
    }
};

const DevAttach attach;

}  // namespace
