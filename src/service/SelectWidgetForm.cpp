/*
 * Looks up repair declarations by phone number or query code and lists them in two tables with
 * hidden Qt headers and the same six column widths. tableWidget_2 is a one-row header and
 * tableWidget holds the results. onSelectBtnFun queries RepairStatus, then TableInit rebuilds the
 * header through TableHeard and fills one centred row per result.
 */
#include "service/SelectWidgetForm.h"
#include "ui_SelectWidgetForm.h"

#include "shell/PlaceholderLook.h"
#include "shell/ShowToopTipsForm.h"

#include <QHeaderView>

namespace {
// The six widths total 868 px; setUpTable and the resets of column 5 index into this table.
const int kColumnWidths[] = {57, 130, 105, 210, 120, 246};
const int kNarrowLastColumn = 228;  // leaves room for the scroll bar
const int kRowsBeforeScrolling = 10;
const int kRowHeight = 40;
} // namespace

SelectWidgetForm::SelectWidgetForm(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::SelectWidgetForm)
{
    ui->setupUi(this);
    setUpTable(ui->tableWidget);
    setUpTable(ui->tableWidget_2);
    ui->tableWidget->hide();
    ui->tableWidget_2->hide();
    ui->lineEdit->setPlaceholderText(tr("请输入手机号/查询码"));
    dimPlaceholders(this);
    connect(ui->pushButton, &QPushButton::clicked, this, &SelectWidgetForm::onSelectBtnFun);
}

SelectWidgetForm::~SelectWidgetForm()
{
    delete ui;
}

void SelectWidgetForm::setUpTable(QTableWidget* table)
{
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setShowGrid(true);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    table->verticalHeader()->setMinimumSectionSize(kRowHeight);
    table->horizontalHeader()->setMinimumSectionSize(40);
    for (int column = 0; column < 6; ++column)
        table->setColumnWidth(column, kColumnWidths[column]);
}

// Only ItemIsEnabled is set, so a cell can be neither selected nor edited. The table owns the cell
// once setItem has received it, and clear() deletes it.
QTableWidgetItem* SelectWidgetForm::centredCell(const QString& text)
{
    auto* cell = new QTableWidgetItem(text);
    cell->setTextAlignment(Qt::AlignCenter);
    cell->setFlags(Qt::ItemIsEnabled);
    return cell;
}

void SelectWidgetForm::onSelectBtnFun()
{
    QList<TableFormt> rows;
    // TableInit still runs after a failed query; it shows whatever rows holds and hides the result
    // table when that is empty.
    if (!RepairStatus::query(ui->lineEdit->text(), rows)) {
        ShowToopTipsForm::tell(tr("无法连接维修数据库，请检查网络后再查询!"));
    }
    TableInit(rows);
}

void SelectWidgetForm::TableHeard()
{
    QTableWidget* header = ui->tableWidget_2;
    header->show();
    header->clear();
    header->setRowCount(1);
    // The full last column is restored on every call. A narrow column left by an earlier long
    // result therefore returns only when TableInit sees ten or more rows again.
    header->setColumnWidth(5, kColumnWidths[5]);
    const QStringList titles = {tr("序号"), tr("产品型号"), tr("当前状态"), tr("进程"), tr("发货物流"), tr("发货快递单号")};
    for (int column = 0; column < titles.size(); ++column)
        header->setItem(0, column, centredCell(titles.at(column)));
}

void SelectWidgetForm::TableInit(const QList<TableFormt>& rows)
{
    TableHeard();
    QTableWidget* table = ui->tableWidget;
    table->clear();
    table->setRowCount(rows.size());
    // With no results, the header stays visible while the body is hidden and its last column
    // restored.
    if (rows.isEmpty()) {
        table->hide();
        table->setColumnWidth(5, kColumnWidths[5]);
        return;
    }
    table->show();
    // With ten or more 40 px rows, the last column of both tables shrinks from 246 to 228 px, so
    // header and body columns stay aligned beside the scroll bar. Below ten rows only the body
    // needs resetting, because TableHeard has already reset the header.
    if (rows.size() >= kRowsBeforeScrolling) {
        table->setColumnWidth(5, kNarrowLastColumn);
        ui->tableWidget_2->setColumnWidth(5, kNarrowLastColumn);
    } else {
        table->setColumnWidth(5, kColumnWidths[5]);
    }
    for (int row = 0; row < rows.size(); ++row) {
        const TableFormt& r = rows.at(row);
        const QStringList cells = {r.number, r.model, r.status, r.progress, r.courier, r.trackingNo};
        for (int column = 0; column < cells.size(); ++column)
            table->setItem(row, column, centredCell(cells.at(column)));
    }
}
