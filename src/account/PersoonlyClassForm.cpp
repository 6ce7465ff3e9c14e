/*
 * Builds the frameless account window: four tab buttons carry their index in the "name" property
 * and all lead to onGoToPage, which lights the pressed tab and turns the stacked widget to the
 * page of that index. The fourth tab also logs out, and both log-out and close first wait through
 * LinkWait for the device link to be free before ending or restarting the program.
 */
#include "account/PersoonlyClassForm.h"
#include "ui_PersoonlyClassForm.h"

#include "Common/DataManager.h"
#include "account/NameProperty.h"
#include "account/Widget01Form.h"
#include "account/Widget03Form.h"
#include "account/Widget04Form.h"
#include "shell/LinkWait.h"
#include "shell/ProgramEnd.h"
#include "shell/WindowBackground.h"
#include "shell/WindowDrag.h"
#include "shell/WindowLooks.h"

PersoonlyClassForm::PersoonlyClassForm(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::PersoonlyClassForm)
{
    ui->setupUi(this);
    new WindowDrag(this);

    setWindowBackground(this, QStringLiteral(":/Img/BackgroudImage.jpg"));
    setWindowFlags(Qt::FramelessWindowHint);

    tabButtons = {ui->pushButton01, ui->pushButton03, ui->pushButton04, ui->pushButton05};
    for (int i = 0; i < tabButtons.size(); ++i) {
        tabButtons.at(i)->setStyleSheet(WindowLooks::tabButton(false));
        // The order of tabButtons fixes these indices, 0 to 3; onSetCurrentWidget uses the same
        // number as the page index.
        tabButtons.at(i)->setProperty("name", i);
        connect(tabButtons.at(i), &QPushButton::clicked, this, &PersoonlyClassForm::onGoToPage);
    }
    ui->pushButton01->setStyleSheet(WindowLooks::tabButton(true));

    ui->miniBtn->setStyleSheet(WindowLooks::minimiseButton());
    connect(ui->miniBtn, &QPushButton::clicked, this, &PersoonlyClassForm::onMiniBtnFunction);
    ui->canselBtn->setStyleSheet(WindowLooks::closeButton());
    connect(ui->canselBtn, &QPushButton::clicked, this, &PersoonlyClassForm::onCanselBtnFunction);
    connect(ui->returnBtn, &QPushButton::clicked, this, &PersoonlyClassForm::ReturnBtnFun);
    // After the tab connection: the tab lights up, then the log-out runs.
    connect(ui->pushButton05, &QPushButton::clicked, this, &PersoonlyClassForm::onDealExitFun);

    ui->stackedWidget->addWidget(new Widget01Form);
    ui->stackedWidget->addWidget(new Widget03Form);
    ui->stackedWidget->addWidget(new Widget04Form);
    ui->stackedWidget->setCurrentIndex(0);
}

PersoonlyClassForm::~PersoonlyClassForm()
{
    delete ui;
}

void PersoonlyClassForm::onSetCurrentWidget(int index)
{
    for (QPushButton* tab : qAsConst(tabButtons))
        tab->setStyleSheet(WindowLooks::tabButton(false));
    // The two bounds are checked apart: the log-out tab's index 3, when the stack holds three
    // pages, lights the tab and leaves the shown page as it is.
    if (index >= 0 && index < tabButtons.size())
        tabButtons.at(index)->setStyleSheet(WindowLooks::tabButton(true));
    if (index >= 0 && index < ui->stackedWidget->count())
        ui->stackedWidget->setCurrentIndex(index);
}

void PersoonlyClassForm::onGoToPage()
{
    const int index = nameIndex(sender());
    // A sender without the property gives -1 and changes nothing.
    if (index >= 0)
        onSetCurrentWidget(index);
}

void PersoonlyClassForm::ReturnBtnFun()
{
    emit ReturnSignal();
}

void PersoonlyClassForm::onMiniBtnFunction()
{
    setWindowState(Qt::WindowMinimized);
}

// A running device job ends first, taking the transmitter out of the mode it set; while it still
// holds the link the user is told, and the program stays (logged in) for another try.
void PersoonlyClassForm::onCanselBtnFunction()
{
    if (!LinkWait::untilFree())
        return;
    ProgramEnd::now(0);
}

void PersoonlyClassForm::onDealExitFun()
{
    if (!LinkWait::untilFree())
        return;
    // Written only once the link is free, so a refused wait leaves the setting untouched.
    DataManager::GetInstance()->onSetSettingFile(QStringLiteral("system/key"), QStringLiteral("1"));
    ProgramEnd::restart();
}
