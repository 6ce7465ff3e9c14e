#pragma once

#include <QDialog>

namespace Ui { class InputStartWidget; }

// Start page of the model import (a page of the stack, never run as a dialog): checks the link,
// asks for a model file, loads and checks it in the progress dialog and asks for its model list.
class InputStartWidget : public QDialog
{
    Q_OBJECT
public:
    explicit InputStartWidget(QWidget* parent);
    ~InputStartWidget() override;

    bool isOffline = false;

signals:
    void nextWidget(int index);

public slots:
    void on_pushButton_clicked();

private:
    Ui::InputStartWidget* ui;
};
