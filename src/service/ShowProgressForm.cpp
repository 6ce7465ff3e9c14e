/*
 * Shows the repair-steps picture, scaled once at construction to the label's size with its aspect
 * ratio kept; later resizes do not rescale it.
 */
#include "service/ShowProgressForm.h"
#include "ui_ShowProgressForm.h"

#include <QPixmap>

ShowProgressForm::ShowProgressForm(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::ShowProgressForm)
{
    ui->setupUi(this);
    const QPixmap strip(QStringLiteral(":/Img/reportPicture.png"));
    ui->label->setPixmap(strip.scaled(ui->label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

ShowProgressForm::~ShowProgressForm()
{
    delete ui;
}
