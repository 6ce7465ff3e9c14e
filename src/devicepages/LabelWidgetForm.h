#pragma once

#include <QPushButton>
#include <QString>

namespace Ui { class LabelWidgetForm; }

// One slot row of the import slot assignment: a flat button with two labels, the name the slot
// will hold and the name an assignment replaces. Names show as plain text.
class LabelWidgetForm : public QPushButton
{
    Q_OBJECT
public:
    explicit LabelWidgetForm(QWidget* parent);
    ~LabelWidgetForm() override;

    void setLabel1(const QString& text);
    void setLabel2(const QString& text);
    QString getLabel1() const;
    QString getLabel2() const;
    // The style of both labels (the row's own style is set on the row).
    void onSetStySheet(const QString& style);

private:
    Ui::LabelWidgetForm* ui;
};
