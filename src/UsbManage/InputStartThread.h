#pragma once

#include "UsbManage/DeviceJobThread.h"
#include "UsbManage/ModelFile.h"

#include <QString>

// Loads a model file chosen for import, stages its parts in DataManager and decides whether it
// may go into the attached transmitter: at once for the same product, after a question for a
// listed compatible model, never otherwise.
class InputStartThread : public DeviceJobThread
{
    Q_OBJECT
public:
    explicit InputStartThread(QString filePath);

    static ModelConfigInfo ObjectSerialze(QByteArray trailer);
    // The USB product ID of a transmitter model from the product table; 0 when unknown.
    static int getPID(QString name);

    QString filePath;

signals:
    void differentType(QString text);

protected:
    void run() override;
};
