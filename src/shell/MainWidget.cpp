/*
 * Builds the main window: a stacked widget holding the five pages in eWidget order, a row of page
 * buttons whose "name" property carries that index, and a person menu. Every page switch ends in
 * onModifyButton, which restyles the buttons, shows the page and queues one normal-mode command
 * for after the device jobs. Close and log-out instead wait for the link with LinkWait::untilFree
 * and send the command at once. The person menu hides this window behind the personal centre until
 * onPersonReturn brings it back.
 */
#include "shell/MainWidget.h"
#include "ui_MainWidget.h"

#include "Common/DataManager.h"
#include "UsbManage/DeviceJobs.h"
#include "UsbManage/PageHandshakes.h"
#include "account/PersoonlyClassForm.h"
#include "account/QHomeWidgetForm.h"
#include "devicepages/QDevicesWidgetForm.h"
#include "devicepages/UpdateWidgetForm.h"
#include "service/FAQuestionWidgetForm.h"
#include "service/ProductWidgetForm.h"
#include "service/RepairWidgetForm.h"
#include "shell/LinkWait.h"
#include "shell/ProgramEnd.h"
#include "shell/ResourceIcons.h"
#include "shell/WindowBackground.h"
#include "shell/WindowDrag.h"
#include "shell/WindowLooks.h"
#include "shell/WindowPlacement.h"

#include <QAction>
#include <QDebug>
#include <QMenu>

namespace {

// Holds the two pictures of a page button. kFaces must stay in eWidget order, since normalFace and
// selectedFace index it by page.
struct PageFaces
{
    const char* normal;    // shown at rest
    const char* selected;  // shown on hover and while the page is shown
};

// Indexed by page: home, devices, repair centre, FAQ, product feedback.
const PageFaces kFaces[] = {
    {":/Img/HomeWidgetNo.png", ":/Img/HomeWidget.png"},
    {":/Img/DevicesWidgetNo.png", ":/Img/DevicesWidget.png"},
    {":/Img/RepairWidgetNo.png", ":/Img/RepairWidget.png"},
    {":/Img/FAQuestionWidgetNo.png", ":/Img/FAQuestionWidget.png"},
    {":/Img/ProdectWidgetNo.png", ":/Img/ProdectWidget.png"},
};

// Builds the resting look with WindowLooks::pictureButton from both pictures; index must lie in
// 0..4.
QString normalFace(int index)
{
    return WindowLooks::pictureButton(QLatin1String(kFaces[index].normal), QLatin1String(kFaces[index].selected));
}

// The chosen page's look uses the selected picture alone, so hovering over it changes nothing.
QString selectedFace(int index)
{
    return QStringLiteral("QPushButton{border-image:url(%1);}").arg(QLatin1String(kFaces[index].selected));
}

QString personButtonStyle(const char* colour)
{
    // The drop-down arrow would take the room the text needs in the 111 px button.
    return QStringLiteral("QPushButton{background: transparent; border: none; color: %1; "
                          "font: 14px \"Microsoft YaHei UI\";}"
                          "QPushButton::menu-indicator{image: none; width: 0px;}")
        .arg(QLatin1String(colour));
}

const char* const kPersonMenuStyle =
    "QMenu{background-color: #113a6c; color: rgb(144, 204, 255); font: 12px \"MicrosoftYaHei\"; "
    "border: 0.5px solid transparent;}"
    "QMenu::item{padding: 8px 20px 8px 20px; margin: 5px 5px 5px 5px; font: 14px \"MicrosoftYaHei\"; "
    "border-bottom: 0.5px solid #12548d;}"
    "QMenu::item:selected{background-color: #52dcff; color: white;}";

} // namespace

MainWidget::MainWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::MainWidget)
{
    ui->setupUi(this);
    new WindowDrag(this);
    setWindowFlags(Qt::FramelessWindowHint);
    onInitMainWidget();
    onModifyButton(HomePage);
}

// The person menu was created without a parent, so it is deleted here; the pages are children and
// are deleted with the window.
MainWidget::~MainWidget()
{
    delete m_personMenu;
    delete ui;
}

