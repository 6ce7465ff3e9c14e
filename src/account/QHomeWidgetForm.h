#pragma once

#include "UsbManage/TransmitterTable.h"

#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;
class ShowToopTipsForm;
struct hid_device_info;

namespace Ui { class QHomeWidgetForm; }

// The home page (page 0 of the main window): the device button and the watch for an attached
// transmitter, the promotion slideshow, the notice, the accessory and video links and the
// shortcuts to the after-sales pages.
//
// A 500 ms poll looks for a transmitter of the product table, opens the link, publishes the
// device in DataManager, tells the devices page which model tabs to show and reads the device's
// versions in the background; it rests while any device job runs. A second 500 ms check notices
// the removal and closes the link, but never under a running device job: the removal is then
// handled once the job has ended.
class QHomeWidgetForm : public QWidget
{
    Q_OBJECT
public:
    explicit QHomeWidgetForm(QWidget* parent = nullptr);
    ~QHomeWidgetForm() override;

    // Whether a transmitter is attached; otherwise asks for the home page and says so.
    bool onDealHomeBtnFun();

signals:
    void onSetCurrentIndex(int index);
    void onInitDeviceBtn(QString fileFlag, QString exportFlag, QString importFlag);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, long* result) override;

private slots:
    void onSendMessagebox();
    void onSendVideobox();
    void onBtnBottomFunction();
    void onTurnLeftBtn();
    void onTurnHttpBtn();
    void onTurnRightBtn();
    void handleTimeout();
    void onDealHomeBtn();
    void handleTimeoutDevice();
    void deviceTimeout();

private:
    // What the user is told when the held transmitter is gone.
    enum class RemovalNotice { None, CableUnplugged, UpdateMayHaveFailed };

    void setUpContent();
    void setUpDetection();
    void paintPicture(int index);
    void showPictureStep();
    bool deviceJobRunning() const;
    void finishRemoval(RemovalNotice notice);
    void showNoDevice();
    void reportOpenDenied();
    void showTip(const QString& text);

    Ui::QHomeWidgetForm* ui;

    // Device detection.
    bool isConnected = false;
    hid_device_info* heldDevices = nullptr;
    QString vid = TransmitterTable::VendorId;
    QString pid = QStringLiteral("3F50");
    QList<DeviceRow> deviceTable;
    ShowToopTipsForm* tipsForm = nullptr;
    QTimer* deviceGoneTimer = nullptr;
    // Set while a removal waits for the running job to end.
    bool removalPending = false;
    RemovalNotice pendingNotice = RemovalNotice::None;
    // The transmitter could not be opened for lack of permission, and the user was told.
    bool openDeniedReported = false;

    // Promotion content.
    int pictureIndex = 0;
    QTimer* pictureTimer = nullptr;
    // Slideshow ticks; kept while the strip pauses.
    int slideTicks = 0;
    // Each picture as last scaled, by file: the strip shows the same few pictures over and over,
    // and decoding and smoothly scaling one at every step was most of the idle window's cost. The
    // transmitter's photo is kept here too: an icon made anew at each plug-in left new entries in
    // Qt's pixmap cache every time.
    struct ScaledPicture
    {
        QSize size;
        Qt::AspectRatioMode mode = Qt::IgnoreAspectRatio;
        QDateTime modified;
        QIcon icon;
    };
    QHash<QString, ScaledPicture> scaledPictures;
    // The icon of a server's picture at `size`, made again only when the file has changed.
    QIcon pictureIcon(const QString& path, const QSize& size, Qt::AspectRatioMode mode);
    QList<QPushButton*> deviceButtons;
    QList<QPushButton*> videoButtons;
    QList<QLabel*> videoDots;
};
