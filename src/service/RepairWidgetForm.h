#pragma once

#include "shell/TabLooks.h"

#include <QWidget>

namespace Ui { class RepairWidgetForm; }
class QMouseEvent;
class ReportWidgetForm;
class SelectWidgetForm;

// The repair centre page of the main window: two tabs over the repair declaration and the
// repair status query.
class RepairWidgetForm : public QWidget
{
    Q_OBJECT
public:
    explicit RepairWidgetForm(QWidget* parent = nullptr);
    ~RepairWidgetForm() override;

    ReportWidgetForm* declarationPage() const { return reportForm; }
    SelectWidgetForm* queryPage() const { return selectForm; }

private slots:
    void onGoToPageFun();

protected:
    // The window is not dragged from this page.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    Ui::RepairWidgetForm* ui;
    ReportWidgetForm* reportForm;
    SelectWidgetForm* selectForm;
    TabLooks m_tabLooks;
};