void MainWidget::onInitMainWidget()
{
    setWindowBackground(this, QStringLiteral(":/Img/BackgroudImage.jpg"));

    // Each button's "name" is its eWidget value; onBtnBottomFunction reads it back to learn which
    // page was asked for.
    for (int index = HomePage; index <= ProductPage; ++index) {
        QPushButton* button = pageButton(index);
        button->setProperty("name", index);
        connect(button, &QPushButton::clicked, this, &MainWidget::onBtnBottomFunction);
    }

    ui->miniBtn->setStyleSheet(WindowLooks::minimiseButton());
    ui->canselBtn->setStyleSheet(WindowLooks::closeButton());
    connect(ui->miniBtn, &QPushButton::clicked, this, &MainWidget::onMiniBtnFunction);
    connect(ui->canselBtn, &QPushButton::clicked, this, &MainWidget::onCanselBtnFunction);

    buildPersonMenu();

    // This is created without a parent, so it is a separate top-level window that
    // onMenuBtnFunction shows in place of this one.
    personalCentre = new PersoonlyClassForm;
    connect(personalCentre, &PersoonlyClassForm::ReturnSignal, this, &MainWidget::onPersonReturn);

    homePage = new QHomeWidgetForm(this);
    connect(homePage, &QHomeWidgetForm::onSetCurrentIndex, this, &MainWidget::onDealCurretIndex);
    devicesPage = new QDevicesWidgetForm(this);
    connect(homePage, &QHomeWidgetForm::onInitDeviceBtn, devicesPage, &QDevicesWidgetForm::onInitBtn);
    repairPage = new RepairWidgetForm(this);
    faqPage = new FAQuestionWidgetForm(this);
    productPage = new ProductWidgetForm(this);
    // The pages are added in eWidget order, so each page's stack index equals its enum value and
    // setCurrentIndex(index) shows the right page.
    for (QWidget* page : {static_cast<QWidget*>(homePage), static_cast<QWidget*>(devicesPage),
                          static_cast<QWidget*>(repairPage), static_cast<QWidget*>(faqPage),
                          static_cast<QWidget*>(productPage)})
        ui->stackedWidget->addWidget(page);

    onModifyButton(HomePage);
    // Only the button is hidden; the repair page stays in the stack.
    if (DataManager::GetInstance()->isOverseas)
        ui->RepairBtn->hide();
}

void MainWidget::buildPersonMenu()
{
    m_personMenu = new QMenu;
    const QString entries[] = {tr("个人资料"), tr("系统版本"), tr("联系我们")};
    // The three entries carry 0 to 2 in "name", which onMenuBtnFunction passes to the personal
    // centre. Log-out has no index and its own slot.
    for (int index = 0; index < 3; ++index) {
        QAction* entry = m_personMenu->addAction(entries[index]);
        entry->setProperty("name", index);
        connect(entry, &QAction::triggered, this, &MainWidget::onMenuBtnFunction);
    }
    QAction* logOut = m_personMenu->addAction(tr("退出登录"));
    connect(logOut, &QAction::triggered, this, &MainWidget::onDealExitFun);

    ui->PersonalBtn->setMenu(m_personMenu);
    m_personMenu->setStyleSheet(QLatin1String(kPersonMenuStyle));
    ui->PersonalBtn->setStyleSheet(personButtonStyle("rgb(28, 99, 164)"));
    ui->PersonalBtn->setIcon(ResourceIcons::icon(QStringLiteral(":/Img/personMain.png")));
    ui->PersonalBtn->setAttribute(Qt::WA_Hover, true);
    // The button's hover and leave events reach eventFilter, which switches its look.
    ui->PersonalBtn->installEventFilter(this);
}

QPushButton* MainWidget::pageButton(int index) const
{
    switch (index) {
    case HomePage: return ui->HomeBtn;
    case DevicesPage: return ui->DeviceBtn;
    case RepairPage: return ui->RepairBtn;
    case FaqPage: return ui->FAQuestionBtn;
    case ProductPage: return ui->ProductBtn;
    default: return nullptr;
    }
}

