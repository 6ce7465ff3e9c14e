#include "UsbManage/DeviceJobs.h"

#include <QList>
#include <QPointer>
#include <QThread>

namespace {

QList<QPointer<QThread>>& tracked()
{
    static QList<QPointer<QThread>> jobs;
    return jobs;
}

} // namespace

void DeviceJobs::track(QThread* job)
{
    tracked().append(job);
}

bool DeviceJobs::running()
{
    QList<QPointer<QThread>>& jobs = tracked();
    bool any = false;
    for (int i = jobs.size() - 1; i >= 0; --i) {
        if (jobs.at(i) && jobs.at(i)->isRunning())
            any = true;
        else if (!jobs.at(i) || jobs.at(i)->isFinished())
            jobs.removeAt(i);
    }
    return any;
}
