/*
 * Plays the animation at `path` in a label unless ServerPicture::check finds it too large, toggles
 * pause with the start button, and pauses the movie in done(), through which every close passes.
 */
#include "devicepages/QGifWidgetForm.h"
#include "ui_QGifWidgetForm.h"

#include "devicepages/HelpViewerStyles.h"
#include "shell/ServerPicture.h"
#include "shell/WindowPlacement.h"

#include <QMovie>

QGifWidgetForm::QGifWidgetForm(QWidget* parent, QString path)
    : QDialog(parent)
    , m_movie(new QMovie(this))
    , ui(new Ui::QGifWidgetForm)
{
    ui->setupUi(this);
    makeModalFrameless(this);
    centreOverWidget(this, parent);
    // The server names the animation: one too large to decode is not played.
    if (ServerPicture::check(path) == ServerPicture::Verdict::TooLarge) {
        ui->label->setText(tr("帮助动画的尺寸过大，无法显示。"));
    } else {
        m_movie->setFileName(path);
        ui->label->setMovie(m_movie);
        m_movie->start();
    }
    ui->start->setStyleSheet(playPauseStyle(false));
}

QGifWidgetForm::~QGifWidgetForm()
{
    delete ui;
}

void QGifWidgetForm::on_start_clicked()
{
    if (m_paused)
        m_movie->start();
    else
        m_movie->setPaused(true);
    // The flag flips after the action, and the button's look follows the new state.
    m_paused = !m_paused;
    ui->start->setStyleSheet(playPauseStyle(m_paused));
}

void QGifWidgetForm::on_sureBtn_clicked()
{
    accept();
    close();
}

void QGifWidgetForm::done(int result)
{
    // accept, reject and close all reach done(), so each one stops the animation.
    m_movie->setPaused(true);
    QDialog::done(result);
}
