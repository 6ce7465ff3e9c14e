#pragma once

#include <QString>

// Style sheets that several device pages share. Check box indicators are drawn as border
// pictures: an "image" in a style sheet becomes a new icon each time the sheet is read, that is
// for every box made, and each new icon left new entries in Qt's pixmap cache; a border picture
// is read through Qt's pixmap cache by its file name and shared. The pictures have the
// indicator's size, so either way draws the same pixels.
namespace PageStyles {

// A model check box of the export page and the import slot assignment.
inline QString modelBox()
{
    return QStringLiteral(
        "QCheckBox{font: 14px \"Microsoft YaHei UI\"; color: rgb(144, 204, 255); border: 0px solid #1c4f91;"
        " border-image: url(:/Img/NormalFirmwarelist.png); spacing: 5px;}"
        "QCheckBox::indicator{width: 20px; height: 20px; margin-left: 10px;}"
        "QCheckBox::indicator:unchecked{border-image: url(:/Img/AllCheck.png);}"
        "QCheckBox::indicator:unchecked:hover{border-image: url(:/Img/EnterCheck.png);}"
        "QCheckBox::indicator:unchecked:pressed{border-image: url(:/Img/DisCheck.png);}"
        "QCheckBox::indicator:checked{border-image: url(:/Img/DisCheck.png);}"
        "QCheckBox::indicator:checked:hover{border-image: url(:/Img/DisCheck.png);}"
        "QCheckBox::indicator:checked:pressed{border-image: url(:/Img/AllCheck.png);}");
}

// A model check box that was used up by an add of the import slot assignment.
inline QString greyedModelBox()
{
    return QStringLiteral(
        "QCheckBox{font: 14px \"Microsoft YaHei UI\"; color: #19518a; border: 0px solid #1c4f91;"
        " border-image: url(:/Img/NormalFirmwarelist.png); spacing: 5px;}"
        "QCheckBox::indicator{width: 20px; height: 20px; margin-left: 10px; border-image: url(:/Img/DisCheck.jpg);}");
}

// The select-all box.
inline QString selectAllBox()
{
    return QStringLiteral(
        "QCheckBox{font: 14px \"Microsoft YaHei UI\"; color: rgb(144, 204, 255); background: transparent;}"
        "QCheckBox::indicator{width: 20px; height: 20px;}"
        "QCheckBox::indicator:unchecked{border-image: url(:/Img/AllCheck.png);}"
        "QCheckBox::indicator:unchecked:hover{border-image: url(:/Img/EnterCheck.png);}"
        "QCheckBox::indicator:unchecked:pressed{border-image: url(:/Img/DisCheck.png);}"
        "QCheckBox::indicator:checked{border-image: url(:/Img/DisCheck.png);}"
        "QCheckBox::indicator:checked:pressed{border-image: url(:/Img/AllCheck.png);}");
}

// The tabs of the devices page and the offline devices window: 0 firmware, 1 export, 2 import.
// Their icons are set apart from the style sheet (see shell/TabLooks.h).
inline QString deviceTab(bool selected)
{
    if (selected)
        return QStringLiteral("QPushButton{border-image: url(:/Img/enterBtn.png); color: #52DCFF;"
                              " font: 16px \"Microsoft YaHei UI\";}");
    return QStringLiteral("QPushButton{border-image: url(:/Img/NoenterBtn.png); color: rgb(28, 99, 164);"
                          " font: 16px \"Microsoft YaHei UI\";}"
                          "QPushButton:hover{border-image: url(:/Img/enterBtn.png); color: #52dcff;}");
}

inline QString deviceTabIcon(int tab, bool selected)
{
    static const char* const normalIcons[] = {":/Img/updateListEnter.png", ":/Img/modelOutputEnter.png",
                                              ":/Img/modelInputEnter.png"};
    static const char* const selectedIcons[] = {":/Img/updateListHover.png", ":/Img/modelOutputHover.png",
                                                ":/Img/modelInputHover.png"};
    const int i = qBound(0, tab, 2);
    return QLatin1String(selected ? selectedIcons[i] : normalIcons[i]);
}

}  // namespace PageStyles
