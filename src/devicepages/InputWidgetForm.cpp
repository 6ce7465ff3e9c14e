/*
 * Builds the import slot assignment on a SlotAssignment made from the staged file names, the
 * transmitter's models and its slot count. The left column gets one check box per file model and
 * the right column one LabelWidgetForm per slot; fileBoxes and slotRows are indexed like the
 * assignment's boxes and rows. Each user action changes the assignment, and refresh() then
 * repaints every widget from it, while a 500 ms timer sets which buttons are enabled. Confirming
 * stores the slot map and names in DataManager, writes the order to the transmitter and runs the
 * import job.
 */
#include "devicepages/InputWidgetForm.h"
#include "ui_InputWidgetForm.h"

#include "Common/DataManager.h"
#include "UsbManage/PageHandshakes.h"
#include "devicepages/DevicePages.h"
#include "devicepages/LabelWidgetForm.h"
#include "devicepages/PageStyles.h"
#include "devicepages/ProgressForm.h"
#include "shell/LinkWait.h"
#include "shell/ResourceIcons.h"
#include "shell/ShowToopTipsForm.h"
#include "shell/WindowBackground.h"
#include "shell/WindowLooks.h"
#include "shell/WindowPlacement.h"

#include <QCheckBox>
#include <QDebug>
#include <QTimer>

namespace {

// Height in pixels of each box and row: item k sits at y = 30 * k, so the fifth item (k = 4)
// starts at 120.
constexpr int LineHeight = 30;

// refresh() uses FreeRow and AssignedRow for those looks and SelectedRow for any other.
const QString FreeRow = QStringLiteral("#LabelWidgetForm{border-image:url(:/Img/NormalImport_modellistbox.png);}");
const QString AssignedRow = QStringLiteral("#LabelWidgetForm{border-image:url(:/Img/NormalReplaceModelNameModelListBox1.png);}");
const QString SelectedRow = QStringLiteral("#LabelWidgetForm{border-image:url(:/Img/ReplaceModelEnterModelListBox.png);}");
// Text styles of a row's labels: FreeLabels on free rows, MarkedLabels (white) on every other row.
const QString FreeLabels = QStringLiteral(
    "color: #2566a3; font: 16px \"Microsoft YaHei UI\"; background: transparent; border: 0px solid #1c4f91;");
const QString MarkedLabels = QStringLiteral(
    "color: rgb(255, 255, 255); font: 16px \"Microsoft YaHei UI\"; background: transparent; border: 0px solid #1c4f91;");

}  // namespace

// m_assignment is built before the widgets because addProductItem and addUpdateItem size their
// lists from it.
InputWidgetForm::InputWidgetForm(QWidget* parent)
    : QDialog(parent)
    , m_assignment(DataManager::GetInstance()->importNames, DataManager::GetInstance()->deviceModels,
                   DataManager::GetInstance()->modelSlotCount)
    , ui(new Ui::InputWidgetForm)
{
    ui->setupUi(this);
    // The picture goes under the frame as the window brush: a border picture in the style sheet
    // would be drawn instead of the 3 px frame, which sets the dialog off from the main window.
    setWindowBackground(this, QStringLiteral(":/Img/initWidgetBackaget.png"));
    makeModalFrameless(this);
    centreOverMainWindow(this);
    ui->closeBtn->setStyleSheet(WindowLooks::closeButton());
    ResourceIcons::setWithHover(ui->addBtn, QStringLiteral(":/Img/NormalAdd.png"),
                                QStringLiteral(":/Img/EnterModelLIst fileloadingIcon.png"));
    ResourceIcons::setWithHover(ui->deleteBtn, QStringLiteral(":/Img/NormalDelete.png"),
                                QStringLiteral(":/Img/EnterDelete.png"));
    // The names and pictures are crossed: downBtn shows the up picture and moves the selection up,
    // and upBtn does the reverse; handleTimeout enables them the same crossed way.
    ResourceIcons::setWithHover(ui->downBtn, QStringLiteral(":/Img/Up.png"), QStringLiteral(":/Img/EnterUp.png"));
    ResourceIcons::setWithHover(ui->upBtn, QStringLiteral(":/Img/disdown.png"), QStringLiteral(":/Img/EnterDown.png"));

    // The contents widgets keep a fixed size that only the add functions grow, so the scroll areas
    // can scroll over every item.
    ui->scrollArea->setWidgetResizable(false);
    ui->scrollAreaWidgetContents->setMinimumSize(269, 381);
    addProductItem();
    ui->scrollArea_2->setWidgetResizable(false);
    ui->scrollAreaWidgetContents_4->setMinimumSize(409, 381);
    addUpdateItem();

    ui->checkBox->setStyleSheet(PageStyles::selectAllBox());
    connect(ui->checkBox, SIGNAL(clicked(bool)), this, SLOT(onCheckStateSet()));
    connect(ui->addBtn, SIGNAL(clicked(bool)), this, SLOT(onDealAddBtn()));
    connect(ui->deleteBtn, SIGNAL(clicked(bool)), this, SLOT(onDealDeleteBtn()));
    connect(ui->respeatBtn, SIGNAL(clicked()), this, SLOT(onRespeatBtn()));
    connect(ui->downBtn, SIGNAL(clicked()), this, SLOT(onDownBtn()));
    connect(ui->upBtn, SIGNAL(clicked()), this, SLOT(onUpBtn()));
    ui->upBtn->setEnabled(false);
    ui->downBtn->setEnabled(false);

    auto* timer = new QTimer(this);
    connect(timer, SIGNAL(timeout()), this, SLOT(handleTimeout()));
    // Button states are polled every 500 ms instead of being updated on each change.
    timer->start(500);
    refresh();
}