void MainWidget::onModifyButton(eWidget index)
{
    // An index outside 0..4 has no button and changes nothing: neither the faces nor the shown
    // page.
    if (!pageButton(index))
        return;  // not a page of this window
    // All buttons return to rest first, so exactly one keeps the selected look.
    for (int page = HomePage; page <= ProductPage; ++page)
        pageButton(page)->setStyleSheet(normalFace(page));
    pageButton(index)->setStyleSheet(selectedFace(index));
    ui->stackedWidget->setCurrentIndex(index);
    if (index == HomePage) {
        devicesPage->onSetQDevicesForm(100);
    } else if (index == DevicesPage) {
        // The panels show what the device reading stored, once it has ended.
        UpdateWidgetForm* panels = devicesPage->updatePage;
        // With panels as the context, the refresh is dropped if the panels are destroyed first.
        // When no job runs, it happens at once, before onInitWidget.
        DeviceJobs::whenIdle(panels, [panels] { panels->initWidget(); });
        devicesPage->onInitWidget();
    }
    sendNormalModeAfterJobs();
}

void MainWidget::sendNormalModeAfterJobs()
{
    // One owed command covers every switch made while a job runs.
    if (m_normalModeOwed)
        return;
    // For example, three switches during one job set the flag once and queue one callback; the
    // later two return above. With no job running, whenIdle calls back at once, and the flag is
    // false again before this method returns.
    m_normalModeOwed = true;
    DeviceJobs::whenIdle(this, [this] {
        m_normalModeOwed = false;
        sendNormalMode();
    });
}

void MainWidget::onBtnBottomFunction()
{
    // sender() is null when the slot is called directly, and an invalid name then means no switch.
    const QVariant name = sender() ? sender()->property("name") : QVariant();
    if (!name.isValid())
        return;
    const int index = name.toInt();
    // The devices page opens only when the home page's check returns true; the other pages switch
    // unconditionally.
    if (index == DevicesPage && !homePage->onDealHomeBtnFun())
        return;
    onModifyButton(eWidget(index));
}

void MainWidget::onMiniBtnFunction()
{
    setWindowState(Qt::WindowMinimized);
}

void MainWidget::onCanselBtnFunction()
{
    qDebug() << "MainWidget onExitUpdate!";
    // The transmitter is left in normal mode; while a job holds the link the user is told and
    // may close again.
    if (!LinkWait::untilFree())
        return;
    // The order matters: the command goes out while the link is free, before the window closes and
    // the program ends with code 0.
    sendNormalMode();
    close();
    ProgramEnd::now(0);
}

void MainWidget::onMenuBtnFunction()
{
    const QVariant name = sender() ? sender()->property("name") : QVariant();
    if (!name.isValid())
        return;
    // The entry's index picks the personal centre's page, which is centred over the main window
    // before this window hides.
    personalCentre->onSetCurrentWidget(name.toInt());
    centreOverMainWindow(personalCentre);
    personalCentre->show();
    hide();
    sendNormalModeAfterJobs();
    devicesPage->onInitWidget();
}

// Brings this window back on the home page, which also owes a new normal-mode command.
void MainWidget::onPersonReturn()
{
    show();
    onModifyButton(HomePage);
    personalCentre->hide();
}

void MainWidget::onDealCurretIndex(int index)
{
    onModifyButton(eWidget(index));
}

void MainWidget::onDealExitFun()
{
    if (!LinkWait::untilFree())
        return;  // still logged in
    // The setting is written before the restart so that the restarted program reads it; nothing is
    // written when the wait fails.
    DataManager::GetInstance()->onSetSettingFile(QStringLiteral("system/key"), QStringLiteral("1"));
    sendNormalMode();
    ProgramEnd::restart();
}

void MainWidget::showPersonHover(bool hovered)
{
    if (hovered == m_personHovered)
        return;  // a style sheet set again re-polishes the button for nothing
    m_personHovered = hovered;
    ui->PersonalBtn->setStyleSheet(personButtonStyle(hovered ? "white" : "rgb(28, 99, 164)"));
    ui->PersonalBtn->setIcon(ResourceIcons::icon(hovered ? QStringLiteral(":/Img/personMainMouse.png")
                                                         : QStringLiteral(":/Img/personMain.png")));
}

bool MainWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->PersonalBtn) {
        switch (event->type()) {
        case QEvent::HoverEnter:
            showPersonHover(true);
            break;
        // The button's menu hides this window while the pointer is over the button, and no hover
        // leave ever follows: the look is dropped when the button goes out of sight as well.
        case QEvent::HoverLeave:
        case QEvent::Leave:
        case QEvent::Hide:
            showPersonHover(false);
            break;
        default:
            break;
        }
    }
    // The base filter returns false, so every event still reaches the button.
    return QWidget::eventFilter(watched, event);
}
