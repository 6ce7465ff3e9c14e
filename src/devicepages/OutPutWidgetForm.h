#pragma once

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

    // Rebuilds the page from the model list the last list job read.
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

    ListPaging m_paging;
    Ui::OutPutWidgetForm* ui;
};
