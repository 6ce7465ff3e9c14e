/*
 * Simulates the transmitter on the bus side of a fake hidapi. write decodes an output report,
 * records it and, under the device lock, dispatches it to the command's handler; the handler's
 * reply is encoded and queued, and read takes queued replies once they are due. SimFaults switches
 * act at each stage: write can fail, unplug or stall, dispatch can silence, corrupt or double a
 * reply, and enqueue can shorten or delay it. A single mutex guards the handlers, the queue, the
 * plug state and the state the handlers change, and the condition variable wakes readers.
 */
#include "SimTransmitter.h"

#include "SimBytes.h"
#include "UsbManage/ProtocolClock.h"

#include <algorithm>
#include <cstring>

namespace {

using SimBytes::getWord;
using SimBytes::putWord;

// A command number the protocol never uses: the wrong-echo fault answers with it.
constexpr std::uint32_t StrayCommand = 0xEE;

bool listed(const std::set<std::uint32_t>& commands, std::uint32_t command)
{
    return commands.count(command) != 0;
}

}  // namespace

SimTransmitter::SimTransmitter(std::uint16_t product)
    : productId(product),
      internalFlash(InternalFlashSize, 0xFF),
      externalFlash(ExternalFlashSize, 0xFF)
{
    installCoreHandlers();
    installModelStoreHandlers(*this);
}

void SimTransmitter::setHandler(std::uint32_t command, Handler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handlers[command] = std::move(handler);
}

SimTransmitter::Handler SimTransmitter::handler(std::uint32_t command) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_handlers.find(command);
    return found == m_handlers.end() ? Handler() : found->second;
}

bool SimTransmitter::plugged() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_plugged;
}

void SimTransmitter::setPlugged(bool plugged)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_plugged = plugged;
        // Unplugging drops any reply that has not yet been read.
        if (!plugged)
            m_queue.clear();
    }
    m_arrived.notify_all();
}

void SimTransmitter::opened()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A new open starts with an empty queue, so replies to an earlier session's requests are never
    // read.
    m_queue.clear();
}

int SimTransmitter::write(const unsigned char* report, std::size_t length)
{
    bool vanish = false;
    int stallMs = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_plugged || length < 1)
            return -1;
        // failWritesAfter counts down. At 2, two writes pass and the third and later writes fail;
        // a failed write is not recorded, and a negative value never fails.
        if (faults.failWritesAfter == 0)
            return -1;
        if (faults.failWritesAfter > 0)
            --faults.failWritesAfter;

        // Byte 0 is the report ID; the 280 report bytes follow.
        std::uint8_t bytes[280] = {};
        // A report shorter than 281 bytes leaves its remaining bytes zero.
        std::memcpy(bytes, report + 1, std::min<std::size_t>(length - 1, sizeof bytes));
        SimRequest request;
        request.sequence = getWord(bytes);
        request.command = getWord(bytes + 4);
        for (int i = 0; i < 4; ++i)
            request.param[i] = getWord(bytes + 8 + 4 * i);
        std::memcpy(request.data.data(), bytes + 24, 256);
        requests.push_back(request);
        if (faults.stallMs > 0
            && (faults.stalledCommands.empty() || listed(faults.stalledCommands, request.command)))
            stallMs = faults.stallMs;

        // At 0 the report is recorded but not dispatched. The unplug waits until the lock is
        // released, because setPlugged takes the same mutex.
        if (faults.unplugAfterWrites == 0) {
            vanish = true;
        } else {
            if (faults.unplugAfterWrites > 0)
                --faults.unplugAfterWrites;
            dispatch(request);
        }
    }
    if (vanish) {
        setPlugged(false);
        return -1;
    }
    m_arrived.notify_all();
    if (stallMs > 0)
        ProtocolClock::sleepMs(stallMs);
    return int(length);
}

void SimTransmitter::dispatch(const SimRequest& request)
{
    // Runs with the lock that write holds, so it reads m_handlers directly; handler() would lock
    // again.
    const auto found = m_handlers.find(request.command);
    if (found == m_handlers.end())
        return;
    SimReply reply;
    reply.command = request.command;
    found->second(*this, request, reply);
    // A silent device still carries the command out; only its reply is lost.
    if (!reply.send || faults.silent || listed(faults.silentCommands, request.command))
        return;
    if (listed(faults.wrongResultCommands, request.command)) {
        reply.result[0] ^= 1;
        reply.result[2] ^= 1;
    }
    if (listed(faults.wrongEchoCommands, request.command))
        reply.command = StrayCommand;
    enqueue(reply, request.command, request.sequence);
    // The second copy is dropped like any other report once the queue holds InputQueueLimit
    // reports.
    if (faults.doubleReplies)
        enqueue(reply, request.command, request.sequence);
}

void SimTransmitter::enqueue(const SimReply& reply, std::uint32_t command, std::uint32_t sequence)
{
    if (m_queue.size() >= InputQueueLimit)
        return;  // the kernel drops reports that nobody reads
    Pending pending;
    pending.bytes.fill(0);
    putWord(pending.bytes.data(), sequence);
    putWord(pending.bytes.data() + 4, reply.command);
    for (int i = 0; i < 4; ++i)
        putWord(pending.bytes.data() + 8 + 4 * i, reply.result[i]);
    std::memcpy(pending.bytes.data() + 24, reply.data.data(), 256);
    pending.length = listed(faults.shortReportCommands, command)
        ? std::size_t(std::clamp(faults.shortReportLength, 1, 280))
        : pending.bytes.size();
    const bool late = faults.lateReplyMs > 0
        && (faults.lateCommands.empty() || listed(faults.lateCommands, command));
    pending.readyAt = Clock::now() + (late ? ProtocolClock::realDuration(faults.lateReplyMs)
                                           : Clock::duration::zero());
    m_queue.push_back(pending);
}

int SimTransmitter::read(unsigned char* out, std::size_t length, int timeoutMs)
{
    // A negative timeout blocks with no deadline, and the deadline computed from 0 is then never
    // checked.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (!m_plugged)
            return -1;
        const auto now = Clock::now();
        if (!m_queue.empty() && m_queue.front().readyAt <= now) {
            const Pending pending = m_queue.front();
            m_queue.pop_front();
            // A buffer smaller than the report receives only the leading bytes, and the rest of
            // that report is lost.
            const std::size_t count = std::min(length, pending.length);
            std::memcpy(out, pending.bytes.data(), count);
            return int(count);
        }
        if (timeoutMs >= 0 && now >= deadline)
            return 0;
        // Wake for the next report that becomes ready, a new report, an unplug or the deadline.
        auto wake = timeoutMs < 0 ? now + std::chrono::hours(1) : deadline;
        if (!m_queue.empty())
            wake = std::min(wake, m_queue.front().readyAt);
        m_arrived.wait_until(lock, wake);
    }
}