InputWidgetForm::~InputWidgetForm()
{
    delete ui;
}

void InputWidgetForm::addProductItem()
{
    QWidget* contents = ui->scrollAreaWidgetContents;
    const auto& boxes = m_assignment.boxes();
    for (int k = 0; k < boxes.size(); ++k) {
        auto* box = new QCheckBox(DevicePages::shownName(boxes.at(k).name), contents);
        box->setGeometry(0, LineHeight * k, 250, LineHeight);
        box->setStyleSheet(PageStyles::modelBox());
        box->show();
        // Each box captures its own index k by value, so its toggled signal ticks or unticks
        // exactly that file model.
        connect(box, &QCheckBox::toggled, this, [this, k](bool on) { m_assignment.setTicked(k, on); });
        fileBoxes << box;
        // Grows the contents when the next item would reach past its height less 10 px. With 381
        // px, the 13th box (k = 12) needs 390 > 371, so the minimum becomes 250 x 390.
        if (contents->height() - 10 < LineHeight * (k + 1))
            contents->setMinimumSize(250, LineHeight * (k + 1));
    }
}

void InputWidgetForm::addUpdateItem()
{
    QWidget* contents = ui->scrollAreaWidgetContents_4;
    const auto& rows = m_assignment.rows();
    for (int r = 0; r < rows.size(); ++r) {
        auto* row = new LabelWidgetForm(contents);
        row->setLabel1(DevicePages::shownName(rows.at(r).label1()));
        row->setGeometry(0, LineHeight * r, 405, LineHeight);
        row->show();
        // The row index is kept in the "name" property, which onDealSelectBtn reads back through
        // sender().
        row->setProperty("name", r);
        connect(row, SIGNAL(clicked()), this, SLOT(onDealSelectBtn()));
        slotRows << row;
        if (contents->height() - 10 < LineHeight * (r + 1))
            contents->setMinimumSize(405, LineHeight * (r + 1));
    }
}

void InputWidgetForm::refresh()
{
    const auto& boxes = m_assignment.boxes();
    for (int k = 0; k < boxes.size(); ++k) {
        QCheckBox* box = fileBoxes.at(k);
        // Blocks toggled while the box is set from the assignment, so that setChecked does not
        // call setTicked back.
        const QSignalBlocker quiet(box);
        box->setChecked(boxes.at(k).ticked);
        box->setEnabled(boxes.at(k).enabled);
        const QString style = boxes.at(k).look == SlotAssignment::BoxLook::Greyed
                                  ? PageStyles::greyedModelBox()
                                  : PageStyles::modelBox();
        // Style sheets are set only when they change, since each set restyles the widget.
        if (box->styleSheet() != style)
            box->setStyleSheet(style);
    }
    const auto& rows = m_assignment.rows();
    for (int r = 0; r < rows.size(); ++r) {
        LabelWidgetForm* row = slotRows.at(r);
        row->setLabel1(DevicePages::shownName(rows.at(r).label1()));
        row->setLabel2(DevicePages::shownName(rows.at(r).label2()));
        const SlotAssignment::RowLook look = rows.at(r).look;
        const QString& style = look == SlotAssignment::RowLook::Free
                                   ? FreeRow
                                   : look == SlotAssignment::RowLook::Assigned ? AssignedRow : SelectedRow;
        // The labels follow the row: free rows get the blue text, assigned and selected rows get
        // white.
        if (row->styleSheet() != style) {
            row->setStyleSheet(style);
            row->onSetStySheet(look == SlotAssignment::RowLook::Free ? FreeLabels : MarkedLabels);
        }
    }
}

