#pragma once

#include <QDialog>
#include <QPixmap>
#include <QString>

class QThread;
namespace Ui { class ProgressForm; }

// The device job kinds that run in the progress dialog.
enum ProgressType {
    ProgressTxUpdate = 0,
    ProgressRxUpdate = 1,
    ProgressRxForcedUpdate = 2,
    ProgressModelList = 3,
    ProgressModelExport = 4,
    ProgressModelFileLoad = 5,
    ProgressDeviceInfo = 6,
    ProgressModelImport = 7,
};

// The one dialog through which every device job runs. The constructor creates the job's worker
// and starts it; exec() shows the percentage until the job's final signal, then the dialog
// returns the transmitter to a neutral state where the job needs it, closes, and shows the
// job's text. exec() returns 1 when the job succeeded (for a model-file load: when the file may
// be imported), 0 otherwise. While the job runs the dialog cannot be dismissed: the worker owns
// the link until its final signal.
class ProgressForm : public QDialog
{
    Q_OBJECT
public:
    ProgressForm(QWidget* parent, QString title, int type, QString arg);
    ~ProgressForm() override;

    int progressType;

public slots:
    void progressValue(int valuse);
    void getError(QString str);
    void getCusse(QString str);
    void onDealDifferentType(QString str);
    // Ignored while the job runs (Escape, the window's close).
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QThread* createWorker(int type, const QString& arg);
    // Ends the job once: waits for its thread and sends the clean-up commands. False when the
    // job had already ended.
    bool endJob();
    // Returns the transmitter from the modes the job may have left it in.
    void leaveJobModes();
    void onWorkerFinished();

    Ui::ProgressForm* ui;
    QPixmap m_backdrop;
    QThread* m_worker = nullptr;
    bool m_running = false;
};
