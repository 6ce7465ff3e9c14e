#pragma once

#include "devicepages/ListPaging.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QLabel;
namespace Ui { class InputShowListForm; }

// The model list of a loaded model file, 20 names to a page, with a button that loads another
// file and the import, which re-reads the transmitter's models and opens the slot assignment.
class InputShowListForm : public QWidget
{
    Q_OBJECT
public:
    explicit InputShowListForm(QWidget* parent);
    ~InputShowListForm() override;

    // Rebuilds title and list from the staged file.
    void initWidget();

    QList<QLabel*> nameLabels;
    QStringList modelNames;
    bool isOffline = false;

signals:
    void restartWidget();

private slots:
    void on_pushButton_2_clicked();
    void on_pushButton_clicked();
    void ShowInputWidget();
    void onLeftPage();
    void onRightPage();

private:
    void onDealTurnPageFun();

    ListPaging m_paging;
    Ui::InputShowListForm* ui;
};
