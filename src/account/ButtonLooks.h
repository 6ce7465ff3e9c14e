#pragma once

#include <QString>

// Looks shared by the account windows' buttons.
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

// The close and minimise buttons of a frameless window.
inline QString close()
{
    return QStringLiteral("QPushButton{border-image: url(:/Img/canselunselect.png);}"
                          "QPushButton:hover{border-image: url(':/Img/canselselect .png');}");
}

inline QString minimise()
{
    return QStringLiteral("QPushButton{border-image: url(:/Img/miniunselect.png);}"
                          "QPushButton:hover{border-image: url(:/Img/miniselect.png);}");
}

} // namespace ButtonLooks
