#include "UsbManage/PageHandshakes.h"

#include "UsbManage/DeviceCommands.h"
#include "UsbManage/DeviceExchange.h"

void sendNormalMode()
{
    USBManager* link = USBManager::GetInstance();
    sendCommand(link, CmdSetMode, 0, ModeNormal);
    link->readBuff();
}
