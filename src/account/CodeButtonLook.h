#pragma once

#include <QString>

// The two looks of a code button: ready to send, and counting down after a send.
namespace CodeButtonLook {

inline QString ready()
{
    return QStringLiteral("QPushButton{background: white; color: rgb(26, 162, 231); font: 14px \"Microsoft YaHei UI\"; border: none;}");
}

inline QString counting()
{
    return QStringLiteral("QPushButton{background: #022a5d; color: #19518A; font: 14px \"Microsoft YaHei UI\"; border: none;}");
}

} // namespace CodeButtonLook
