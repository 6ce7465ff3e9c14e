/*
 * Sets up the offline devices window: two tab buttons numbered through the "name" property, the
 * page stack built by DevicePageSet, and the window buttons. Every page change goes through
 * showPage, which marks DataManager offline and lets the page set switch the stack; tab clicks
 * also leave the device mode, page signals do not. Closing and returning both wait for the link
 * and send normal mode before the dialog ends.
 */
#include "devicepages/OffineForm.h"
#include "ui_OffineForm.h"

#include "Common/DataManager.h"
#include "UsbManage/PageHandshakes.h"
#include "devicepages/UpdateWidgetForm.h"
#include "shell/LinkWait.h"
#include "shell/WindowLooks.h"
#include "shell/WindowPlacement.h"

OffineForm::OffineForm(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::OffineForm)
{
    ui->setupUi(this);
    makeModalFrameless(this);
    centreOverTopLevel(this, "OnLineForm");

    tabButtons = {ui->pushButton02, ui->pushButton04};
    for (int i = 0; i < tabButtons.size(); ++i) {
        // Tab numbers start at 1: pushButton02 opens page 1 and pushButton04 page 2, and
        // onGoToPage reads the number back.
        tabButtons.at(i)->setProperty("name", i + 1);
        connect(tabButtons.at(i), SIGNAL(clicked()), this, SLOT(onGoToPage()));
    }
    addDeviceTabs(m_tabLooks, tabButtons);
    m_tabLooks.select(ui->pushButton02);

    ui->miniBtn->setStyleSheet(WindowLooks::minimiseButton());
    ui->canselBtn->setStyleSheet(WindowLooks::closeButton());
    connect(ui->miniBtn, SIGNAL(clicked()), this, SLOT(onMiniBtnFunction()));
    connect(ui->canselBtn, SIGNAL(clicked()), this, SLOT(onCanselBtnFunction()));
    connect(ui->returnBtn, SIGNAL(clicked()), this, SLOT(ReturnBtnFun()));

    // The built pages send their page-change signals to onSetQDevicesWidget, which shows the page
    // without leaving the mode.
    m_pages = DevicePageSet::build(this, ui->stackedWidget, true, SLOT(onSetQDevicesWidget(int)));
    m_pages.updatePage->setStopGif();
    importStartPage = m_pages.importStartPage;
    importListPage = m_pages.importListPage;
    exportStartPage = m_pages.exportStartPage;
    exportListPage = m_pages.exportListPage;
    updatePage = m_pages.updatePage;
    onSetQDevicesWidget(ExportStartPage);
}

OffineForm::~OffineForm()
{
    delete ui;
}

void OffineForm::onGoToPage()
{
    const QVariant name = sender() ? sender()->property("name") : QVariant();
    if (!name.isValid()) {
        // A sender without the property clears the tab highlight and shows no page.
        m_tabLooks.select(nullptr);
        return;
    }
    m_tabLooks.select(tabNamed(tabButtons, name.toInt()));
    showPage(name.toInt(), true);
}

void OffineForm::onSetQDevicesWidget(int index)
{
    showPage(index, false);
}

void OffineForm::showPage(int index, bool leaveMode)
{
    // Set on every page change, before the page is shown.
    DataManager::GetInstance()->isOfflineMode = true;
    m_pages.show(ui->stackedWidget, index, leaveMode);
}

void OffineForm::onMiniBtnFunction()
{
    setWindowState(Qt::WindowMinimized);
}

// The transmitter leaves this window in normal mode; while a job holds the link the window stays
// (the user has been told) and may be closed again.
void OffineForm::onCanselBtnFunction()
{
    if (!LinkWait::untilFree())
        return;
    sendNormalMode();
    reject();
}

void OffineForm::ReturnBtnFun()
{
    if (!LinkWait::untilFree())
        return;
    sendNormalMode();
    accept();
}
