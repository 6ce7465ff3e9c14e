#pragma once

// Whether the operating system reports a network connection. Nothing is sent to any server.
// Tests replace the system's answer to walk through losses and recoveries.
namespace NetworkState {

bool isOnline();

enum class Override { System, Online, Offline };
void setOverride(Override state);

} // namespace NetworkState
