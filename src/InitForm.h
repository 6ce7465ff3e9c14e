#pragma once

#include <QStringList>
#include <QWidget>

class QMovie;
class QTimer;
namespace Ui { class InitForm; }

// The start-up splash. One second after it opens it downloads the eight server files, then
// everything they name, reads the product tables and compares the server's version with its own
// (a different one asks for the update and starts the verified installer); then it opens the
// main window. A watchdog offers offline use while the system reports the network down, and a
// server that cannot deliver the server files ends in the same offer.
//
// The download service is shared: the splash counts only the ends of the download queues it
// started itself, and starts its stage again when another queue replaced it.
class InitForm : public QWidget
{
    Q_OBJECT
public:
    explicit InitForm(QWidget* parent = nullptr);
    ~InitForm() override;

    // The first-stage server paths, in download order.
    static QStringList serverFiles();

    QTimer* watchdogTimer = nullptr;
    QTimer* initTimer = nullptr;

protected:
    void hideEvent(QHideEvent* event) override;

private slots:
    // One of the splash's own stages is complete (the argument is not used).
    void onDownLoadNext(int type);
    void on_closeBtn_clicked();
    void handleTimeout();
    void onInitTimeFun();

private:
    // Called inside the download service's own signals.
    void onQueueFinished();
    void onQueueStopped();
    void queueEnded(void (InitForm::*ownStageEnded)());
    void stageFinished();
    void startServerFiles();
    void startAssets();
    void restartStage();
    void stageStopped();
    void listen(bool on);
    // The offline offer: parses the copies of an earlier run, hides the splash and asks.
    void goOffline();
    // False when the process was ended because the update was refused.
    bool offerUpdate();
    void startInstaller();
    void openMainWindow();

    Ui::InitForm* ui;
    QMovie* m_movie;
    // Completed stages: 0 none, 1 server files, 2 assets.
    int num = 0;
    // Number of the download queue carrying the stage in work; 0 while none is awaited.
    quint64 m_stageQueue = 0;
    // The offline offer was made; a stopped server-file stage does not make it again.
    bool m_offline = false;
};
