#pragma once

#include <QDialog>
#include <QString>

class QMediaPlayer;
namespace Ui { class QVideoWidgetForm; }

// Plays a downloaded update-help video, with a play/pause and a close button. Playback starts
// at once; however the viewer is dismissed, its player stops.
class QVideoWidgetForm : public QDialog
{
    Q_OBJECT
public:
    QVideoWidgetForm(QWidget* parent, QString path);
    ~QVideoWidgetForm() override;

    bool paused() const { return m_paused; }
    void done(int result) override;

public slots:
    void onSureBtnFun();
    void on_start_clicked();

private:
    QString m_path;
    QMediaPlayer* m_player;
    Ui::QVideoWidgetForm* ui;
    bool m_paused = false;
};
