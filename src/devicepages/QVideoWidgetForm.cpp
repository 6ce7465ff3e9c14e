/*
 * Plays the local video at `path` through a QMediaPlayer with a one-item playlist into the form's
 * video widget, toggles play and pause with the start button, and stops the player in done(),
 * through which every close passes.
 */
#include "devicepages/QVideoWidgetForm.h"
#include "ui_QVideoWidgetForm.h"

#include "devicepages/HelpViewerStyles.h"
#include "shell/WindowPlacement.h"

#include <QMediaPlayer>
#include <QMediaPlaylist>
#include <QUrl>

QVideoWidgetForm::QVideoWidgetForm(QWidget* parent, QString path)
    : QDialog(parent)
    , m_path(path)
    , m_player(new QMediaPlayer(this))
    , ui(new Ui::QVideoWidgetForm)
{
    ui->setupUi(this);
    makeModalFrameless(this);
    centreOverMainWindow(this);

    // The playlist is a child of the player, which is a child of the dialog, so both go with the
    // dialog.
    auto* playlist = new QMediaPlaylist(m_player);
    m_player->setVideoOutput(ui->widget);
    playlist->addMedia(QUrl::fromLocalFile(m_path));
    m_player->setPlaylist(playlist);
    playlist->setCurrentIndex(0);
    m_player->play();

    ui->start->setStyleSheet(playPauseStyle(false));
    // Connected by hand: the slot's name does not follow the on_<object>_<signal> pattern that
    // setupUi connects.
    connect(ui->sureBtn, &QPushButton::clicked, this, &QVideoWidgetForm::onSureBtnFun, Qt::DirectConnection);
}

QVideoWidgetForm::~QVideoWidgetForm()
{
    delete ui;
}

void QVideoWidgetForm::on_start_clicked()
{
    if (m_paused)
        m_player->play();
    else
        m_player->pause();
    m_paused = !m_paused;
    ui->start->setStyleSheet(playPauseStyle(m_paused));
}

void QVideoWidgetForm::onSureBtnFun()
{
    accept();
    close();
}

void QVideoWidgetForm::done(int result)
{
    // Stopped rather than paused, so closing ends playback whatever the pause state.
    m_player->stop();
    QDialog::done(result);
}
