#pragma once

#include "SimModelStore.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// One command as the transmitter received it (an output report).
struct SimRequest
{
    std::uint32_t sequence = 0;
    std::uint32_t command = 0;
    std::uint32_t param[4] = {0, 0, 0, 0};  // param1..param4
    std::array<std::uint8_t, 256> data{};
};

// One reply as a handler builds it (an input report).
struct SimReply
{
    bool send = true;                        // false: the command is not answered
    std::uint32_t command = 0;
    std::uint32_t result[4] = {0, 0, 0, 0};  // result1..result4
    std::array<std::uint8_t, 256> data{};
};

// Switches that make the transmitter misbehave. Sets of command numbers name the commands a
// switch applies to.
struct SimFaults
{
    bool silent = false;                      // carries commands out, answers none
    std::set<std::uint32_t> silentCommands;
    std::set<std::uint32_t> lateCommands;     // answered `lateReplyMs` protocol ms late
    int lateReplyMs = 0;
    // The host takes the reply only `stallMs` protocol ms after its request (all commands when
    // the set is empty): the reply is there in time, the host thread is held up.
    std::set<std::uint32_t> stalledCommands;
    int stallMs = 0;
    bool doubleReplies = false;               // every reply comes twice
    std::set<std::uint32_t> wrongEchoCommands;    // the reply names another command
    std::set<std::uint32_t> wrongResultCommands;  // result1 and result3 fail the host's test
    std::set<std::uint32_t> shortReportCommands;  // the reply is cut to `shortReportLength` bytes
    int shortReportLength = 8;
    std::set<std::uint32_t> refusedModes;     // CmdSetMode answered with the refusal
    int busyCommits = 0;                      // model commits answered busy before done
    bool erasedModelChunk = false;            // model reads answer an erased (0xFF) chunk
    int unplugAfterWrites = -1;               // vanishes after this many more reports (-1: never)
    int failWritesAfter = -1;                 // hid_write fails after this many more (-1: never)
    bool openDenied = false;                  // hid_open_path fails with EACCES
};

// The receiver linked to the transmitter, with its firmware update state machine.
struct SimReceiver
{
    enum class Outcome { Succeed, Fail, TimeOut, Stall, Stuck };
    enum class Update { Idle, Receiving, Flashing, Done, Failed, TimedOut };

    bool linked = true;            // powered and linked: LinkReceiverOn
    std::uint32_t typeId = 0x10;
    std::uint8_t firmwareMinor = 3;
    std::uint8_t firmwareMajor = 1;
    std::uint32_t rxId = 20260001;
    std::uint8_t hardwareMinor = 0;
    std::uint8_t hardwareMajor = 2;
    std::vector<std::uint8_t> firmware;  // the image flashed last

    Outcome outcome = Outcome::Succeed;  // how the next flashing ends
    int percentPerPoll = 20;
    int stuckAt = 40;                    // Stuck: the percentage reported for ever

    // Update in progress.
    Update update = Update::Idle;
    std::vector<std::uint8_t> image;
    std::vector<bool> received;          // per image byte
    int badBlocks = 0;                   // blocks refused for a wrong checksum
    int percent = 0;
    std::uint32_t pendingTypeId = 0;
    std::uint32_t pendingValue = 0;
    std::uint8_t pendingMinor = 0;
    std::uint8_t pendingMajor = 0;
};

// The RF module inside the transmitter.
struct SimRfModule
{
    bool present = true;
    std::array<std::uint8_t, 4> typeId{0x0D, 0x0C, 0x0B, 0x0A};
    std::array<std::uint8_t, 4> firmware{1, 2, 3, 4};
    std::array<std::uint8_t, 4> library{0, 1, 0, 2};
    std::uint32_t txId = 70001234;
    std::array<std::uint8_t, 4> hardware{0, 1, 0, 1};
};

// A simulated transmitter that speaks the report protocol over the fake hidapi. Its public
// state may be set up and inspected by tests while no job runs; during a job the handlers own
// it under the device lock.
class SimTransmitter
{
public:
    using Handler = std::function<void(SimTransmitter&, const SimRequest&, SimReply&)>;
    using Clock = std::chrono::steady_clock;

    static constexpr std::uint16_t DefaultVendorId = 0x6B3D;
    static constexpr std::uint16_t DefaultProductId = 0x5750;
    static constexpr std::size_t InternalFlashSize = 0x300000;
    static constexpr std::size_t ExternalFlashSize = 0x1000000;  // from address 0x80000
    static constexpr std::size_t InputQueueLimit = 64;          // reports the kernel keeps

    explicit SimTransmitter(std::uint16_t productId = DefaultProductId);

    // Identity on the bus. `interfaces` lists the HID interfaces the device shows, in
    // enumeration order; only interface 0 speaks the protocol.
    std::uint16_t vendorId = DefaultVendorId;
    std::uint16_t productId;
    std::vector<int> interfaces{0};

    // Transmitter state.
    std::array<std::uint8_t, 4> hardwareBytes{2, 0, 1, 0};  // version text "1.2"
    std::array<std::uint8_t, 3> firmwareBytes{3, 2, 1};     // data[40], [43], [46]: "1.2.3"
    std::string uid = "TX-5750-0001-A7C3";
    std::uint32_t mode = 1;
    std::vector<std::uint8_t> internalFlash;
    std::vector<std::uint8_t> externalFlash;
    std::uint32_t firmwareLength = 0;  // set by the last internal erase
    int internalErases = 0;
    std::vector<std::uint32_t> erasedFlashBlocks;
    int resets = 0;
    SimReceiver receiver;
    SimRfModule rf;
    SimModelStore modelStore;
    SimFaults faults;

    // Every command received, in order.
    std::vector<SimRequest> requests;

    // Replaces the handler of one command; the model-store handlers are added this way.
    void setHandler(std::uint32_t command, Handler handler);
    // The present handler of a command (empty when none), to wrap it in a test.
    Handler handler(std::uint32_t command) const;

    // The device lock, for tests that touch state while a job may run.
    std::mutex& mutex() { return m_mutex; }

    // Bus side, used by the fake hidapi.
    bool plugged() const;
    void setPlugged(bool plugged);
    void opened();                                         // a new open file: empty queue
    int write(const unsigned char* report, std::size_t length);
    int read(unsigned char* out, std::size_t length, int timeoutMs);  // -1 blocks

private:
    struct Pending
    {
        std::array<std::uint8_t, 280> bytes;
        std::size_t length;
        Clock::time_point readyAt;
    };
    void installCoreHandlers();
    void dispatch(const SimRequest& request);
    void enqueue(const SimReply& reply, std::uint32_t command, std::uint32_t sequence);

    std::map<std::uint32_t, Handler> m_handlers;
    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::deque<Pending> m_queue;
    bool m_plugged = false;
};
