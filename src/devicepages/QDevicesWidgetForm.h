#pragma once

#include "devicepages/DevicePageSet.h"
#include "shell/TabLooks.h"

#include <QWidget>

class QPushButton;
namespace Ui { class QDevicesWidgetForm; }

// Page 1 of the main window: three tabs (firmware update, model export, model import) over a
// stack of five pages. A tab click returns the transmitter to normal mode; entering a start
// page of the export or the import runs the receiver check.
class QDevicesWidgetForm : public QWidget
{
    Q_OBJECT
public:
    explicit QDevicesWidgetForm(QWidget* parent = nullptr);
    ~QDevicesWidgetForm() override;

    // 100 or 0: firmware tab selected and the firmware page shown; any other index shows that
    // page as it is.
    void onSetQDevicesForm(int index);
    // Back from a list page to its start page.
    void onInitWidget();

    InputStartWidget* importStartPage;
    InputShowListForm* importListPage;
    OutputStartForm* exportStartPage;
    OutPutWidgetForm* exportListPage;
    UpdateWidgetForm* updatePage;

public slots:
    void onGoToPage();
    void onSetQDevicesWidget(int index);
    // Shows the export and import tabs the attached transmitter offers ("1"); `file` is unused.
    void onInitBtn(QString file, QString expor, QString impor);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    Ui::QDevicesWidgetForm* ui;
    QList<QPushButton*> tabs() const;

    DevicePageSet m_pages;
    TabLooks m_tabLooks;
};
