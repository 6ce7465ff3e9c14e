#pragma once

#include "UsbManage/ModelFile.h"

#include <QString>
#include <QThread>

// One export work item: the slot to read and the name to record.
struct hashToList
{
    int slot = 0;
    QString name;
};

// Copies the models ticked on the export page (DataManager::exportModels) out of the
// transmitter into a model file.
class OutputThread : public QThread
{
    Q_OBJECT
public:
    explicit OutputThread(QString filePath);

    static QByteArray ObjectSerialze(ModelConfigInfo info);

    QString filePath;

signals:
    void sendProgress(int percent);
    void sendError(QString text);
    void sendCusse(QString text);

protected:
    void run() override;

private:
    bool readBlock(quint64 block, quint32 size, QByteArray* out);
};
