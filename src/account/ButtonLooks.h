#pragma once

#include <QString>

// The looks of the account windows' code buttons.
namespace ButtonLooks {

// A code button ready to send, and counting down after a send.
inline QString codeReady()
{
    return QStringLiteral("QPushButton{background: white; color: rgb(26, 162, 231); font: 14px \"Microsoft YaHei UI\"; border: none;}");
}

inline QString codeCounting()
{
    return QStringLiteral("QPushButton{background: #022a5d; color: #19518A; font: 14px \"Microsoft YaHei UI\"; border: none;}");
}

} // namespace ButtonLooks
