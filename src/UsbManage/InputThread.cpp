#include "UsbManage/InputThread.h"

#include "Common/DataManager.h"
#include "UsbManage/ModelExchange.h"
#include "UsbManage/ModelFile.h"

#include <QDebug>

using namespace ModelExchange;

namespace {

constexpr int ChunkSize = 256;
// A whole storage replacement carries the system block along.
constexpr int SystemBlockMinModels = 20;

// Every mapped model must have a name and lie inside the staged model area.
bool stagedDataFits(const DataManager* data)
{
    const qint64 size = data->importModelSize;
    for (int k = 0; k < data->importSlotMap.size(); ++k) {
        if (data->importSlotMap.at(k) == -1)
            continue;
        if (data->importSlotMap.at(k) < 0 || size <= 0 || k >= data->importModelNames.size()
            || (k + 1) * size > data->importModelData.size())
            return false;
    }
    return true;
}

}  // namespace

InputThread::InputThread() {}

void InputThread::run()
{
    USBManager* usb = USBManager::GetInstance();
    const DataManager* data = DataManager::GetInstance();

    if (!stagedDataFits(data)) {
        qDebug() << "InputThread: staged models do not fit the loaded file";
        emit sendError(tr("导入失败!"));
        return;
    }

    settleTransferMode();

    QByteArray layout(ChunkSize, '\0');
    layout.replace(16, 4, QByteArray(data->importModelSizeBytes, 4));
    clearReply();
    const bool layoutAnswered = askUntilReply(CmdModelInfo, [&] {
        sendPayload(layout, CmdModelInfo, DirWrite, quint32(data->importInfoResult2),
                    quint32(data->importProductId), quint32(data->importInfoResult4));
        usb->readBuff();
    });
    if (!layoutAnswered) {
        qDebug() << "未接收到遥控器返回数据，等待超时!" << lastCommand();
        emit sendError(tr("未接收到遥控器返回数据，等待超时!"));
        return;
    }

    const int mapped = data->importSlotMap.size() - data->importSlotMap.count(-1);
    if (!data->importSystemData.isEmpty() && mapped >= SystemBlockMinModels
        && data->importSameType) {
        qDebug() << "写入系统配置文件数据!";
        if (!writeBlock(BlockSystem, data->importSystemData, false))
            return;
    }

    qDebug() << "写入模型!";
    const float total = mapped;
    float done = 0;
    const int size = data->importModelSize;
    for (int k = 0; k < data->importSlotMap.size(); ++k) {
        const int slot = data->importSlotMap.at(k);
        if (slot == -1)
            continue;
        qDebug() << "the model name:  orgin:" << data->importModelNames.at(k) << k;
        if (!writeBlock(BlockModelBase + quint64(slot), data->importModelData.mid(k * size, size),
                        true))
            return;
        sendPayload(ModelFile::lowBytes(data->importModelNames.at(k), ChunkSize), CmdModelName,
                    DirWrite, quint64(slot), ModelNameSize, 0);
        usb->readBuff();
        done += 1;
        emit sendProgress(int(done / total * 100 - 5));
    }

    emit sendProgress(95);
    clearReply();
    send(CmdModelCommit);
    usb->readBuff();
    bool committed = false;
    for (const ProtocolWindow commit(500);;) {
        if (reply().command == CmdModelCommit && reply().result2 == 0) {
            committed = true;
            break;
        }
        if (commit.expired())
            break;
        // Busy: asked again. Anything else (a late answer to an earlier request, or nothing yet)
        // does not answer the commit: the commit's own reply is still awaited in the window.
        if (reply().command == CmdModelCommit && reply().result2 == 1)
            send(CmdModelCommit);
        usb->readBuff();
    }
    if (!committed) {
        qDebug() << "导入失败!" << lastCommand();
        emit sendError(tr("导入失败!"));
        return;
    }
    emit sendCusse(tr("导入成功"));
    emit sendProgress(100);
}

// Writes the system block or a model in chunks of at most 256 bytes, each acknowledged with
// its offset; reports its own failure. Model chunks wait for the transmitter's next report.
bool InputThread::writeBlock(quint64 block, const QByteArray& bytes, bool waitForNextReport)
{
    USBManager* usb = USBManager::GetInstance();
    int offset = 0;
    while (offset < bytes.size()) {
        const int length = qMin(bytes.size() - offset, ChunkSize);
        clearReply();
        bool acknowledged = false;
        for (const ProtocolWindow chunk(500);;) {
            if (reply().command == CmdModelData && reply().result1 == DirWrite
                && reply().result3 == quint64(offset)) {
                offset += length;
                acknowledged = true;
                break;
            }
            if (chunk.expired())
                break;
            // Nothing yet, or an answer for another chunk or request: this chunk again.
            sendPayload(bytes.mid(offset, length), CmdModelData, DirWrite, block,
                        quint64(offset), quint64(length));
            if (waitForNextReport)
                usb->readBuffLast(int(chunk.remainingMs()));
            else
                usb->readBuffReport();
        }
        if (!acknowledged) {
            qDebug() << "USB线已断开，请检查连接" << lastCommand();
            emit sendError(tr("USB线已断开，请检查连接"));
            return false;
        }
    }
    return true;
}
