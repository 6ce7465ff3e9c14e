/*
 * Keeps the single simulated bus. plug adds one entry per interface of a device, each with a fresh
 * hidraw path, and marks the device plugged. unplug removes its entries and clears the flag, and
 * entries and find return only plugged devices. Every method takes m_mutex, and noteOpened and
 * noteClosed keep the counters that the fake hidapi's open and close update.
 */
#include "SimBus.h"

#include <algorithm>

SimBus& SimBus::instance()
{
    static SimBus bus;
    return bus;
}

std::shared_ptr<SimTransmitter> SimBus::plug(std::shared_ptr<SimTransmitter> device)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Paths are numbered over the bus's lifetime and never reused: a first device with interfaces
    // 0 and 1 gets hidraw0 and hidraw1, and the next device starts at hidraw2.
    for (int number : device->interfaces)
        m_entries.push_back({device, "/dev/hidraw" + std::to_string(m_nextNode++), number});
    device->setPlugged(true);
    return device;
}

std::shared_ptr<SimTransmitter> SimBus::plugNew(std::uint16_t productId)
{
    return plug(std::make_shared<SimTransmitter>(productId));
}

void SimBus::unplug(const std::shared_ptr<SimTransmitter>& device)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                       [&](const Entry& e) { return e.device == device; }),
                        m_entries.end());
    }
    device->setPlugged(false);
}

void SimBus::unplugAll()
{
    std::vector<Entry> gone;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Swapping under the lock and clearing the flags outside it keeps device calls out of the
        // bus lock.
        gone.swap(m_entries);
    }
    for (const Entry& entry : gone)
        entry.device->setPlugged(false);
}

std::vector<SimBus::Entry> SimBus::entries() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Entry> plugged;
    for (const Entry& entry : m_entries)
        if (entry.device->plugged())
            plugged.push_back(entry);
    return plugged;
}

SimBus::Entry SimBus::find(const std::string& path) const
{
    for (const Entry& entry : entries())
        if (entry.path == path)
            return entry;
    return {};
}

std::string SimBus::lastOpenedPath() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastOpened;
}

int SimBus::openCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_opens;
}

int SimBus::openHandles() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_handles;
}

void SimBus::noteOpened(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lastOpened = path;
    ++m_opens;
    ++m_handles;
}

void SimBus::noteClosed()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    --m_handles;
}
