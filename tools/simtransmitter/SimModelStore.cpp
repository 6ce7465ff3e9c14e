/*
 * Answers the five model-store commands against the transmitter's SimModelStore and gives the
 * store its setup helpers. Each handler first checks the transmitter mode and the request's
 * bounds, and on failure clears reply.send so that nothing is queued. An import runs in three
 * steps. An info write announces the layout and empties writtenSlots, data writes fill slots and
 * log each slot they touch, and the commit gives each logged slot that is not yet shown the first
 * empty display position. format sizes every vector that the handlers index.
 */
#include "SimModelStore.h"

#include "SimBytes.h"
#include "SimTransmitter.h"
#include "UsbManage/DeviceCommands.h"

#include <algorithm>
#include <cstring>

// The transmitter's answers to the model-store commands. Reads are carried out in the export
// and transfer modes, writes only in the transfer mode (the display order also in the export
// mode); a request outside the storage is not
// answered, as the device does.

namespace {

using SimBytes::putWord;

// The most bytes one data request may move, which is the size of a report's data field.
constexpr std::uint32_t ChunkLimit = 256;
constexpr std::uint32_t CommitDone = 0;
constexpr std::uint32_t CommitBusy = 1;

bool readMode(const SimTransmitter& tx)
{
    return tx.mode == ModeModelExport || tx.mode == ModeModelTransfer;
}

bool writeMode(const SimTransmitter& tx)
{
    return tx.mode == ModeModelTransfer;
}

// The bytes a block number names: the system block or the model of slot (block - 2).
std::vector<std::uint8_t>* blockOf(SimModelStore& store, std::uint32_t block)
{
    if (block == BlockSystem)
        return &store.systemBlock;
    // The subtraction runs only after the first test has passed, so it cannot wrap.
    if (block < BlockModelBase || block - BlockModelBase >= store.models.size())
        return nullptr;
    return &store.models[block - BlockModelBase];
}

void modelInfo(SimTransmitter& tx, const SimRequest& request, SimReply& reply)
{
    SimModelStore& store = tx.modelStore;
    if (request.param[0] == DirWrite) {
        if (!writeMode(tx)) {
            reply.send = false;
            return;
        }
        store.importAnnounced = true;
        store.announcedProductId = request.param[2];
        // The announced size is read from data offset 16, the same place where a read reply puts
        // modelSize.
        store.announcedModelSize = SimBytes::getWord(request.data.data() + 16);
        // Because the log is cleared here, a commit positions only the slots written after the
        // latest announcement.
        store.writtenSlots.clear();
        reply.result[0] = DirWrite;
        return;
    }
    std::copy(std::begin(store.infoOpaque), std::end(store.infoOpaque), reply.data.begin());
    putWord(reply.data.data() + 4, store.storageSize);
    putWord(reply.data.data() + 8, store.systemSize);
    reply.data[12] = store.slotCount;
    putWord(reply.data.data() + 16, store.modelSize);
    reply.result[1] = store.infoResult2;
    reply.result[3] = store.infoResult4;
}

void modelData(SimTransmitter& tx, const SimRequest& request, SimReply& reply)
{
    SimModelStore& store = tx.modelStore;
    const std::uint32_t direction = request.param[0];
    const std::uint32_t block = request.param[1];
    const std::uint32_t offset = request.param[2];
    const std::uint32_t length = request.param[3];
    std::vector<std::uint8_t>* bytes = blockOf(store, block);
    const bool allowed = direction == DirWrite ? writeMode(tx) : readMode(tx);
    // The last test is written as a subtraction so that offset plus length cannot overflow. For
    // example, a 100-byte block with offset 90 and length 16 gives 16 > 10, and the request goes
    // unanswered.
    if (!allowed || !bytes || length == 0 || length > ChunkLimit || offset > bytes->size()
        || length > bytes->size() - offset) {
        reply.send = false;
        return;
    }
    reply.result[0] = direction;
    reply.result[1] = block;
    reply.result[2] = offset;
    reply.result[3] = length;
    if (direction == DirWrite) {
        std::memcpy(bytes->data() + offset, request.data.data(), length);
        if (block != BlockSystem)
            store.writtenSlots.push_back(int(block - BlockModelBase));
        return;
    }
    // The fault fills all 256 data bytes, not only `length` of them, and it leaves system-block
    // reads untouched.
    if (block != BlockSystem && tx.faults.erasedModelChunk)
        std::fill(reply.data.begin(), reply.data.end(), 0xFF);
    else
        std::memcpy(reply.data.data(), bytes->data() + offset, length);
}

void modelName(SimTransmitter& tx, const SimRequest& request, SimReply& reply)
{
    SimModelStore& store = tx.modelStore;
    const std::uint32_t slot = request.param[1];
    const bool allowed = request.param[0] == DirWrite ? writeMode(tx) : readMode(tx);
    if (!allowed || slot >= store.names.size()) {
        reply.send = false;
        return;
    }
    auto& name = store.names[slot];
    reply.result[0] = request.param[0];
    reply.result[1] = slot;
    if (request.param[0] == DirWrite) {
        std::memcpy(name.data(), request.data.data(), name.size());
        reply.result[2] = std::uint32_t(name.size());
        return;
    }
    // result3 is the length up to the first NUL, or 20 when the field has none, yet the whole
    // field is copied.
    const auto end = std::find(name.begin(), name.end(), 0);
    reply.result[2] = std::uint32_t(end - name.begin());
    std::copy(name.begin(), name.end(), reply.data.begin());
}

// Ends an import: every slot written since the layout was announced gets a display position.
void modelCommit(SimTransmitter& tx, const SimRequest&, SimReply& reply)
{
    SimModelStore& store = tx.modelStore;
    if (!writeMode(tx)) {
        reply.send = false;
        return;
    }
    // A busy answer keeps the log and the announcement, so a repeated commit can still position
    // the slots.
    if (tx.faults.busyCommits > 0) {
        --tx.faults.busyCommits;
        reply.result[1] = CommitBusy;
        return;
    }
    for (int slot : store.writtenSlots) {
        if (!store.shown(slot)) {
            // When no position is empty, the slot stays unshown and no error is reported.
            const auto free = std::find(store.order.begin(), store.order.end(), OrderEmpty);
            if (free != store.order.end())
                *free = std::uint8_t(OrderUsedFlag | slot);
        }
    }
    store.writtenSlots.clear();
    store.importAnnounced = false;
    ++store.commits;
    reply.result[1] = CommitDone;
}

void modelOrder(SimTransmitter& tx, const SimRequest& request, SimReply& reply)
{
    SimModelStore& store = tx.modelStore;
    if (request.param[0] == DirWrite) {
        const std::uint32_t count = request.param[1];
        // The import dialog writes the new display order while the transmitter is in the
        // model-export mode, before the import job switches to the transfer mode.
        if (!readMode(tx) || count > store.slotCount) {
            reply.send = false;
            return;
        }
        // The order is replaced rather than patched, so afterwards it holds exactly `count`
        // positions even when count is below slotCount.
        store.order.assign(request.data.begin(), request.data.begin() + count);
        reply.result[1] = count;
        return;
    }
    if (!readMode(tx)) {
        reply.send = false;
        return;
    }
    reply.result[1] = std::uint32_t(store.order.size());
    std::copy(store.order.begin(), store.order.end(), reply.data.begin());
}

}  // namespace

