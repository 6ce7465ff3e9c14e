/*
 * Builds the export page from the store's model list: each listed model (flag 1, non-empty name)
 * gets a tick state kept apart from the boxes, and the check boxes show one page of that list at a
 * time through ListPaging. A box click writes its state into tickStates at the page's first index
 * plus the box's "name" property, so ticks outlive page turns. The export takes the ticked entries
 * of m_listed into the store's exportModels, asks for a file and runs the export job in the
 * progress dialog; afterwards normal mode is sent and page 1 is asked for.
 */
#include "devicepages/OutPutWidgetForm.h"
#include "ui_OutPutWidgetForm.h"

#include "Common/DataManager.h"
#include "UsbManage/PageHandshakes.h"
#include "devicepages/DevicePages.h"
#include "devicepages/PageStyles.h"
#include "devicepages/ProgressForm.h"
#include "shell/FileDialogs.h"

#include <QDebug>
#include <QTimer>

namespace {
const QString Ticked = QStringLiteral("true");
const QString Unticked = QStringLiteral("false");
}

OutPutWidgetForm::OutPutWidgetForm(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::OutPutWidgetForm)
{
    ui->setupUi(this);
    // The box names carry a two-digit, zero-padded number: k = 3 looks for "checkBox03".
    for (int k = 1; k <= ListPaging::PageSize; ++k)
        modelBoxes << findChild<QCheckBox*>(QStringLiteral("checkBox%1").arg(k, 2, 10, QLatin1Char('0')));
    for (int k = 0; k < modelBoxes.size(); ++k) {
        QCheckBox* box = modelBoxes.at(k);
        box->setStyleSheet(PageStyles::modelBox());
        // The "name" property is the box's position on the page, not a model index;
        // onBtnBottomFunction adds the page's first index to it.
        box->setProperty("name", k);
        box->setCheckable(true);
        box->setTristate(false);
        box->setIconSize(QSize(16, 16));
        connect(box, SIGNAL(clicked(bool)), this, SLOT(onBtnBottomFunction()));
    }
    ui->checkAll->setStyleSheet(PageStyles::selectAllBox());
    connect(ui->checkAll, SIGNAL(clicked(bool)), this, SLOT(onCheckStateSet()));
    connect(ui->leftPage, SIGNAL(clicked(bool)), this, SLOT(onLeftPage()));
    connect(ui->rightPage, SIGNAL(clicked(bool)), this, SLOT(onRightPage()));
    ui->pushButton->setEnabled(false);

    // Every half second the boxes are re-read and the export button follows whether any box is
    // ticked, that is the boxes of the page shown.
    auto* timer = new QTimer(this);
    connect(timer, SIGNAL(timeout()), this, SLOT(handleTimeout()));
    timer->start(500);
}

OutPutWidgetForm::~OutPutWidgetForm()
{
    delete ui;
}

void OutPutWidgetForm::initWidget()
{
    ui->leftPage->hide();
    m_listed.clear();
    modelNames.clear();
    tickStates.clear();
    // Only models with flag 1 and a name are kept; m_listed and modelNames stay in step index for
    // index, and tickStates gets one "false" per name.
    for (const modelShowList& model : DataManager::GetInstance()->deviceModels) {
        if (model.flag == 1 && !model.name.isEmpty()) {
            m_listed << model;
            modelNames << model.name;
        }
    }
    for (int i = 0; i < modelNames.size(); ++i)
        tickStates << Unticked;
    m_paging.reset(modelNames.size());
    // The right arrow is shown only when paging reports a page count other than one.
    ui->rightPage->setVisible(m_paging.pageCount() != 1);
    ui->pageTest->setText(m_paging.label());
    ui->checkAll->setChecked(false);
    // Boxes past the number of models are hidden; texts come from the start of the list, the page
    // that the left arrow's hiding assumes.
    for (int k = 0; k < modelBoxes.size(); ++k) {
        QCheckBox* box = modelBoxes.at(k);
        box->setVisible(k < modelNames.size());
        if (k < modelNames.size())
            box->setText(DevicePages::shownName(modelNames.at(k)));
        box->setChecked(false);
    }
}

