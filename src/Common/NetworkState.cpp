#include "Common/NetworkState.h"

#include <QNetworkConfigurationManager>

namespace {
NetworkState::Override g_override = NetworkState::Override::System;
}

bool NetworkState::isOnline()
{
    if (g_override != Override::System)
        return g_override == Override::Online;
    // Deprecated in Qt 5.15 but still the one call that asks the system without sending anything.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QNetworkConfigurationManager manager;
    return manager.isOnline();
    QT_WARNING_POP
}

void NetworkState::setOverride(Override state)
{
    g_override = state;
}