void SimModelStore::format(std::uint8_t slots, std::uint32_t modelBytes, std::uint32_t systemBytes)
{
    slotCount = slots;
    modelSize = modelBytes;
    systemSize = systemBytes;
    // For example, 3 slots of 100 bytes and a 50-byte system block give 350.
    storageSize = systemBytes + std::uint32_t(slots) * modelBytes;
    systemBlock.assign(systemBytes, 0);
    for (std::uint32_t i = 0; i < systemBytes; ++i)
        systemBlock[i] = std::uint8_t(0x5A ^ i);
    models.assign(slots, std::vector<std::uint8_t>(modelBytes, 0));
    names.assign(slots, std::array<std::uint8_t, 20>{});
    order.assign(slots, OrderEmpty);
    writtenSlots.clear();
    importAnnounced = false;
}

void SimModelStore::store(int slot, const std::string& name, std::uint8_t seed)
{
    auto& model = models.at(std::size_t(slot));
    // Byte i is seed + 7·i truncated to a byte. With seed 1, i = 40 gives 281, which is stored as
    // 25.
    for (std::size_t i = 0; i < model.size(); ++i)
        model[i] = std::uint8_t(seed + i * 7);
    auto& field = names.at(std::size_t(slot));
    field.fill(0);
    // Longer names are cut to 20 bytes, and a name of exactly 20 bytes leaves no NUL.
    std::memcpy(field.data(), name.data(), std::min(name.size(), field.size()));
    if (!shown(slot)) {
        const auto free = std::find(order.begin(), order.end(), OrderEmpty);
        if (free != order.end())
            *free = std::uint8_t(OrderUsedFlag | slot);
    }
}

std::string SimModelStore::nameOf(int slot) const
{
    const auto& field = names.at(std::size_t(slot));
    return std::string(field.begin(), std::find(field.begin(), field.end(), 0));
}

bool SimModelStore::shown(int slot) const
{
    return std::find(order.begin(), order.end(), std::uint8_t(OrderUsedFlag | slot)) != order.end();
}

void installModelStoreHandlers(SimTransmitter& device)
{
    // The constructor calls this after the core handlers, so these handlers replace any core
    // handler for the same command.
    device.setHandler(CmdModelInfo, modelInfo);
    device.setHandler(CmdModelData, modelData);
    device.setHandler(CmdModelName, modelName);
    device.setHandler(CmdModelCommit, modelCommit);
    device.setHandler(CmdModelOrder, modelOrder);
}
