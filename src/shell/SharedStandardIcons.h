#pragma once

#include <QHash>
#include <QIcon>
#include <QProxyStyle>

// The application's style, handing out one icon per standard picture for the whole run. Qt's
// own dialogs (the file dialogs above all, made anew for every export and import) ask the style
// for their icons each time they are built; a new icon each time left new entries in the pixmap
// cache, so memory grew over a long session. Install once, before the first window.
class SharedStandardIcons : public QProxyStyle
{
public:
    static void install();

    QIcon standardIcon(StandardPixmap picture, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    mutable QHash<int, QIcon> m_icons;
};
