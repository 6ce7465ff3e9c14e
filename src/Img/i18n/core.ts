<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>GetOutPutListThread</name>
    <message>
        <source>未接收到遥控器返回数据，等待超时!</source>
        <translation>No reply from the transmitter: timed out!</translation>
    </message>
    <message>
        <source>请关闭接收机再操作</source>
        <translation>Please switch the receiver off and try again</translation>
    </message>
</context>
<context>
    <name>GeterUpdateJob</name>
    <message>
        <source>更新失败！请重试！失败原因：未接收到数据返回!</source>
        <translation>Update failed! Please try again. Reason: no data received!</translation>
    </message>
    <message>
        <source>升级失败!</source>
        <translation>Upgrade failed!</translation>
    </message>
    <message>
        <source>更新成功</source>
        <translation>Update complete</translation>
    </message>
    <message>
        <source>请让接收机进入强制更新状态再试!</source>
        <translation>Please put the receiver into forced-update mode and try again!</translation>
    </message>
    <message>
        <source>发射机异常，请检查设备正常再试!</source>
        <translation>The transmitter is not responding properly. Please check it and try again!</translation>
    </message>
    <message>
        <source>未接收到遥控器返回数据，等待超时!</source>
        <translation>No reply from the transmitter: timed out!</translation>
    </message>
</context>
<context>
    <name>InputStartThread</name>
    <message>
        <source>加载模型文件失败:读取文件失败!</source>
        <translation>Loading the model file failed: the file could not be read!</translation>
    </message>
    <message>
        <source>请关闭接收机再操作</source>
        <translation>Please switch the receiver off and try again</translation>
    </message>
    <message>
        <source>未接收到遥控器返回数据，等待超时!</source>
        <translation>No reply from the transmitter: timed out!</translation>
    </message>
    <message>
        <source>导出失败！未接收到遥控器返回数据，等待超时!</source>
        <translation>Export failed! No reply from the transmitter: timed out!</translation>
    </message>
    <message>
        <source>打开文件失败</source>
        <translation>Could not open the file</translation>
    </message>
    <message>
        <source>导入的数据来自不支持的其他型号设备,请重新选择支持的数据!</source>
        <translation>The data comes from a model this transmitter does not support. Please choose supported data!</translation>
    </message>
</context>
<context>
    <name>InputThread</name>
    <message>
        <source>导入失败!</source>
        <translation>Import failed!</translation>
    </message>
    <message>
        <source>未接收到遥控器返回数据，等待超时!</source>
        <translation>No reply from the transmitter: timed out!</translation>
    </message>
    <message>
        <source>导入成功</source>
        <translation>Import complete</translation>
    </message>
    <message>
        <source>USB线已断开，请检查连接</source>
        <translation>The USB cable is disconnected. Please check the connection</translation>
    </message>
</context>
<context>
    <name>OutputThread</name>
    <message>
        <source>USB线已断开，请检查连接</source>
        <translation>The USB cable is disconnected. Please check the connection</translation>
    </message>
    <message>
        <source>模型导出失败！原因：导出数据不完整!</source>
        <translation>Model export failed! Reason: the exported data is incomplete!</translation>
    </message>
    <message>
        <source>请关闭接收机再操作!</source>
        <translation>Please switch the receiver off and try again!</translation>
    </message>
    <message>
        <source>未接收到遥控器返回数据，等待超时!</source>
        <translation>No reply from the transmitter: timed out!</translation>
    </message>
    <message>
        <source>刷新失败！未进入模型导出模式！未接收到遥控器返回数据，等待超时!</source>
        <translation>Refresh failed! The transmitter did not enter model-export mode: no reply, timed out!</translation>
    </message>
    <message>
        <source>数据意外错误，请重新导出!</source>
        <translation>Unexpected data error. Please export again!</translation>
    </message>
    <message>
        <source>导出模型文件成功</source>
        <translation>Model file exported</translation>
    </message>
    <message>
        <source>通信超时，请重启遥控器再试！超时后USB通信数据会出错，重启才可修复此错误！</source>
        <translation>Communication timed out. Please restart the transmitter and try again! After a time-out the USB data goes wrong until the transmitter is restarted!</translation>
    </message>
</context>
<context>
    <name>SendorUpdateThread</name>
    <message>
        <source>进入固件更新模式失败！未接收到遥控器的数据返回！请重新进行更新操作!</source>
        <translation>Could not enter firmware-update mode: no reply from the transmitter! Please start the update again!</translation>
    </message>
    <message>
        <source>清除固件失败，请重新进行更新操作!</source>
        <translation>Erasing the firmware failed. Please start the update again!</translation>
    </message>
    <message>
        <source>更新失败！请重试！失败原因：未接收到CRC校验数据返回!</source>
        <translation>Update failed! Please try again. Reason: no CRC check reply received!</translation>
    </message>
    <message>
        <source>更新失败！请重试！失败原因：CRC校验错误!</source>
        <translation>Update failed! Please try again. Reason: CRC check error!</translation>
    </message>
    <message>
        <source>更新失败！请重试！失败原因：未接收到擦除外部flash数据返回!</source>
        <translation>Update failed! Please try again. Reason: no reply to the external flash erase!</translation>
    </message>
    <message>
        <source>更新失败！请重试！失败原因：未接收到CRC32校验数据返回!</source>
        <translation>Update failed! Please try again. Reason: no CRC32 check reply received!</translation>
    </message>
    <message>
        <source>更新失败! 请重试! 失败原因：CRC32校验错误!</source>
        <translation>Update failed! Please try again. Reason: CRC32 check error!</translation>
    </message>
    <message>
        <source>更新失败！请重试！失败原因：固件文件无效!</source>
        <translation>Update failed! Please try again. Reason: the firmware file is not valid!</translation>
    </message>
    <message>
        <source>更新失败！请重试！失败原因：未接收到固件数据返回!</source>
        <translation>Update failed! Please try again. Reason: no reply to the firmware data!</translation>
    </message>
    <message>
        <source>更新失败！请重试！失败原因：未接收到写入外部flash数据返回!</source>
        <translation>Update failed! Please try again. Reason: no reply to the external flash write!</translation>
    </message>
    <message>
        <source>更新成功</source>
        <translation>Update complete</translation>
    </message>
</context>
</TS>
