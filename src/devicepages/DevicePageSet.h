#pragma once

#include <QObject>

class InputShowListForm;
class InputStartWidget;
class OutPutWidgetForm;
class OutputStartForm;
class QPushButton;
class QStackedWidget;
class TabLooks;
class UpdateWidgetForm;

// Page indexes of the devices page's stack, the same in the offline devices window.
enum eDevicesPage {
    FirmwarePage = 0,
    ExportStartPage = 1,
    ImportStartPage = 2,
    ExportListPage = 3,
    ImportListPage = 4,
};

// The five pages that the devices page and the offline devices window both hold, in the same
// order, and what the two containers do alike with them.
struct DevicePageSet
{
    InputStartWidget* importStartPage = nullptr;
    InputShowListForm* importListPage = nullptr;
    OutputStartForm* exportStartPage = nullptr;
    OutPutWidgetForm* exportListPage = nullptr;
    UpdateWidgetForm* updatePage = nullptr;

    // Creates the pages as children of `owner` (offline pages open their jobs over the offline
    // devices window), lets each list page's refresh run its start page, lets every page that
    // asks for another one reach `switchTo` (a slot of the owner taking the page index), and
    // stacks them in page order.
    static DevicePageSet build(QWidget* owner, QStackedWidget* stack, bool offline, const char* switchTo);

    // Shows page `index` at once (a list page is rebuilt first). Then, in one wait for the link,
    // a tab's click (`leaveMode`) returns the transmitter to normal mode, and entering a start
    // page runs the receiver check.
    void show(QStackedWidget* stack, int index, bool leaveMode = false) const;
};

// Adds the tabs of a container (each names its page in the property "name") with their looks.
void addDeviceTabs(TabLooks& looks, const QList<QPushButton*>& tabs);
// The tab among `tabs` whose "name" is `index`; null when there is none.
QPushButton* tabNamed(const QList<QPushButton*>& tabs, int index);
