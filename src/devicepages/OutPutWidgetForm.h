#pragma once

#include "UsbManage/ModelShowList.h"
#include "devicepages/ListPaging.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QCheckBox;
namespace Ui { class OutPutWidgetForm; }

// The export page: the transmitter's models as check boxes, 20 to a page, with select-all, a
// refresh, and the export into a model file chosen by the user.
class OutPutWidgetForm : public QWidget
{
    Q_OBJECT
public:
    explicit OutPutWidgetForm(QWidget* parent);
    ~OutPutWidgetForm() override;

    // Rebuilds the page from the model list the last list job read (all of it, or as far as a
    // failed job got).
    void initWidget();

    QList<QCheckBox*> modelBoxes;
    QStringList modelNames;
    QStringList tickStates;
    bool isOffline = false;

signals:
    void restartWidget();
    void nextWidget(int index);

private slots:
    void on_pushButton_clicked();
    void onCheckStateSet();
    void on_pushButton_2_clicked();
    void onLeftPage();
    void onRightPage();
    void onBtnBottomFunction();
    void handleTimeout();

private:
    void onDealTurnPageFun();
    void updatePageButtons();

    // The models the boxes stand for, as the list was when the page was built: the export takes
    // the ticked ones from here, by slot, whatever a later list job leaves in the store.
    QList<modelShowList> m_listed;
    ListPaging m_paging;
    Ui::OutPutWidgetForm* ui;
};
