#pragma once

#include <QSemaphore>
#include <QThread>

// A device job that holds on until the test lets it end (release), without using the link.
class HeldJob : public QThread
{
public:
    ~HeldJob() override
    {
        release.release();
        wait();
    }
    QSemaphore release;

protected:
    void run() override { release.acquire(); }
};
