/*
 * Hosts the tab buttons over the page stack: each tab gets its index as the "name" property and is
 * registered with the TabLooks, and DevicePageSet builds the pages into the stack with page
 * requests routed to onSetQDevicesWidget. Tab clicks and page requests both go through
 * m_pages.show, with the tab looks kept in step; the page pointers are copied out of the set for
 * outside use.
 */
#include "devicepages/QDevicesWidgetForm.h"
#include "ui_QDevicesWidgetForm.h"

#include "devicepages/UpdateWidgetForm.h"
#include "shell/WindowDrag.h"

#include <QMouseEvent>

QDevicesWidgetForm::QDevicesWidgetForm(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::QDevicesWidgetForm)
{
    ui->setupUi(this);
    const QList<QPushButton*> all = tabs();
    for (int i = 0; i < all.size(); ++i) {
        // The "name" is the tab's index, 0 to 2, which tabNamed and m_pages.show take back.
        all.at(i)->setProperty("name", i);
        connect(all.at(i), SIGNAL(clicked()), this, SLOT(onGoToPage()));
    }
    addDeviceTabs(m_tabLooks, all);
    m_tabLooks.select(ui->pushButton01);

    m_pages = DevicePageSet::build(this, ui->stackedWidget, false, SLOT(onSetQDevicesWidget(int)));
    // The update page's own page request also comes here.
    connect(m_pages.updatePage, SIGNAL(onSetCurrentIndex01(int)), this, SLOT(onSetQDevicesWidget(int)));
    importStartPage = m_pages.importStartPage;
    importListPage = m_pages.importListPage;
    exportStartPage = m_pages.exportStartPage;
    exportListPage = m_pages.exportListPage;
    updatePage = m_pages.updatePage;
}

QDevicesWidgetForm::~QDevicesWidgetForm()
{
    delete ui;
}

QList<QPushButton*> QDevicesWidgetForm::tabs() const
{
    return {ui->pushButton01, ui->pushButton02, ui->pushButton03};
}

void QDevicesWidgetForm::onGoToPage()
{
    const QVariant name = sender() ? sender()->property("name") : QVariant();
    if (!name.isValid()) {
        // A call not from a tab clears the tab selection.
        m_tabLooks.select(nullptr);
        return;
    }
    m_tabLooks.select(tabNamed(tabs(), name.toInt()));
    m_pages.show(ui->stackedWidget, name.toInt(), true);
}

void QDevicesWidgetForm::onSetQDevicesWidget(int index)
{
    // A request for the export start page also selects the export tab.
    if (index == ExportStartPage)
        m_tabLooks.select(ui->pushButton02);
    m_pages.show(ui->stackedWidget, index);
}

void QDevicesWidgetForm::onInitBtn(QString file, QString expor, QString impor)
{
    Q_UNUSED(file)
    ui->pushButton02->setVisible(expor == QLatin1String("1"));
    ui->pushButton03->setVisible(impor == QLatin1String("1"));
}

void QDevicesWidgetForm::onSetQDevicesForm(int index)
{
    if (index == 100 || index == FirmwarePage) {
        m_tabLooks.select(ui->pushButton01);
        ui->stackedWidget->setCurrentIndex(FirmwarePage);
        return;
    }
    ui->stackedWidget->setCurrentIndex(index);
}

void QDevicesWidgetForm::onInitWidget()
{
    // The export check runs after the import one; import start is not export list, so the first
    // step never triggers the second.
    if (ui->stackedWidget->currentIndex() == ImportListPage)
        ui->stackedWidget->setCurrentIndex(ImportStartPage);
    if (ui->stackedWidget->currentIndex() == ExportListPage)
        ui->stackedWidget->setCurrentIndex(ExportStartPage);
}

// Presses stay on this page, so the main window's drag-to-move starts only outside it.
void QDevicesWidgetForm::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void QDevicesWidgetForm::mouseMoveEvent(QMouseEvent*)
{
}

// A release ends any drag cursor with the arrow.
void QDevicesWidgetForm::mouseReleaseEvent(QMouseEvent* event)
{
    settleArrowCursor();
    QWidget::mouseReleaseEvent(event);
}
