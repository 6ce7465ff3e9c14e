#pragma once

#include <QList>
#include <QWidget>

class QPushButton;

namespace Ui { class PersoonlyClassForm; }

// The personal centre: a frameless window of its own beside the main window, with tabs over
// the personal data, system version and contact pages, and a log-out tab that restarts the
// program to the login dialog. Closing and logging out wait (bounded) for a running device job.
class PersoonlyClassForm : public QWidget
{
    Q_OBJECT
public:
    explicit PersoonlyClassForm(QWidget* parent = nullptr);
    ~PersoonlyClassForm() override;

    // Highlights tab index and shows its page (0 personal data, 1 version, 2 contact); 3
    // highlights the log-out tab and keeps the page; other values unselect every tab.
    void onSetCurrentWidget(int index);

signals:
    void ReturnSignal();

private slots:
    void ReturnBtnFun();
    void onMiniBtnFunction();
    void onCanselBtnFunction();
    void onGoToPage();
    void onDealExitFun();

private:
    Ui::PersoonlyClassForm* ui;
    QList<QPushButton*> tabButtons;
};
