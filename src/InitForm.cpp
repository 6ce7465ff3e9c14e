#include "InitForm.h"
#include "ui_InitForm.h"

#include <QMovie>
#include <cstdlib>
#include <QPalette>
#include <QPixmap>

InitForm::InitForm(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::InitForm)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint);

    QPalette palette = this->palette();
    const QPixmap background(QStringLiteral(":/Img/initWidgetBackaget.png"));
    palette.setBrush(QPalette::Window,
                     QBrush(background.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    setPalette(palette);
    setAutoFillBackground(true);

    auto* movie = new QMovie(QStringLiteral(":/Img/lastPhono.gif"), QByteArray(), this);
    ui->label->setMovie(movie);
    movie->start();
}

InitForm::~InitForm()
{
    delete ui;
}

void InitForm::on_closeBtn_clicked()
{
    std::exit(0);
}
