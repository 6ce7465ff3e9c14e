#pragma once

#include "UsbManage/DeviceJobThread.h"

// Writes the models of a loaded model file into the slots chosen for them, with the system
// block when a file of the same product replaces the whole storage, then commits the import.
class InputThread : public DeviceJobThread
{
    Q_OBJECT
public:
    InputThread();

protected:
    void run() override;

private:
    bool writeBlock(quint64 block, const QByteArray& bytes, bool waitForNextReport);
};
