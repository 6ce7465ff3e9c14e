#include "shell/SharedStandardIcons.h"

#include <QApplication>
#include <QGuiApplication>

void SharedStandardIcons::install()
{
    QApplication::setStyle(new SharedStandardIcons);
}

QIcon SharedStandardIcons::standardIcon(StandardPixmap picture, const QStyleOption* option,
                                        const QWidget* widget) const
{
    // An option can ask for another look; only the plain request is shared. The arrows follow the
    // layout direction, which is part of the key.
    if (option)
        return QProxyStyle::standardIcon(picture, option, widget);
    const int key = int(picture) * 2 + (QGuiApplication::layoutDirection() == Qt::RightToLeft ? 1 : 0);
    auto found = m_icons.constFind(key);
    if (found == m_icons.constEnd())
        found = m_icons.insert(key, QProxyStyle::standardIcon(picture, nullptr, widget));
    return *found;
}
