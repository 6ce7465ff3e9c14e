/*
 * Exports the models chosen in DataManager::exportModels from the transmitter into a model file.
 * run() refuses more than 30 models or a linked receiver. It then enters export mode, reads and
 * checks the storage layout, and asks each model's name length. The system block is read only when
 * every slot is chosen, then each model through readBlock(). Last, the trailer is built and the
 * file written through QSaveFile. Every failure emits one sendError and ends the run; success
 * emits sendCusse and progress 100.
 */
#include "UsbManage/OutputThread.h"

#include "Common/DataManager.h"
#include "UsbManage/DeviceExchange.h"
#include "UsbManage/ModelExchange.h"
#include "UsbManage/ModelReplies.h"
#include "UsbManage/ModelStorageInfo.h"

#include <QDebug>
#include <QSaveFile>

#include <cstring>

using namespace ModelExchange;

namespace {

constexpr int ChunkSize = 256;
constexpr int ErasedMarkLength = 21;

bool looksErased(const unsigned char* data)
{
    // Only the first 21 bytes are looked at; all 0xFF counts as erased.
    for (int i = 0; i < ErasedMarkLength; ++i) {
        if (data[i] != 0xFF)
            return false;
    }
    return true;
}

}  // namespace

OutputThread::OutputThread(QString path) : filePath(std::move(path)) {}

QByteArray OutputThread::ObjectSerialze(ModelConfigInfo info)
{
    return ModelFile::serializeTrailer(info);
}

void OutputThread::run()
{
    USBManager* usb = USBManager::GetInstance();
    DataManager* data = DataManager::GetInstance();
    const QString disconnectedText = tr("USB线已断开，请检查连接");
    const QString incompleteText = tr("模型导出失败！原因：导出数据不完整!");

    emit sendProgress(0);
    clearReply();

    // The trailer has room for 30 models.
    const QList<modelShowList> chosen = data->exportModels;
    // The entries array has 30 places, and count indexes it below.
    if (chosen.size() > ModelEntryCount) {
        qDebug() << "OutputThread: too many models" << chosen.size();
        emit sendError(incompleteText);
        return;
    }

    switch (checkReceiver()) {
    case ReceiverState::On:
        qDebug() << "OutputThread: receiver is on";
        emit sendError(tr("请关闭接收机再操作!"));
        return;
    case ReceiverState::NoAnswer:
        qDebug() << "未接收到遥控器返回数据，等待超时!" << lastCommand();
        emit sendError(tr("未接收到遥控器返回数据，等待超时!"));
        return;
    case ReceiverState::Off:
        break;
    }

    clearReply();
    if (!enterExportMode()) {
        qDebug() << "未接收到遥控器返回数据，等待超时!" << lastCommand();
        emit sendError(tr("刷新失败！未进入模型导出模式！未接收到遥控器返回数据，等待超时!"));
        return;
    }

    if (!readStorageInfo()) {
        qDebug() << "模型导出超时!";
        emit sendError(disconnectedText);
        return;
    }
    const ModelStorageInfo storageInfo = ModelStorageInfo::fromData(reply().data);
    const int slotCount = storageInfo.slotCount;
    const quint32 storageSize = storageInfo.storageSize;
    const quint32 systemSize = storageInfo.systemSize;
    const quint32 modelSize = storageInfo.modelSize;
    ModelConfigInfo info{};
    // The trailer header takes result2 and result4 of the storage-info reply, the connected PID
    // and the reply's first four data bytes, each little-endian.
    ModelFile::putWord(info.infoResult2, quint32(reply().result2));
    ModelFile::putWord(info.productId, quint32(data->connectedPid));
    ModelFile::putWord(info.infoResult4, quint32(reply().result4));
    std::memcpy(info.infoData, storageInfo.opaque, 4);
    info.systemSize = int(systemSize);
    // Sizes no transmitter sends are refused before they start any exchange.
    int capacity = 0;
    if (!ModelReplies::slotCapacity(storageSize, systemSize, modelSize, &capacity)) {
        qDebug() << "OutputThread: storage sizes out of range" << storageSize << systemSize
                 << modelSize;
        emit sendError(incompleteText);
        return;
    }

    QList<int> nameLengths;
    for (const modelShowList& model : chosen) {
        qDebug() << "OutputThread: model" << model.slot << model.name;
        send(CmdModelName, DirRead, quint64(model.slot));
        usb->readBuffReport();
        // A late answer for the previous model would give this one its length.
        const auto named = [&model] {
            return reply().command == CmdModelName && reply().result2 == quint64(model.slot);
        };
        if (askUntil(ProtocolWindow(500), named, [&model, usb] {
                clearReply();
                send(CmdModelName, DirRead, quint64(model.slot));
                usb->readBuffReport();
            }))
            nameLengths.append(int(reply().result3));
    }

    QByteArray systemBlock;
    // With all slots chosen (for example 10 of 10) the system block follows the models. Otherwise
    // the trailer's systemSize is set to 0, matching a file without one.
    if (chosen.size() == slotCount) {
        if (!readBlock(BlockSystem, systemSize, &systemBlock))
            return;
    } else {
        info.systemSize = 0;
    }

    QList<hashToList> work;
    for (const modelShowList& model : chosen)
        work.append({model.slot, model.name});
    const float total = work.size();
    int count = 0;
    QByteArray modelArea;
    while (!work.isEmpty()) {
        const hashToList item = work.first();

        clearReply();
        // Before each model, storage info is polled. result1 0 moves on at once, another value
        // waits out the rest of the 500 ms, and no reply moves on after the window. The model read
        // follows in every case.
        for (const ProtocolWindow perModel(500);;) {
            if (reply().command == CmdModelInfo) {
                if (reply().result1 == 0) {
                    clearReply();
                    break;
                }
                perModel.waitOut();
                break;
            }
            if (perModel.expired())
                break;
            clearReply();
            send(CmdModelInfo, DirRead);
            usb->readBuff();
        }

        QByteArray model;
        if (!readBlock(BlockModelBase + quint64(item.slot), modelSize, &model))
            return;
        qDebug() << "the mdata size : " << model.size();
        // A short model would shift every later model away from the offset its entry records.
        if (model.size() != int(modelSize)) {
            emit sendError(incompleteText);
            return;
        }
        modelArea.append(model);

        ModelEntryInfo& entry = info.entries[count];
        const QByteArray name = ModelFile::lowBytes(item.name);
        std::memcpy(entry.name, name.constData(), ModelNameSize);
        entry.slot = item.slot;
        entry.nameLength = count < nameLengths.size() ? nameLengths.at(count) : 0;
        // Example: with modelSize 3000, the third model (count 2) lies at 6000, its place in
        // modelArea.
        entry.offset = count * int(modelSize);
        entry.size = int(modelSize);
        ++count;

        work.removeFirst();
        // Example: of 4 models, after the first 3 remain, giving 100 - 75 = 25.
        emit sendProgress(int(100 - work.size() / total * 100));
    }

    emit sendProgress(95);
    info.modelCount = count;
    // File layout: models, then the system block (empty unless every slot was read), then the
    // 1104-byte trailer.
    const QByteArray bytes = modelArea + systemBlock + ObjectSerialze(info);

    // The target is replaced only once every byte is on disk, so a failed export never
    // destroys an earlier file.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        emit sendError(tr("数据意外错误，请重新导出!"));
        return;
    }
    // Without a successful commit, QSaveFile discards its temporary file and the target is left as
    // it was.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        qDebug() << "写入文件失败";
        emit sendError(tr("数据意外错误，请重新导出!"));
        return;
    }
    qDebug() << "写入文件成功";
    emit sendCusse(tr("导出模型文件成功"));
    emit sendProgress(100);
}