void OutPutWidgetForm::onDealTurnPageFun()
{
    // Box k shows model first + k: with first 20 and shown 5, boxes 0 to 4 show models 20 to 24,
    // and the rest are hidden and unticked.
    const int first = m_paging.firstIndex();
    const int shown = m_paging.shownCount();
    for (int k = 0; k < modelBoxes.size(); ++k) {
        QCheckBox* box = modelBoxes.at(k);
        if (k < shown) {
            box->show();
            box->setText(DevicePages::shownName(modelNames.at(first + k)));
            box->setChecked(tickStates.at(first + k) == Ticked);
        } else {
            box->hide();
            box->setChecked(false);
        }
    }
}

void OutPutWidgetForm::updatePageButtons()
{
    ui->leftPage->setVisible(!m_paging.isFirst());
    ui->rightPage->setVisible(!m_paging.isLast());
    ui->pageTest->setText(m_paging.label());
}

void OutPutWidgetForm::onRightPage()
{
    // At the last page next() fails and nothing is redrawn; previous() does the same at the first.
    if (!m_paging.next())
        return;
    updatePageButtons();
    onDealTurnPageFun();
}

void OutPutWidgetForm::onLeftPage()
{
    if (!m_paging.previous())
        return;
    updatePageButtons();
    onDealTurnPageFun();
}

void OutPutWidgetForm::onBtnBottomFunction()
{
    // A call that did not come from a box has no valid "name" and changes nothing.
    const QVariant name = sender() ? sender()->property("name") : QVariant();
    if (!name.isValid())
        return;
    // Box 3 on a page whose first index is 20 writes tickStates[23]; positions past the list are
    // skipped.
    const int index = m_paging.firstIndex() + name.toInt();
    if (index < tickStates.size())
        tickStates[index] = modelBoxes.at(name.toInt())->isChecked() ? Ticked : Unticked;
    // Here the button follows the ticks of every page, not only the boxes shown.
    ui->pushButton->setEnabled(tickStates.contains(Ticked));
}

void OutPutWidgetForm::handleTimeout()
{
    bool any = false;
    for (QCheckBox* box : qAsConst(modelBoxes))
        any = any || box->isChecked();
    ui->pushButton->setEnabled(any);
}

void OutPutWidgetForm::onCheckStateSet()
{
    // Select-all sets the tick of every model on all pages as well as every box.
    const bool all = ui->checkAll->isChecked();
    for (QCheckBox* box : qAsConst(modelBoxes))
        box->setChecked(all);
    ui->pushButton->setEnabled(all);
    for (QString& state : tickStates)
        state = all ? Ticked : Unticked;
}

void OutPutWidgetForm::on_pushButton_clicked()
{
    DataManager* data = DataManager::GetInstance();
    data->exportModels.clear();
    // Name and slot come from m_listed, the list as built, for each ticked index; the loop stops
    // at the shorter of the two lists.
    for (int i = 0; i < m_listed.size() && i < tickStates.size(); ++i) {
        if (tickStates.at(i) == Ticked)
            data->exportModels.append({m_listed.at(i).name, m_listed.at(i).slot, 1});
    }
    // With nothing ticked no file is asked for and no job runs.
    if (data->exportModels.isEmpty())
        return;

    // The proposed file name carries the transmitter's model, passed through safeFileName.
    const QString proposal = QStringLiteral("TavLex01-%1.kqmdl").arg(DevicePages::safeFileName(data->sendorInfo.model));
    const QString path = FileDialogs::saveFileName(this, tr("选择保存路径"), proposal,
                                                      QStringLiteral("Model File(*.kqmdl)|*.kqmdl"));
    qDebug() << "path=" << path;
    if (path.isEmpty())
        return;
    // A job that never started returns here, before normal mode is sent and before page 1 is asked
    // for.
    const int result = DevicePages::runJob(isOffline, tr("模型导出..."), ProgressModelExport, path);
    if (result == DevicePages::JobNotStarted)
        return;  // the ticks stay for another try
    // Only a result of 1, a successful export, clears the ticks; a failed export keeps them, yet
    // both send normal mode and ask for page 1.
    if (result == 1) {
        for (QCheckBox* box : qAsConst(modelBoxes))
            box->setChecked(false);
        ui->checkAll->setChecked(false);
        for (QString& state : tickStates)
            state = Unticked;
    }
    sendNormalMode();
    emit nextWidget(1);
}

void OutPutWidgetForm::on_pushButton_2_clicked()
{
    emit restartWidget();
    // A refresh the transmitter stopped answering leaves the list as far as it was read: the
    // boxes are built anew from it, so that none stands for a model the list no longer holds.
    initWidget();
}