void InputWidgetForm::handleTimeout()
{
    ui->upBtn->setEnabled(m_assignment.canMoveDown());
    ui->downBtn->setEnabled(m_assignment.canMoveUp());
    ui->deleteBtn->setEnabled(m_assignment.canRemove());
    ui->sureBtn->setEnabled(m_assignment.canConfirm());
    ui->respeatBtn->setEnabled(m_assignment.canConfirm());
    ui->addBtn->setEnabled(m_assignment.canAdd());
}

void InputWidgetForm::onCheckStateSet()
{
    m_assignment.tickAll(ui->checkBox->isChecked());
    refresh();
}

void InputWidgetForm::onDealAddBtn()
{
    // The warning does not cancel anything: add() runs all the same.
    if (m_assignment.addOverflows())
        ShowToopTipsForm::tell(tr("添加的模型数量大于遥控器支持导入模型数量，超出的部分添加无效!"));
    m_assignment.add();
    // setChecked does not emit clicked, so clearing the select-all box here does not call
    // onCheckStateSet.
    ui->checkBox->setChecked(false);
    refresh();
}

void InputWidgetForm::onDealSelectBtn()
{
    const QVariant name = sender() ? sender()->property("name") : QVariant();
    // Only the slot rows carry the property; any other sender is ignored.
    if (!name.isValid())
        return;
    m_assignment.select(name.toInt());
    refresh();
}

void InputWidgetForm::onUpBtn()
{
    m_assignment.moveSelectionDown();
    showMovedSelection();
}

void InputWidgetForm::onDownBtn()
{
    m_assignment.moveSelectionUp();
    showMovedSelection();
}

void InputWidgetForm::showMovedSelection()
{
    QCoreApplication::processEvents();
    refresh();
    // A negative selectedRow means no row is selected, so nothing is scrolled.
    if (m_assignment.selectedRow() >= 0)
        ui->scrollArea_2->ensureWidgetVisible(slotRows.at(m_assignment.selectedRow()), 0, 0);
}

void InputWidgetForm::onDealDeleteBtn()
{
    m_assignment.removeSelected();
    refresh();
}

void InputWidgetForm::onRespeatBtn()
{
    // Makes add and select-all usable at once instead of waiting for the timer, which afterwards
    // sets addBtn from canAdd again.
    ui->addBtn->setEnabled(true);
    ui->checkBox->setEnabled(true);
    ui->checkBox->setChecked(false);
    m_assignment.reset();
    refresh();
}

void InputWidgetForm::on_canselBtn_clicked()
{
    reject();
}

void InputWidgetForm::on_closeBtn_clicked()
{
    reject();
}

void InputWidgetForm::on_sureBtn_clicked()
{
    onStartInput();
}

void InputWidgetForm::onStartInput()
{
    // The timer can lag behind the assignment, so the condition is checked again here.
    if (!m_assignment.canConfirm())
        return;
    // Without the link, or without the mode, the dialog stays open; 确定 may be pressed again.
    if (!LinkWait::untilFree() || !enterExportMode())
        return;
    ui->sureBtn->setEnabled(false);
    DataManager* data = DataManager::GetInstance();
    const SlotAssignment::Order order = m_assignment.order();
    // The import job takes every slot and name from DataManager, so they are stored before it
    // runs.
    data->importSlotMap = order.slotMap;
    data->importModelNames = order.modelNames;
    for (int k = 0; k < order.slotMap.size(); ++k)
        qDebug() << "the model selete : " << order.modelNames.at(k) << order.slotMap.at(k);
    // Not examined: without an acknowledgement the import goes on all the same.
    writeModelOrder(order.positions, order.payload);
    const int result = DevicePages::runJob(isOffline, tr("模型导入..."), ProgressModelImport);
    // Enabled again whatever the result; only a job that never started keeps the dialog open.
    ui->sureBtn->setEnabled(true);
    if (result != DevicePages::JobNotStarted)
        accept();
}
