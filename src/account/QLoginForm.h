#pragma once

#include <QDialog>

namespace Ui { class QLoginForm; }

// The login dialog. For now it takes the typed account as it is; the verification-code log-in,
// the language switch, the terms and the offline mode come with the account pages.
class QLoginForm : public QDialog
{
    Q_OBJECT
public:
    explicit QLoginForm(QWidget* parent = nullptr);
    ~QLoginForm() override;

private slots:
    void on_loginBtn_clicked();
    void on_closeBtn_clicked();

private:
    Ui::QLoginForm* ui;
};
