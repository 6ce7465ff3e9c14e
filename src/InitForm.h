#pragma once

#include <QWidget>

namespace Ui { class InitForm; }

// The start-up splash shown while the program connects to its servers.
class InitForm : public QWidget
{
    Q_OBJECT
public:
    explicit InitForm(QWidget* parent = nullptr);
    ~InitForm() override;

private slots:
    void on_closeBtn_clicked();

private:
    Ui::InitForm* ui;
};
