/*
 * Answers the simulated transmitter's core commands. installCoreHandlers maps each command number
 * to a handler, and each handler gets the transmitter, the request's params and data, and a reply
 * to fill. Clearing reply.send leaves a command unanswered: firmware commands do so outside the
 * update mode, and most receiver commands outside the receiver-link mode, so mode 108 must be set
 * first. Flash writes AND into the cells, so an update erases before it writes. The receiver
 * update runs begin, blocks, control 1, then state polls.
 */
#include "SimBytes.h"
#include "SimChecksums.h"
#include "SimTransmitter.h"

#include <algorithm>
#include <cstring>

// The transmitter's answers to the identification, firmware and receiver commands. A command
// the transmitter cannot carry out in its present state is not answered, as the device does.

namespace {

using SimBytes::getWord;
using SimBytes::putWord;

constexpr std::uint32_t ModeNormal = 1;
constexpr std::uint32_t ModeTxUpdate = 2;
constexpr std::uint32_t ModeRxLink = 6;
// Sent in place of the mode when a fault refuses it.
constexpr std::uint32_t RefusedMode = 0xFF;
// External flash is addressed from this base, so address 0x80000 is byte 0 of externalFlash; each
// erase clears EraseUnit bytes.
constexpr std::uint32_t ExternalBase = 0x80000;
constexpr std::uint32_t EraseUnit = 0x10000;

void getTxVersion(SimTransmitter& tx, const SimRequest&, SimReply& reply)
{
    std::copy(tx.hardwareBytes.begin(), tx.hardwareBytes.end(), reply.data.begin());
    reply.data[40] = tx.firmwareBytes[0];
    reply.data[43] = tx.firmwareBytes[1];
    reply.data[46] = tx.firmwareBytes[2];
}

void getTxUid(SimTransmitter& tx, const SimRequest&, SimReply& reply)
{
    std::memcpy(reply.data.data(), tx.uid.data(), std::min<std::size_t>(tx.uid.size(), 96));
}

void setMode(SimTransmitter& tx, const SimRequest& request, SimReply& reply)
{
    // A mode listed in faults.refusedModes leaves tx.mode unchanged and answers 0xFF with
    // result[2] set to 1.
    if (tx.faults.refusedModes.count(request.param[1])) {
        reply.result[1] = RefusedMode;
        reply.result[2] = 1;
        return;
    }
    tx.mode = request.param[1];
    reply.result[1] = tx.mode;
}

void getLinkState(SimTransmitter& tx, const SimRequest&, SimReply& reply)
{
    reply.result[1] = tx.receiver.linked ? 1 : 0;
}

void getRfInfo(SimTransmitter& tx, const SimRequest&, SimReply& reply)
{
    // Without an RF module the command goes unanswered.
    if (!tx.rf.present) {
        reply.send = false;
        return;
    }
    std::copy(tx.rf.typeId.begin(), tx.rf.typeId.end(), reply.data.begin());
    std::copy(tx.rf.firmware.begin(), tx.rf.firmware.end(), reply.data.begin() + 4);
    std::copy(tx.rf.library.begin(), tx.rf.library.end(), reply.data.begin() + 8);
    putWord(reply.data.data() + 12, tx.rf.txId);
    std::copy(tx.rf.hardware.begin(), tx.rf.hardware.end(), reply.data.begin() + 16);
}

// Firmware commands are carried out only in the update mode.
bool inUpdateMode(SimTransmitter& tx, SimReply& reply)
{
    reply.send = tx.mode == ModeTxUpdate;
    return reply.send;
}

void eraseFirmware(SimTransmitter& tx, const SimRequest& request, SimReply& reply)
{
    if (!inUpdateMode(tx, reply))
        return;
    const std::uint32_t length = request.param[0];
    // Any length from 1 to the internal flash size is taken. The whole internal flash is erased
    // either way, and the length is kept for the CRC16 command.
    if (length == 0 || length > tx.internalFlash.size()) {
        reply.send = false;
        return;
    }
    std::fill(tx.internalFlash.begin(), tx.internalFlash.end(), 0xFF);
    tx.firmwareLength = length;
    ++tx.internalErases;
}

void eraseFlashBlock(SimTransmitter& tx, const SimRequest& request, SimReply& reply)
{
    if (!inUpdateMode(tx, reply))
        return;
    const std::uint32_t address = request.param[0];
    // Only addresses on an EraseUnit boundary inside external flash, with param[1] equal to 2, are
    // erased. 0x90000 clears bytes 0x10000 onward, while 0x88000 is refused.
    if (address < ExternalBase || (address - ExternalBase) % EraseUnit != 0
        || address - ExternalBase >= tx.externalFlash.size() || request.param[1] != 2) {
        reply.send = false;
        return;
    }
    const auto begin = tx.externalFlash.begin() + (address - ExternalBase);
    std::fill(begin, begin + EraseUnit, 0xFF);
    tx.erasedFlashBlocks.push_back(address);
}

// Flash cells only go from 1 to 0 when written: a block written over unerased flash is spoilt.
void program(std::uint8_t* cells, const std::uint8_t* bytes, std::size_t count)
{
    // Writing 0x0F over a cell holding 0xF0 leaves 0x00, not 0x0F.
    for (std::size_t i = 0; i < count; ++i)
        cells[i] &= bytes[i];
}

void writeFirmwareBlock(SimTransmitter& tx, const SimRequest& request, SimReply& reply)
{
    if (!inUpdateMode(tx, reply))
        return;
    const std::uint32_t address = request.param[0];
    const std::uint32_t length = request.param[1];
    std::vector<std::uint8_t>* flash = nullptr;
    std::size_t offset = 0;
    // param[2] picks the flash: 1 is internal, addressed from 0; 2 is external, addressed from
    // ExternalBase; anything else is refused.
    if (request.param[2] == 1) {
        flash = &tx.internalFlash;
        offset = address;
    } else if (request.param[2] == 2 && address >= ExternalBase) {
        flash = &tx.externalFlash;
        offset = address - ExternalBase;
    }
    // Blocks of 1 to 256 bytes that end inside the chosen flash are programmed; anything else goes
    // unanswered.
    if (!flash || length < 1 || length > 256 || offset + length > flash->size()) {
        reply.send = false;
        return;
    }
    program(flash->data() + offset, request.data.data(), length);
    reply.result[0] = address;
}

void getFlashCrc32(SimTransmitter& tx, const SimRequest& request, SimReply& reply)
{
    if (!inUpdateMode(tx, reply))
        return;
    const std::uint32_t address = request.param[0];
    const std::uint32_t length = request.param[1];
    // The range must lie in external flash. param[2] is the CRC start value, so a long range can
    // be checked in pieces by passing each result on as the next start.
    if (address < ExternalBase || address - ExternalBase + std::size_t(length) > tx.externalFlash.size()) {
        reply.send = false;
        return;
    }
    reply.result[2] = SimChecksums::crc32(request.param[2],
                                          tx.externalFlash.data() + (address - ExternalBase), length);
}

void getFirmwareCrc16(SimTransmitter& tx, const SimRequest&, SimReply& reply)
{
    if (!inUpdateMode(tx, reply))
        return;
    // The last two bytes of the firmware length are left out of the sum. A length under 2 sums
    // nothing and gives 0xFFFF.
    const std::size_t count = tx.firmwareLength >= 2 ? tx.firmwareLength - 2 : 0;
    reply.result[2] = SimChecksums::crc16(tx.internalFlash.data(), count);
}

void resetDevice(SimTransmitter& tx, const SimRequest&, SimReply& reply)
{
    // A reset is never answered; it is counted and the transmitter returns to normal mode.
    reply.send = false;
    ++tx.resets;
    tx.mode = ModeNormal;
}

// Receiver commands pass through to the receiver only in the receiver-link mode.
bool receiverReachable(SimTransmitter& tx, SimReply& reply)
{
    reply.send = tx.mode == ModeRxLink && tx.receiver.linked;
    return reply.send;
}

void rxInfo(SimTransmitter& tx, const SimRequest& request, SimReply& reply)
{
    // Only the mode is checked here, not the link, so with the receiver off the command still
    // answers, with result[0] set to 1.
    if (tx.mode != ModeRxLink) {
        reply.send = false;
        return;
    }
    SimReceiver& rx = tx.receiver;
    if (!rx.linked) {
        reply.result[0] = 1;
        return;
    }
    // param[0] 1 stores the values as pending. The pending minor and major become the receiver's
    // firmware version only when an update completes.
    if (request.param[0] == 1) {
        rx.pendingTypeId = getWord(request.data.data());
        rx.pendingMinor = request.data[4];
        rx.pendingMajor = request.data[5];
        rx.pendingValue = getWord(request.data.data() + 12);
        return;
    }
    putWord(reply.data.data(), rx.typeId);
    reply.data[4] = rx.firmwareMinor;
    reply.data[5] = rx.firmwareMajor;
    putWord(reply.data.data() + 8, rx.rxId);
    reply.data[16] = rx.hardwareMinor;
    reply.data[17] = rx.hardwareMajor;
}

void rxUpdateBegin(SimTransmitter& tx, const SimRequest& request, SimReply& reply)
{
    if (!receiverReachable(tx, reply))
        return;
    SimReceiver& rx = tx.receiver;
    // param[0] is the image size. Every byte starts unreceived, and the bad-block count,
    // percentage and state of any earlier update are reset.
    rx.image.assign(request.param[0], 0);
    rx.received.assign(request.param[0], false);
    rx.badBlocks = 0;
    rx.percent = 0;
    rx.update = SimReceiver::Update::Receiving;
}

void rxWriteBlock(SimTransmitter& tx, const SimRequest& request, SimReply& reply)
{
    if (!receiverReachable(tx, reply))
        return;
    SimReceiver& rx = tx.receiver;
    const std::uint32_t offset = request.param[2];
    const std::uint32_t length = request.param[3];
    reply.result[2] = offset;
    // A block out of order or out of range is answered without being taken, and result[2] echoes
    // the offset either way.
    if (rx.update != SimReceiver::Update::Receiving || request.param[0] != 1 || length < 1
        || length > 256 || std::size_t(offset) + length > rx.image.size())
        return;  // result1 0: not taken
    unsigned sum = 0;
    for (std::uint32_t i = 0; i < length; ++i)
        sum += request.data[i];
    // The checksum is the complement of the low byte of the byte sum: bytes 0x01 and 0x02 sum to
    // 3, so param[1] must be 0xFC. A mismatch counts a bad block.
    if (((~sum) & 0xFF) != request.param[1]) {
        ++rx.badBlocks;
        return;
    }
    std::copy(request.data.begin(), request.data.begin() + length, rx.image.begin() + offset);
    std::fill(rx.received.begin() + offset, rx.received.begin() + offset + length, true);
    reply.result[0] = 1;
}

void rxControl(SimTransmitter& tx, const SimRequest& request, SimReply& reply)
{
    if (tx.mode != ModeRxLink) {
        reply.send = false;
        return;
    }
    SimReceiver& rx = tx.receiver;
    // param[1] 1 ends the transfer: the update moves to flashing only if every byte arrived, and
    // fails otherwise. param[1] 2 leaves the receiver-link mode, keeping a finished update as
    // Done.
    if (request.param[1] == 1) {
        const bool complete = rx.update == SimReceiver::Update::Receiving && !rx.image.empty()
            && std::all_of(rx.received.begin(), rx.received.end(), [](bool b) { return b; });
        rx.update = complete ? SimReceiver::Update::Flashing : SimReceiver::Update::Failed;
    } else if (request.param[1] == 2) {
        if (rx.update != SimReceiver::Update::Done)
            rx.update = SimReceiver::Update::Idle;
        tx.mode = ModeNormal;
    }
}

void rxUpdateState(SimTransmitter& tx, const SimRequest&, SimReply& reply)
{
    if (!receiverReachable(tx, reply))
        return;
    SimReceiver& rx = tx.receiver;
    using Update = SimReceiver::Update;
    // Each poll while flashing follows the configured outcome. With Succeed and percentPerPoll 30,
    // polls report 30, 60 and 90 with result[1] 2; the fourth copies the image, takes the pending
    // version and reports 3 and 100.
    if (rx.update == Update::Flashing) {
        switch (rx.outcome) {
        case SimReceiver::Outcome::Fail: rx.update = Update::Failed; break;
        case SimReceiver::Outcome::TimeOut: rx.update = Update::TimedOut; break;
        // Stall and Stuck leave the update in Flashing on every poll; Stuck reports stuckAt as the
        // percentage.
        case SimReceiver::Outcome::Stall: reply.result[1] = 2; return;
        case SimReceiver::Outcome::Stuck:
            reply.result[1] = 2;
            reply.result[2] = std::uint32_t(rx.stuckAt);
            return;
        case SimReceiver::Outcome::Succeed:
            rx.percent = std::min(100, rx.percent + rx.percentPerPoll);
            if (rx.percent < 100) {
                reply.result[1] = 2;
                reply.result[2] = rx.percent;
                return;
            }
            rx.firmware = rx.image;
            rx.firmwareMinor = rx.pendingMinor;
            rx.firmwareMajor = rx.pendingMajor;
            rx.update = Update::Done;
            break;
        }
    }
    // States other than Done, Failed and TimedOut add no result here.
    switch (rx.update) {
    case Update::Done: reply.result[1] = 3; reply.result[2] = 100; break;
    case Update::Failed: reply.result[1] = 4; break;
    case Update::TimedOut: reply.result[1] = 5; break;
    default: break;
    }
}

}  // namespace

void SimTransmitter::installCoreHandlers()
{
    // Maps command numbers to the handlers above; the assignment replaces whatever m_handlers
    // held.
    m_handlers = {
        {1, getTxVersion},       {3, eraseFirmware},   {4, eraseFlashBlock},
        {5, writeFirmwareBlock}, {6, getFlashCrc32},   {7, resetDevice},
        {8, getFirmwareCrc16},   {108, setMode},       {109, getLinkState},
        {111, getTxUid},         {112, rxInfo},        {113, getRfInfo},
        {114, rxControl},        {115, rxWriteBlock},  {116, rxUpdateState},
        {117, rxUpdateBegin},
    };
}
