#pragma once

#include "devicepages/DevicePageSet.h"
#include "shell/TabLooks.h"

#include <QDialog>
#include <QList>

class QPushButton;
namespace Ui { class OffineForm; }

// The offline devices window: model export and import without log-in, opened modally by the
// offline window. It holds the same five pages as the devices page (the firmware page is never
// shown) and opens their progress dialogs over itself.
class OffineForm : public QDialog
{
    Q_OBJECT
public:
    explicit OffineForm(QWidget* parent = nullptr);
    ~OffineForm() override;

    InputStartWidget* importStartPage;
    InputShowListForm* importListPage;
    OutputStartForm* exportStartPage;
    OutPutWidgetForm* exportListPage;
    UpdateWidgetForm* updatePage;
    QList<QPushButton*> tabButtons;

public slots:
    void ReturnBtnFun();
    void onMiniBtnFunction();
    void onCanselBtnFunction();
    void onGoToPage();
    void onSetQDevicesWidget(int index);

private:
    // A tab's click (`leaveMode`) also returns the transmitter to normal mode.
    void showPage(int index, bool leaveMode);

    Ui::OffineForm* ui;
    DevicePageSet m_pages;
    TabLooks m_tabLooks;
};
