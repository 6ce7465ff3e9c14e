#include "service/RepairWidgetForm.h"
#include "ui_RepairWidgetForm.h"

#include "account/NameProperty.h"
#include "service/ReportWidgetForm.h"
#include "service/SelectWidgetForm.h"
#include "shell/WindowDrag.h"
#include "shell/WindowLooks.h"

#include <QMouseEvent>

RepairWidgetForm::RepairWidgetForm(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::RepairWidgetForm)
{
    ui->setupUi(this);
    setTabLook(ui->pushButton01, false);
    setTabLook(ui->pushButton02, false);
    ui->pushButton01->setProperty("name", 0);
    ui->pushButton02->setProperty("name", 1);
    connect(ui->pushButton01, &QPushButton::clicked, this, &RepairWidgetForm::onGoToPageFun);
    connect(ui->pushButton02, &QPushButton::clicked, this, &RepairWidgetForm::onGoToPageFun);
    reportForm = new ReportWidgetForm(nullptr);
    selectForm = new SelectWidgetForm(nullptr);
    ui->stackedWidget->addWidget(reportForm);
    ui->stackedWidget->addWidget(selectForm);
    ui->stackedWidget->setCurrentIndex(0);
    setTabLook(ui->pushButton01, true);
}

RepairWidgetForm::~RepairWidgetForm()
{
    delete ui;
}

void RepairWidgetForm::setTabLook(QPushButton* tab, bool selected)
{
    tab->setStyleSheet(WindowLooks::tabButton(selected));
    const bool declaration = tab == ui->pushButton01;
    const QString icon = declaration ? (selected ? QStringLiteral(":/Img/repairWidgetHover.png")
                                                 : QStringLiteral(":/Img/repairWidgetEnter.png"))
                                     : (selected ? QStringLiteral(":/Img/selectWidgetHover.png")
                                                 : QStringLiteral(":/Img/selectWidgetEnter.png"));
    tab->setIcon(QIcon(icon));
}

void RepairWidgetForm::onGoToPageFun()
{
    setTabLook(ui->pushButton01, false);
    setTabLook(ui->pushButton02, false);
    const int page = nameIndex(sender());
    if (page < 0)
        return;
    if (page == 0)
        setTabLook(ui->pushButton01, true);
    else if (page == 1)
        setTabLook(ui->pushButton02, true);
    ui->stackedWidget->setCurrentIndex(page);
}

void RepairWidgetForm::mousePressEvent(QMouseEvent*)
{
}

void RepairWidgetForm::mouseMoveEvent(QMouseEvent*)
{
}

void RepairWidgetForm::mouseReleaseEvent(QMouseEvent* event)
{
    settleArrowCursor();
    QWidget::mouseReleaseEvent(event);
}
