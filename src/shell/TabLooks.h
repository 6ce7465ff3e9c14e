#pragma once

#include <QList>
#include <QString>

class QPushButton;

// The looks of a row of tab buttons: each tab has a normal and a selected look (style sheet and
// icon picture). A tab is restyled only when its look changes, and its icons are the shared ones
// of ResourceIcons, also for a window made anew at every opening: setting a style sheet again
// re-polishes the button, and every new icon fills the pixmap cache anew, so restyling on every
// page switch made memory grow with each switch.
class TabLooks
{
public:
    struct Look
    {
        QString styleSheet;
        QString picture;  // one of the program's compiled-in pictures
    };

    // Adds a tab; it shows neither look until the first select().
    void add(QPushButton* tab, const Look& normal, const Look& selected);
    // Gives `chosen` the selected look and every other tab the normal look; null selects none.
    void select(const QPushButton* chosen);

private:
    struct Tab
    {
        QPushButton* button;
        Look normal;
        Look selected;
        int shown;  // -1 none yet, 0 normal, 1 selected
    };
    QList<Tab> m_tabs;
};
