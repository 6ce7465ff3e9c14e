#pragma once

#include "UsbManage/DeviceJobThread.h"
#include "UsbManage/ModelFile.h"

#include <QString>

// One export work item: the slot to read and the name to record.
struct hashToList
{
    int slot = 0;
    QString name;
};

// Copies the models ticked on the export page (DataManager::exportModels) out of the
// transmitter into a model file.
class OutputThread : public DeviceJobThread
{
    Q_OBJECT
public:
    explicit OutputThread(QString filePath);

    static QByteArray ObjectSerialze(ModelConfigInfo info);

    QString filePath;

protected:
    void run() override;

private:
    bool readBlock(quint64 block, quint32 size, QByteArray* out);
};
