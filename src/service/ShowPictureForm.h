#pragma once

#include <QDialog>

namespace Ui { class ShowPictureForm; }

// The confirmation after a successful repair declaration: the query code went out by SMS, and
// the after-sales WeChat contact.
class ShowPictureForm : public QDialog
{
    Q_OBJECT
public:
    explicit ShowPictureForm(QWidget* parent = nullptr);
    ~ShowPictureForm() override;

private slots:
    void on_pushButton01_clicked();
    void on_closeBtn_clicked();

private:
    Ui::ShowPictureForm* ui;
};
