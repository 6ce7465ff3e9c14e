#pragma once

#include <QString>

// The play/pause button of the help viewers shows the pause picture while playing.
inline QString playPauseStyle(bool paused)
{
    const QString picture = paused ? QStringLiteral("start") : QStringLiteral("stop");
    return QStringLiteral("QPushButton{border-image: url(:/Img/%1Normal.png); font: 16px \"Microsoft YaHei UI\";"
                          " color: rgb(32, 142, 227);}"
                          "QPushButton:hover{border-image: url(:/Img/%1Hover.png); color: white;"
                          " border: 1px solid #208EE3;}")
        .arg(picture);
}
