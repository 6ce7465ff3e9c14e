/*
 * Implements the page-side exchanges on the shared USBManager. Each one that sends anything except
 * leaveReceiverLink first asks jobHoldsLink and backs out while a device job runs. It then uses
 * sendCommand or ModelExchange. Timeouts are only logged, together with the last sent command, and
 * reported through the return value.
 */
#include "UsbManage/PageHandshakes.h"

#include "UsbManage/DeviceCommands.h"
#include "UsbManage/DeviceExchange.h"
#include "UsbManage/DeviceJobs.h"
#include "UsbManage/ModelExchange.h"

#include <QDebug>

namespace {

void logTimeout(const char* text)
{
    // Logs the command of the last request sent, so a timeout shows which exchange went
    // unanswered.
    qDebug() << text << USBManager::GetInstance()->sendFormat.command;
}

// A job's requests and replies would mix with the page's.
bool jobHoldsLink()
{
    if (!DeviceJobs::anyRunning())
        return false;
    qDebug() << "a device job holds the link; the page sends nothing";
    return true;
}

}  // namespace

bool sendNormalMode()
{
    if (jobHoldsLink())
        return false;
    USBManager* link = USBManager::GetInstance();
    sendCommand(link, CmdSetMode, 0, ModeNormal);
    link->readBuff();
    return true;
}

void leaveReceiverLink()
{
    USBManager* link = USBManager::GetInstance();
    sendCommand(link, CmdRxControl, 1, RxControlExit);
    link->readBuff();
}

ReceiverCheck checkReceiver()
{
    if (jobHoldsLink())
        return ReceiverCheck::LinkBusy;
    if (!ModelExchange::awaitLinkState()) {
        logTimeout("未接收到遥控器返回数据，等待超时!");
        return ReceiverCheck::NoAnswer;
    }
    if (ModelExchange::reply().result2 & LinkReceiverOn) {
        ModelExchange::clearReply();
        qDebug() << "请关闭接收机再操作";
        return ReceiverCheck::On;
    }
    return ReceiverCheck::Off;
}

bool enterExportMode()
{
    if (jobHoldsLink())
        return false;
    if (ModelExchange::enterExportMode())
        return true;
    logTimeout("刷新失败！未进入模型导出模式！未接收到遥控器返回数据，等待超时!");
    return false;
}

bool writeModelOrder(int positions, const QByteArray& payload)
{
    if (jobHoldsLink())
        return false;
    const auto count = quint64(positions);
    // Cleared first so that a reply left from an earlier exchange cannot confirm this write.
    ModelExchange::clearReply();
    // An answer for another count is dropped: the order is written again.
    if (ModelExchange::requestUntilConfirmed(CmdModelOrder, count, [&] {
            ModelExchange::sendPayload(payload, CmdModelOrder, DirWrite, count, 0, count);
        }))
        return true;
    logTimeout("模型顺序写入超时!");
    return false;
}
