#pragma once

#include <QString>

// Style sheets that windows of every area share.
namespace WindowLooks {

// A button drawn by a picture, and by another while the pointer is over it.
inline QString pictureButton(const QString& picture, const QString& hoverPicture)
{
    return QStringLiteral("QPushButton{border-image: url(%1);}QPushButton:hover{border-image: url(%2);}")
        .arg(picture, hoverPicture);
}

// The close button of frameless windows (the hover picture's name holds a blank).
inline QString closeButton()
{
    return pictureButton(QStringLiteral(":/Img/canselunselect.png"), QStringLiteral(":/Img/canselselect .png"));
}

inline QString minimiseButton()
{
    return pictureButton(QStringLiteral(":/Img/miniunselect.png"), QStringLiteral(":/Img/miniselect.png"));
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
