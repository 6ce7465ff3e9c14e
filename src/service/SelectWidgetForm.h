#pragma once

#include "aftersales/RepairStatus.h"

#include <QList>
#include <QWidget>

namespace Ui { class SelectWidgetForm; }
class QTableWidget;
class QTableWidgetItem;

// The repair status query: a phone number or the query code from the SMS lists the matching
// declaration rows with their state and shipping.
class SelectWidgetForm : public QWidget
{
    Q_OBJECT
public:
    explicit SelectWidgetForm(QWidget* parent = nullptr);
    ~SelectWidgetForm() override;

    void TableHeard();
    void TableInit(const QList<TableFormt>& rows);

public slots:
    void onSelectBtnFun();

private:
    static void setUpTable(QTableWidget* table);
    static QTableWidgetItem* centredCell(const QString& text);

    Ui::SelectWidgetForm* ui;
};
