/*
 * Remembers per tab which look it last set, and touches a tab's style sheet and icon only when
 * select() changes that look.
 */
#include "shell/TabLooks.h"

#include "shell/ResourceIcons.h"

#include <QPushButton>

void TabLooks::add(QPushButton* tab, const Look& normal, const Look& selected)
{
    m_tabs.append({tab, normal, selected, -1});
}

void TabLooks::select(const QPushButton* chosen)
{
    for (Tab& tab : m_tabs) {
        // A null `chosen` matches no tab, so every tab gets the normal look.
        const int wanted = tab.button == chosen ? 1 : 0;
        if (tab.shown == wanted)
            continue;
        const Look& look = wanted ? tab.selected : tab.normal;
        tab.button->setStyleSheet(look.styleSheet);
        tab.button->setIcon(ResourceIcons::icon(look.picture));
        tab.shown = wanted;
    }
}
