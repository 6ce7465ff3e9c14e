/*
 * Wraps the generated row layout in a flat button. The setters and getters pass text straight to
 * label1 and label2, onSetStySheet styles both labels, and the row's own picture comes from its
 * style sheet.
 */
#include "devicepages/LabelWidgetForm.h"
#include "ui_LabelWidgetForm.h"

LabelWidgetForm::LabelWidgetForm(QWidget* parent)
    : QPushButton(parent)
    , ui(new Ui::LabelWidgetForm)
{
    ui->setupUi(this);
    setStyleSheet(QStringLiteral("#LabelWidgetForm{border-image:url(:/Img/NormalImport_modellistbox.png);}"));
}

LabelWidgetForm::~LabelWidgetForm()
{
    delete ui;
}

void LabelWidgetForm::setLabel1(const QString& text)
{
    ui->label1->setText(text);
}

void LabelWidgetForm::setLabel2(const QString& text)
{
    ui->label2->setText(text);
}

QString LabelWidgetForm::getLabel1() const
{
    return ui->label1->text();
}

QString LabelWidgetForm::getLabel2() const
{
    return ui->label2->text();
}

void LabelWidgetForm::onSetStySheet(const QString& style)
{
    ui->label1->setStyleSheet(style);
    ui->label2->setStyleSheet(style);
}
