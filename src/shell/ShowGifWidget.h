#pragma once

#include <QDialog>
#include <QStringList>

class QMovie;
class QTimer;
namespace Ui { class ShowGifWidget; }

// The modal wait box that drives one download through the shared transfer tool: it starts its
// list, shows an animation, and closes accepted when its own list has finished with every file
// in place. exec() returns 1 then, and 0 when a file of the list could not be fetched (after
// telling the user) or when the user cancelled (the download goes on). The end of a list that
// another caller started is not the box's: when such a list replaced the box's own, the box
// starts its list again. A watch every 1000 ms tells the user once when the network is lost
// and restarts the list, into the File folder, when it is back.
class ShowGifWidget : public QDialog
{
    Q_OBJECT
public:
    // `parent` must not be null: the box centres over it.
    explicit ShowGifWidget(QWidget* parent);
    ~ShowGifWidget() override;

    void onSetInfo(const QString& text);
    // A list of server paths into the File folder.
    void initDownFile(const QStringList& paths);
    // One more server path into the File folder; earlier ones stay in the list.
    void initDownFile(const QString& path);
    // One more server path into `dir`. An empty name is refused with a message, and the next
    // exec() then returns 0 at once.
    void initDownFile(const QString& dir, const QString& name);

    // Returns at once what ended the box before it was shown (its list, a refused name or a
    // reject from outside), else runs it.
    int exec() override;
    // Every end of the box (its own list, a button, Escape, a reject from outside) stops its
    // listening to the tool.
    void done(int result) override;

    // The network watch; the owner may stop it.
    QTimer* timer = nullptr;
    QStringList fileList;

    // True while the network is taken as present, shared by every wait box so that one loss is
    // reported once.
    static bool dissNet;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

public slots:
    // The tool finished a list: the box ends when it was its own (called inside the signal).
    void onDownLoadNext(int num);
    void handleTimeout();

private slots:
    void on_pushButton_clicked();
    void on_closeBtn_clicked();

private:
    void startDownload(const QString& targetDir);
    void listen(bool on);
    // Called inside the tool's own signals.
    void onQueueStopped();
    void onFileFailed();
    void queueEnded(bool fetched);
    void finishList(bool fetched);

    Ui::ShowGifWidget* ui;
    QMovie* m_movie;
    QString m_targetDir;
    // Number of the tool's queue carrying this box's list; 0 while none is awaited.
    quint64 m_queue = 0;
    // Counts starts and ends, so that a deferred step of an earlier list does nothing.
    quint64 m_session = 0;
    bool m_fileFailed = false;
    // What ended the box before exec() ran; -1 when nothing did. A new list clears it.
    int m_earlyResult = -1;
};
