/*
 * Reads the model list through the shared ModelExchange helpers. It settles the transfer mode and
 * refuses to go on while the receiver is on. It then reads the storage info, checks its sizes into
 * a slot capacity, asks for each slot's name in turn and finally asks for the display order. Any
 * required step that goes unanswered emits the timeout error and stops the job; an unanswered
 * order request does not.
 */
#include "UsbManage/GetOutPutListThread.h"

#include "Common/DataManager.h"
#include "UsbManage/DeviceExchange.h"
#include "UsbManage/ModelExchange.h"
#include "UsbManage/ModelReplies.h"
#include "UsbManage/ModelStorageInfo.h"

#include <QDebug>

using namespace ModelExchange;

GetOutPutListThread::GetOutPutListThread() {}

void GetOutPutListThread::run()
{
    USBManager* usb = USBManager::GetInstance();
    DataManager* data = DataManager::GetInstance();
    const QString timeoutText = tr("未接收到遥控器返回数据，等待超时!");
    auto timedOut = [&] {
        qDebug() << "未接收到遥控器返回数据，等待超时!" << lastCommand();
        emit sendError(timeoutText);
    };

    emit sendProgress(0);
    settleTransferMode();

    switch (checkReceiver()) {
    case ReceiverState::On:
        qDebug() << "GetOutPutListThread: receiver is on";
        emit sendError(tr("请关闭接收机再操作"));
        return;
    case ReceiverState::NoAnswer:
        return timedOut();
    case ReceiverState::Off:
        break;
    }

    qDebug() << "GetOutPutListThread start!";
    if (!readStorageInfo())
        return timedOut();
    const ModelStorageInfo info = ModelStorageInfo::fromData(reply().data);
    int capacity = 0;
    // Storage values no transmitter sends leave the storage unknown: no answer.
    if (!ModelReplies::slotCapacity(info.storageSize, info.systemSize, info.modelSize, &capacity)) {
        qDebug() << "GetOutPutListThread: storage values refused" << info.storageSize
                 << info.systemSize << info.modelSize;
        return timedOut();
    }
    const int slotCount = info.slotCount;
    data->modelSlotCount = capacity;

    data->deviceModels.clear();
    for (int i = 0; i < slotCount; ++i) {
        // Progress climbs from 0 to just under 100 across the slots: with 8 slots, slot 3 shows
        // 37.
        emit sendProgress(int(i / float(slotCount) * 100.0));
        clearReply();
        // Only a name reply whose result2 equals this slot's index counts.
        const auto named = [i] {
            return reply().command == CmdModelName && reply().result2 == quint64(i);
        };
        if (!askUntil(ProtocolWindow(500), named, [i, usb] {
                if (reply().command == CmdModelName) {
                    clearReply();  // a late answer for another slot
                    return;
                }
                send(CmdModelName, DirRead, quint64(i));
                usb->readBuffReport();
            }))
            return timedOut();
        const QString text = ModelReplies::slotName(reply().data, reply().result3);
        data->deviceModels.append({text, i, 1});
        qDebug() << "the model name:" << text << i << slotCount;
    }

    // A copy in slot order is taken, because deviceModels may be replaced by the ordered list.
    const QList<modelShowList> bySlot = data->deviceModels;
    clearReply();
    // An unanswered order request leaves the list in slot order and raises no error.
    const bool orderAnswered = askUntilReply(CmdModelOrder, [usb] {
        send(CmdModelOrder, DirRead);
        usb->readBuffReport();
    });
    if (orderAnswered) {
        // An order that names slots the list does not hold is dropped: slot order stays.
        QList<modelShowList> ordered;
        if (ModelReplies::displayOrder(bySlot, reply().result2, reply().data, &ordered))
            data->deviceModels = ordered;
    }

    qDebug() << "GetOutPutListThread OK!";
    emit sendProgress(100);
    emit sendCusse(tr(""));
}