// Reads the system block or a model in chunks of at most 256 bytes; reports its own failure.
// A model chunk that reads back erased (0xFF) means the transmitter's link has gone bad.
bool OutputThread::readBlock(quint64 block, quint32 size, QByteArray* out)
{
    // Only model chunks are checked for erased data, not the system block.
    const bool checkErased = block != BlockSystem;
    USBManager* usb = USBManager::GetInstance();
    quint32 offset = 0;
    while (offset < size) {
        const quint32 length = qMin<quint32>(size - offset, ChunkSize);
        clearReply();
        bool acknowledged = false;
        // Each chunk gets 1000 ms, twice the write window in InputThread.
        for (const ProtocolWindow chunk(1000);;) {
            if (reply().command == CmdModelData && reply().result1 == DirRead
                && reply().result3 == offset) {
                // Only `length` of the 256 reply bytes are kept, so a last chunk of, say, 100
                // bytes adds just 100.
                out->append(reinterpret_cast<const char*>(reply().data), int(length));
                offset += length;
                acknowledged = true;
                break;
            }
            if (chunk.expired())
                break;
            clearReply();
            send(CmdModelData, DirRead, block, offset, length);
            usb->readBuffReport();
            // Checked after every read, even one that answers another request, and it ends the
            // whole export at once.
            if (checkErased && looksErased(reply().data)) {
                emit sendError(tr("通信超时，请重启遥控器再试！超时后USB通信数据会出错，重启才可修复此错误！"));
                return false;
            }
            // A 10 ms pause between resends of the same chunk.
            ProtocolClock::sleepMs(10);
        }
        if (!acknowledged) {
            emit sendError(tr("USB线已断开，请检查连接"));
            return false;
        }
    }
    return true;
}
