#include "SimModelStore.h"

#include "SimTransmitter.h"

void installModelStoreHandlers(SimTransmitter&)
{
    // The model-store commands are answered by handlers registered here; until then the
    // transmitter stays silent on them, as one whose model memory does not answer.
}
