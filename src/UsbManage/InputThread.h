#pragma once

#include <QThread>

// Writes the models of a loaded model file into the slots chosen for them, with the system
// block when a file of the same product replaces the whole storage, then commits the import.
class InputThread : public QThread
{
    Q_OBJECT
public:
    InputThread();

signals:
    void sendError(QString text);
    void sendCusse(QString text);
    void sendProgress(int percent);

protected:
    void run() override;

private:
    bool writeBlock(quint64 block, const QByteArray& bytes, bool waitForNextReport);
};
