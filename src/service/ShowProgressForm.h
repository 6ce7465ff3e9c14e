#pragma once

#include <QWidget>

namespace Ui { class ShowProgressForm; }

// The strip over the repair declaration that pictures the six steps of a repair.
class ShowProgressForm : public QWidget
{
    Q_OBJECT
public:
    explicit ShowProgressForm(QWidget* parent = nullptr);
    ~ShowProgressForm() override;

private:
    Ui::ShowProgressForm* ui;
};
