#pragma once

#include "UsbManage/SlotAssignment.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class LabelWidgetForm;
namespace Ui { class InputWidgetForm; }

// The import slot assignment: the file's models on the left, the transmitter's slot rows on
// the right. Confirming writes the new display order to the transmitter, hands every file
// model's slot and name to the import job and runs it in the progress dialog.
class InputWidgetForm : public QDialog
{
    Q_OBJECT
public:
    explicit InputWidgetForm(QWidget* parent);
    ~InputWidgetForm() override;

    QList<QCheckBox*> fileBoxes;
    QList<LabelWidgetForm*> slotRows;
    bool isOffline = false;

    const SlotAssignment& assignment() const { return m_assignment; }

private slots:
    void on_sureBtn_clicked();
    void on_canselBtn_clicked();
    void on_closeBtn_clicked();
    void onRespeatBtn();
    void onCheckStateSet();
    void onDealAddBtn();
    void onDealDeleteBtn();
    void onDealSelectBtn();
    void onDownBtn();
    void onUpBtn();
    void handleTimeout();

private:
    void addProductItem();
    void addUpdateItem();
    void onStartInput();
    // Shows the assignment's state on the boxes and rows.
    void refresh();
    // Shows the assignment after the selection moved and scrolls the selected row into view.
    void showMovedSelection();

    SlotAssignment m_assignment;
    Ui::InputWidgetForm* ui;
};
