#pragma once

#include <QThread>

// Reads the transmitter's model list: storage size, every slot's name and the display order,
// into DataManager::deviceModels and DataManager::modelSlotCount.
class GetOutPutListThread : public QThread
{
    Q_OBJECT
public:
    GetOutPutListThread();

signals:
    void sendProgress(int percent);
    void sendError(QString text);
    void sendCusse(QString text);

protected:
    void run() override;
};
