#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class SelectUpdateForm;
class ShowGifWidget;
namespace Ui { class UpdateWidgetForm; }

// The firmware page of the devices page: what is known of the attached transmitter (or RF
// module) and of its receiver, and the five device jobs of the firmware area. Every update is a
// chain of modal dialogs: a warning or an offer, the firmware chooser, the download wait box and
// the progress dialog. One flow runs at a time.
class UpdateWidgetForm : public QWidget
{
    Q_OBJECT
public:
    explicit UpdateWidgetForm(QWidget* parent = nullptr);
    ~UpdateWidgetForm() override;

    // Refills the three panels from DataManager and resets the update files to the device's
    // own; while a flow runs, only the panels (the rest follows its end).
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
    // Runs `flow` unless one runs already; a refill asked for meanwhile follows it.
    void runAsFlow(const std::function<void()>& flow);
    void fillPanels();
    void resetUpdateFiles();
    void runTransmitterUpdate(const QString& title);
    void runReceiverUpdate();
    void runForcedUpdate();
    bool download(const QStringList& paths);

    Ui::UpdateWidgetForm* ui;
    // An update flow runs: the buttons start no second one, and a refill's reset of the chooser,
    // the wait box and the files waits for its end.
    bool m_flowRunning = false;
    bool m_refillOwed = false;
};
