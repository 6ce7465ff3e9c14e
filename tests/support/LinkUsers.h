#pragma once

#include "SimBus.h"

#include <QString>
#include <QStringList>
#include <QThread>

#include <initializer_list>
#include <memory>
#include <mutex>
#include <vector>

// Records which thread sent each request of the given commands to a simulated transmitter (its
// handlers are wrapped; set up while no job runs), so that a test sees whether a device job and
// a page used the link at the same time.
class LinkUsers
{
public:
    LinkUsers(SimTransmitter& tx, std::initializer_list<std::uint32_t> commands)
        : m_log(std::make_shared<Log>())
    {
        for (std::uint32_t command : commands) {
            const SimTransmitter::Handler answer = tx.handler(command);
            tx.setHandler(command, [log = m_log, answer](SimTransmitter& device, const SimRequest& request,
                                                         SimReply& reply) {
                {
                    std::lock_guard<std::mutex> lock(log->mutex);
                    log->entries.push_back({QThread::currentThread(), request.command, request.param[1]});
                }
                if (answer)
                    answer(device, request, reply);
            });
        }
    }

    // Every request that `job` sent came before the first request of any other thread.
    bool jobHadTheLinkAlone(const QThread* job) const
    {
        std::lock_guard<std::mutex> lock(m_log->mutex);
        bool othersBegan = false;
        for (const Entry& entry : m_log->entries) {
            if (entry.thread != job)
                othersBegan = true;
            else if (othersBegan)
                return false;
        }
        return true;
    }

    // The requests sent by other threads than `job`, as "command:param2", in order.
    QStringList sentBesides(const QThread* job) const
    {
        std::lock_guard<std::mutex> lock(m_log->mutex);
        QStringList sent;
        for (const Entry& entry : m_log->entries) {
            if (entry.thread != job)
                sent << QString("%1:%2").arg(entry.command).arg(entry.param2);
        }
        return sent;
    }

private:
    struct Entry
    {
        const QThread* thread;
        std::uint32_t command;
        std::uint32_t param2;
    };
    // Shared with the handlers, which may outlive this recorder on the transmitter.
    struct Log
    {
        std::mutex mutex;
        std::vector<Entry> entries;
    };
    std::shared_ptr<Log> m_log;
};
