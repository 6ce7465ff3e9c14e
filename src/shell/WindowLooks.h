#pragma once

#include <QString>

// Style sheets that windows of every area share.
namespace WindowLooks {

// The close button of frameless windows (the hover picture's name holds a blank).
inline QString closeButton()
{
    return QStringLiteral("QPushButton{border-image:url(:/Img/canselunselect.png);}"
                          "QPushButton:hover{border-image:url(:/Img/canselselect .png);}");
}

inline QString minimiseButton()
{
    return QStringLiteral("QPushButton{border-image:url(:/Img/miniunselect.png);}"
                          "QPushButton:hover{border-image:url(:/Img/miniselect.png);}");
}

// A tab button of the personal centre and the repair centre.
inline QString tabButton(bool selected)
{
    if (selected)
        return QStringLiteral(
            "QPushButton{border-image: url(:/Img/enterBtn.png); color: #52DCFF; font: 16px \"Microsoft YaHei UI\";}");
    return QStringLiteral(
        "QPushButton{border-image: url(:/Img/NoenterBtn.png); color: rgb(28, 99, 164); font: 16px \"Microsoft YaHei UI\";}"
        "QPushButton:hover{border-image: url(:/Img/enterBtn.png); color: #52DCFF;}");
}

} // namespace WindowLooks
