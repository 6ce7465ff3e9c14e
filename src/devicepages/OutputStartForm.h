#pragma once

#include <QWidget>

namespace Ui { class OutputStartForm; }

// Start page of the model export: checks the link, reads the transmitter's model list in the
// progress dialog, switches the transmitter to model-export mode and asks for the export page.
class OutputStartForm : public QWidget
{
    Q_OBJECT
public:
    explicit OutputStartForm(QWidget* parent);
    ~OutputStartForm() override;

    bool isOffline = false;

signals:
    void nextWidget(int index);

public slots:
    void on_pushButton_clicked();

private:
    Ui::OutputStartForm* ui;
};
