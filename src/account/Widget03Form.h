#pragma once

#include <QWidget>

namespace Ui { class Widget03Form; }

// The personal centre's system version page: the program's own version text.
class Widget03Form : public QWidget
{
    Q_OBJECT
public:
    explicit Widget03Form(QWidget* parent = nullptr);
    ~Widget03Form() override;

private:
    Ui::Widget03Form* ui;
};
