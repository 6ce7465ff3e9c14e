/*
 * Shows the names staged by a model-file load, page by page, and starts the import. initWidget
 * takes the names from DataManager, drops the empty ones and resets the paging; the page buttons
 * move ListPaging, and onDealTurnPageFun refills the labels from modelNames. The import button
 * runs the list job. When that reports 1, it enters export mode, checks the receiver and opens the
 * slot assignment dialog, then returns the transmitter to normal mode.
 */
#include "devicepages/InputShowListForm.h"
#include "ui_InputShowListForm.h"

#include "Common/DataManager.h"
#include "UsbManage/ImportStaging.h"
#include "UsbManage/PageHandshakes.h"
#include "devicepages/DevicePages.h"
#include "devicepages/InputWidgetForm.h"
#include "devicepages/ProgressForm.h"

InputShowListForm::InputShowListForm(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::InputShowListForm)
{
    ui->setupUi(this);
    // Labels are found by object name, label01 to label20, and their order in nameLabels is their
    // order on the page.
    for (int k = 1; k <= ListPaging::PageSize; ++k)
        nameLabels << findChild<QLabel*>(QStringLiteral("label%1").arg(k, 2, 10, QLatin1Char('0')));
    connect(ui->leftPage, SIGNAL(clicked(bool)), this, SLOT(onLeftPage()));
    connect(ui->rightPage, SIGNAL(clicked(bool)), this, SLOT(onRightPage()));
}

InputShowListForm::~InputShowListForm()
{
    delete ui;
}

void InputShowListForm::initWidget()
{
    DataManager* data = DataManager::GetInstance();
    ui->leftPage->hide();
    if (!data->importFilePath.isEmpty())
        ui->label->setText(tr("本地模型列表[%1]").arg(data->importFilePath.split('/').last()));
    // Empty names are removed from the shared list itself, so later readers of importNames do not
    // see them either.
    data->importNames.removeAll(QString());
    modelNames = data->importNames;
    m_paging.reset(modelNames.size());
    // Example: 45 names give 3 pages, so the next button shows and the label reads 1/3.
    ui->rightPage->setVisible(m_paging.pageCount() != 1);
    ui->pageTest->setText(m_paging.label());
    for (int k = 0; k < nameLabels.size(); ++k) {
        nameLabels.at(k)->setVisible(k < modelNames.size());
        if (k < modelNames.size())
            nameLabels.at(k)->setText(DevicePages::shownName(modelNames.at(k)));
    }
    ui->pushButton->setEnabled(ImportStaging::present());
}

void InputShowListForm::onDealTurnPageFun()
{
    const int first = m_paging.firstIndex();
    const int shown = m_paging.shownCount();
    for (int k = 0; k < nameLabels.size(); ++k) {
        nameLabels.at(k)->setVisible(k < shown);
        if (k < shown)
            nameLabels.at(k)->setText(DevicePages::shownName(modelNames.at(first + k)));
    }
}

void InputShowListForm::onRightPage()
{
    if (!m_paging.next())
        return;
    ui->leftPage->show();
    ui->rightPage->setVisible(!m_paging.isLast());
    ui->pageTest->setText(m_paging.label());
    onDealTurnPageFun();
}

void InputShowListForm::onLeftPage()
{
    if (!m_paging.previous())
        return;
    ui->rightPage->show();
    ui->leftPage->setVisible(!m_paging.isFirst());
    ui->pageTest->setText(m_paging.label());
    onDealTurnPageFun();
}

void InputShowListForm::on_pushButton_2_clicked()
{
    emit restartWidget();
    // A refused or declined file is no longer staged: its names go, and so does the import.
    if (!ImportStaging::present()) {
        ui->label->setText(tr("本地模型列表"));
        initWidget();
    }
}

void InputShowListForm::on_pushButton_clicked()
{
    if (!ImportStaging::present())
        return;
    ui->pushButton->setEnabled(false);
    if (DevicePages::runJob(isOffline, tr("加载导入模型"), ProgressModelList) == 1)
        ShowInputWidget();
    // Enabled again only while a file is still staged after the job and the dialog.
    ui->pushButton->setEnabled(ImportStaging::present());
}

void InputShowListForm::ShowInputWidget()
{
    // Opened also when the mode was not confirmed: the dialog confirms it again before writing.
    enterExportMode();
    if (!DevicePages::receiverCheckPasses())
        return;
    ui->pushButton->setEnabled(false);
    InputWidgetForm dialog(nullptr);
    dialog.isOffline = isOffline;
    dialog.exec();
    ui->pushButton->setEnabled(true);
    // Reached once the assignment dialog closes, whichever way it was closed.
    sendNormalMode();
}
