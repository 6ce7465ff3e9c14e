#pragma once

#include <QDialog>
#include <QStringList>

class QMovie;
class QTimer;
namespace Ui { class ShowGifWidget; }

// The modal wait box that drives one download through the shared transfer tool: it starts its
// list, shows an animation, and closes accepted when the tool reports a list finished. exec()
// returns 1 when the list finished and 0 when the user cancelled (the download goes on).
// A watch every 1000 ms tells the user once when the network is lost and restarts the list,
// into the File folder, when it is back.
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

    int exec() override;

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
    void onDownLoadNext(int num);
    void handleTimeout();

private slots:
    void on_pushButton_clicked();
    void on_closeBtn_clicked();

private:
    void startDownload(const QString& targetDir);
    void stopListening();

    Ui::ShowGifWidget* ui;
    QMovie* m_movie;
    bool m_refused = false;
};
