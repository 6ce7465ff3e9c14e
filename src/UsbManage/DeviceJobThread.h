#pragma once

#include <QString>
#include <QThread>

// A device job: a thread that has the link to the transmitter to itself while it runs and
// reports through these signals. Its final signal (sendError or sendCusse; the model-file load
// may ask a question instead) comes just before run() returns.
class DeviceJobThread : public QThread
{
    Q_OBJECT
public:
    explicit DeviceJobThread(QObject* parent = nullptr) : QThread(parent) {}

signals:
    void sendProgress(int percent);
    void sendError(QString text);
    void sendCusse(QString text);
};
