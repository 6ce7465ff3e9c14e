#pragma once

#include <QString>

// The play/pause button of the help viewers shows the pause picture while playing.
inline QString playPauseStyle(bool paused)
{
    const QString normal = paused ? QStringLiteral(":/Img/startNormal.png") : QStringLiteral(":/Img/stopNormal.png");
    const QString hover = paused ? QStringLiteral(":/Img/startHover.png") : QStringLiteral(":/Img/stopHover.png");
    return QStringLiteral("QPushButton{border-image: url(%1); font: 16px \"Microsoft YaHei UI\";"
                          " color: rgb(32, 142, 227);}"
                          "QPushButton:hover{border-image: url(%2); color: white;"
                          " border: 1px solid #208EE3;}")
        .arg(normal, hover);
}
