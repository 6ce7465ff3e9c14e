#pragma once

#include "UsbManage/TransmitterTable.h"

#include <QDialog>
#include <QList>
#include <QString>

class QTimer;
struct hid_device_info;
namespace Ui { class OnLineForm; }

// One row of the transmitter product table as the offline window keeps it.
using DeviceIdEntry = DeviceRow;

// The window through which the device functions are reached without logging in. It watches
// the USB bus for a transmitter of the product table on its own (a search timer while none is
// held, a presence timer while one is), opens the link to the first one found, shows its
// picture and opens the offline devices window on request. While a device job runs it neither
// opens the link nor closes it: a loss is dealt with once the job has ended.
class OnLineForm : public QDialog
{
    Q_OBJECT
public:
    explicit OnLineForm(QWidget* parent = nullptr);
    ~OnLineForm() override;

    // The window's texts in Chinese (true) or English (false); nothing outside the window.
    void onLanBtnFun(bool chinese);

    QString vid;
    QString pid;
    QList<DeviceIdEntry> deviceEntries;
    QTimer* presenceTimer;
    QTimer* searchTimer;
    hid_device_info* heldList = nullptr;
    QString statusText;

public slots:
    void deviceTimeout();
    void handleTimeoutDevice();
    void onMangeBtnFun();
    void onMiniBtnFunction();
    void onCanselBtnFunction();
    void on_lineBtn_clicked();

private:
    void showStatus();
    void showDevicePicture(const QString& model);
    void releaseHeld();
    // Tells once (until the transmitter goes away) that it cannot be opened for want of access.
    void reportDeniedOpen();

    Ui::OnLineForm* ui;
    bool m_deniedReported = false;
    // The transmitter is gone; the link is let go once the running device job has ended.
    bool m_lossPending = false;
};
