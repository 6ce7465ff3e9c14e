#include "Common/NetworkState.h"

#include <QNetworkInterface>

namespace {
NetworkState::Override g_override = NetworkState::Override::System;
}

// Online when an interface other than loopback is up, running and has an address. Asked of the
// interfaces directly: a network configuration manager built for every check would make the wait
// box's two checks a second a large part of the idle program's cost.
bool NetworkState::isOnline()
{
    if (g_override != Override::System)
        return g_override == Override::Online;
    const auto needed = QNetworkInterface::IsUp | QNetworkInterface::IsRunning;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const QNetworkInterface::InterfaceFlags flags = interface.flags();
        if ((flags & needed) == needed && !(flags & QNetworkInterface::IsLoopBack)
            && !interface.addressEntries().isEmpty())
            return true;
    }
    return false;
}

void NetworkState::setOverride(Override state)
{
    g_override = state;
}
