/*
 * Creates the five device pages shared by the devices page and the offline devices window, wires
 * their page-change and restart signals, and switches between them. build() stacks the pages so
 * that each page's stack index equals its eDevicesPage value, which show() relies on. The two tab
 * helpers find and style a container's tabs by the page index each tab keeps in its "name"
 * property.
 */
#include "devicepages/DevicePageSet.h"

#include "UsbManage/PageHandshakes.h"
#include "devicepages/DevicePages.h"
#include "devicepages/InputShowListForm.h"
#include "devicepages/InputStartWidget.h"
#include "devicepages/OutPutWidgetForm.h"
#include "devicepages/OutputStartForm.h"
#include "devicepages/PageStyles.h"
#include "devicepages/UpdateWidgetForm.h"
#include "shell/LinkWait.h"
#include "shell/TabLooks.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QVariant>

DevicePageSet DevicePageSet::build(QWidget* owner, QStackedWidget* stack, bool offline, const char* switchTo)
{
    DevicePageSet pages;
    pages.updatePage = new UpdateWidgetForm(owner);
    pages.updatePage->isOffline = offline;
    pages.exportStartPage = new OutputStartForm(owner);
    pages.exportStartPage->isOffline = offline;
    QObject::connect(pages.exportStartPage, SIGNAL(nextWidget(int)), owner, switchTo);
    pages.exportListPage = new OutPutWidgetForm(owner);
    pages.exportListPage->isOffline = offline;
    // A list page's restartWidget triggers its start page's button slot. Connections made with
    // SIGNAL/SLOT strings are checked only at run time.
    QObject::connect(pages.exportListPage, SIGNAL(restartWidget()), pages.exportStartPage,
                     SLOT(on_pushButton_clicked()));
    QObject::connect(pages.exportListPage, SIGNAL(nextWidget(int)), owner, switchTo);
    pages.importStartPage = new InputStartWidget(owner);
    pages.importStartPage->isOffline = offline;
    QObject::connect(pages.importStartPage, SIGNAL(nextWidget(int)), owner, switchTo);
    pages.importListPage = new InputShowListForm(owner);
    pages.importListPage->isOffline = offline;
    QObject::connect(pages.importListPage, SIGNAL(restartWidget()), pages.importStartPage,
                     SLOT(on_pushButton_clicked()));

    // The order of addWidget gives indexes 0 to 4 as in eDevicesPage; changing it breaks show()
    // and the owner's switchTo slot.
    stack->addWidget(pages.updatePage);
    stack->addWidget(pages.exportStartPage);
    stack->addWidget(pages.importStartPage);
    stack->addWidget(pages.exportListPage);
    stack->addWidget(pages.importListPage);
    // The firmware page is shown first.
    stack->setCurrentIndex(FirmwarePage);
    return pages;
}

void DevicePageSet::show(QStackedWidget* stack, int index, bool leaveMode) const
{
    // List pages are rebuilt before they become current, so they show fresh content.
    if (index == ImportListPage)
        importListPage->initWidget();
    else if (index == ExportListPage)
        exportListPage->initWidget();
    stack->setCurrentIndex(index);
    // The link wait runs only for a tab click or a start page. If LinkWait::untilFree returns
    // false, both actions are skipped while the page stays shown.
    const bool startPage = index == ExportStartPage || index == ImportStartPage;
    // The page is shown before the wait, so that the busy cursor stands over the page asked for.
    if (!(leaveMode || startPage) || !LinkWait::untilFree())
        return;
    if (leaveMode)
        sendNormalMode();
    if (startPage)
        DevicePages::receiverCheckPasses();
}

void addDeviceTabs(TabLooks& looks, const QList<QPushButton*>& tabs)
{
    for (QPushButton* tab : tabs) {
        // A tab without a numeric "name" property reads as 0, the firmware page index.
        const int index = tab->property("name").toInt();
        looks.add(tab, {PageStyles::deviceTab(false), PageStyles::deviceTabIcon(index, false)},
                  {PageStyles::deviceTab(true), PageStyles::deviceTabIcon(index, true)});
    }
}

QPushButton* tabNamed(const QList<QPushButton*>& tabs, int index)
{
    for (QPushButton* tab : tabs) {
        // When several tabs share a name, the first one is returned.
        if (tab->property("name").toInt() == index)
            return tab;
    }
    return nullptr;
}
