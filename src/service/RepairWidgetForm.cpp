/*
 * Switches a stacked widget between the repair declaration (page 0) and the repair status query
 * (page 1) with two tab buttons. Each button carries its page index in its "name" property, and
 * nameIndex reads that index back from the sender. TabLooks holds each button's normal and
 * selected look and marks the chosen button.
 */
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
    m_tabLooks.add(ui->pushButton01,
                   {WindowLooks::tabButton(false), QStringLiteral(":/Img/repairWidgetEnter.png")},
                   {WindowLooks::tabButton(true), QStringLiteral(":/Img/repairWidgetHover.png")});
    m_tabLooks.add(ui->pushButton02,
                   {WindowLooks::tabButton(false), QStringLiteral(":/Img/selectWidgetEnter.png")},
                   {WindowLooks::tabButton(true), QStringLiteral(":/Img/selectWidgetHover.png")});
    ui->pushButton01->setProperty("name", 0);
    ui->pushButton02->setProperty("name", 1);
    connect(ui->pushButton01, &QPushButton::clicked, this, &RepairWidgetForm::onGoToPageFun);
    connect(ui->pushButton02, &QPushButton::clicked, this, &RepairWidgetForm::onGoToPageFun);
    // The pages are created without a parent; addWidget reparents them to the stack, which deletes
    // them along with itself.
    reportForm = new ReportWidgetForm(nullptr);
    selectForm = new SelectWidgetForm(nullptr);
    ui->stackedWidget->addWidget(reportForm);
    ui->stackedWidget->addWidget(selectForm);
    ui->stackedWidget->setCurrentIndex(0);
    m_tabLooks.select(ui->pushButton01);
}

RepairWidgetForm::~RepairWidgetForm()
{
    delete ui;
}

void RepairWidgetForm::onGoToPageFun()
{
    const int page = nameIndex(sender());
    // With no valid index no tab is marked, and the current page stays as it is.
    if (page < 0) {
        m_tabLooks.select(nullptr);
        return;
    }
    // Index 0 marks pushButton01 and index 1 marks pushButton02; the stack shows the page with the
    // same index.
    m_tabLooks.select(page == 0 ? ui->pushButton01 : page == 1 ? ui->pushButton02 : nullptr);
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
