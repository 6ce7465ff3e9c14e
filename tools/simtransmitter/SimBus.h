#pragma once

#include "SimTransmitter.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The simulated USB bus behind the fake hidapi: which transmitters are plugged in, under which
// hidraw paths. Tests drive plug and unplug through it.
class SimBus
{
public:
    static SimBus& instance();

    // Plugs a device in; each of its interfaces gets the next free "/dev/hidrawN" path.
    std::shared_ptr<SimTransmitter> plug(std::shared_ptr<SimTransmitter> device);
    std::shared_ptr<SimTransmitter> plugNew(std::uint16_t productId = SimTransmitter::DefaultProductId);
    // An unplugged device fails every read and write of the handles still open on it.
    void unplug(const std::shared_ptr<SimTransmitter>& device);
    void unplugAll();

    struct Entry
    {
        std::shared_ptr<SimTransmitter> device;
        std::string path;
        int interfaceNumber = 0;
    };
    std::vector<Entry> entries() const;
    // The device behind a path, or null.
    Entry find(const std::string& path) const;

    // What the program did with the bus.
    std::string lastOpenedPath() const;
    int openCount() const;
    int openHandles() const;
    void noteOpened(const std::string& path);
    void noteClosed();

private:
    SimBus() = default;
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
    int m_nextNode = 0;
    std::string m_lastOpened;
    int m_opens = 0;
    int m_handles = 0;
};
