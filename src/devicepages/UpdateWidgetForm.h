#pragma once

#include <QStringList>
#include <QWidget>

class SelectUpdateForm;
class ShowGifWidget;
namespace Ui { class UpdateWidgetForm; }

// The firmware page of the devices page: what is known of the attached transmitter (or RF
// module) and of its receiver, and the five device jobs of the firmware area. Every update is a
// chain of modal dialogs: a warning or an offer, the firmware chooser, the download wait box and
// the progress dialog.
class UpdateWidgetForm : public QWidget
{
    Q_OBJECT
public:
    explicit UpdateWidgetForm(QWidget* parent = nullptr);
    ~UpdateWidgetForm() override;

    // Refills the three panels from DataManager.
    void initWidget();
    // Stops the wait box's network watch (the offline devices window never downloads).
    void setStopGif();

    bool isOffline = false;
    SelectUpdateForm* selectForm;
    ShowGifWidget* gifWidget;

signals:
    void onSetCurrentIndex01(int index);

public slots:
    void onShowWidgetBtn();
    void onGeterWidgetBtn();
    void onMustWidgetBtn();
    void onUpdateBtn();
    void onShowHighBtn();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runTransmitterUpdate(const QString& title);
    bool download(const QStringList& paths);

    Ui::UpdateWidgetForm* ui;
};
