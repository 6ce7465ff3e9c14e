/*
 * Shows appVersion()'s text in the info label when the page is built; the text is not refreshed
 * later.
 */
#include "account/Widget03Form.h"
#include "ui_Widget03Form.h"

#include "Common/AppVersion.h"

Widget03Form::Widget03Form(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::Widget03Form)
{
    ui->setupUi(this);
    ui->info->setText(appVersion());
}

Widget03Form::~Widget03Form()
{
    delete ui;
}
