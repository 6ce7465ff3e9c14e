#pragma once

#include "UsbManage/DeviceJobThread.h"

#include <QString>

// Reads the versions and IDs of the attached transmitter, its RF module and the linked receiver
// into DataManager. Runs inside the progress dialog, and unseen after a transmitter has been
// attached or when the firmware page refreshes the receiver.
class GetDeviceInfoThread : public DeviceJobThread
{
    Q_OBJECT
public:
    explicit GetDeviceInfoThread(bool sendExit);

    // "0x..." (either case of the x, anywhere in the text: the first two characters are dropped)
    // reads as hexadecimal, anything else as decimal; unreadable text gives 0.
    static unsigned long onChangeToByte(const QString& text);

    // Version and ID texts as the pages show them; "---" for a value the device reports absent.
    static QString hardwareText(const unsigned char* data);
    static QString firmwareText(const unsigned char* data);
    static QString uidText(const unsigned char* data);
    static QString sumPairText(const unsigned char* bytes);
    static QString wordText(const unsigned char* bytes);

    bool sendExit;

protected:
    void run() override;

private:
    void onExitFunction();
    void failByTimeout();
    // Asks for one report within the step's window; true when it came, its data then in the
    // reply record (whose command is cleared for the next step).
    bool askForReport(quint64 command);
    void storeRfInfo(const unsigned char* data);
    void storeReceiverInfo(const unsigned char* data);
};
