#pragma once

#include <QDialog>
#include <QString>

class QMovie;
namespace Ui { class QGifWidgetForm; }

// Shows a downloaded update-help animation over the firmware chooser, with a play/pause and a
// close button. However the viewer is dismissed, its animation stops.
class QGifWidgetForm : public QDialog
{
    Q_OBJECT
public:
    // `parent` (the chooser) must not be null: the viewer opens centred over it.
    QGifWidgetForm(QWidget* parent, QString path);
    ~QGifWidgetForm() override;

    bool paused() const { return m_paused; }
    void done(int result) override;

public slots:
    void on_sureBtn_clicked();
    void on_start_clicked();

private:
    QMovie* m_movie;
    Ui::QGifWidgetForm* ui;
    bool m_paused = false;
};
