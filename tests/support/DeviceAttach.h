#pragma once

#include "Common/DataManager.h"
#include "SimBus.h"

#include <memory>

// Attaches a simulated transmitter the way the home page does when it finds one: opens the
// link, publishes the product-table row and the catalogue entry of its model, and runs the
// identification job unseen (without signals) to its end.
namespace DeviceAttach {

// `row` is the transmitter's row of the product table (model, product ID, flags).
void attach(const std::shared_ptr<SimTransmitter>& tx, const SendorContent& row);
// Closes the link and unplugs every simulated transmitter.
void detachAll();

}  // namespace DeviceAttach
