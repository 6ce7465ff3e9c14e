<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>DevicePages</name>
    <message>
        <source>请关闭接收机再操作</source>
        <translation>Please switch the receiver off first</translation>
    </message>
</context>
<context>
    <name>InputShowListForm</name>
    <message>
        <source>本地模型列表</source>
        <translation>Local model list</translation>
    </message>
    <message>
        <source>本地模型列表[%1]</source>
        <translation>Local model list [%1]</translation>
    </message>
    <message>
        <source>加载模型文件</source>
        <translation>Load model file</translation>
    </message>
    <message>
        <source>导 入</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>上一页</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>下一页</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>加载导入模型</source>
        <translation>Loading models to import</translation>
    </message>
</context>
<context>
    <name>InputStartWidget</name>
    <message>
        <source>加载模型文件</source>
        <translation>Load model file</translation>
    </message>
    <message>
        <source>选择文件路径</source>
        <translation>Choose a file</translation>
    </message>
    <message>
        <source>打开模型文件...</source>
        <translation>Opening model file...</translation>
    </message>
</context>
<context>
    <name>InputWidgetForm</name>
    <message>
        <source>TAVLEX Assistant</source>
        <translation>TAVLEX Assistant</translation>
    </message>
    <message>
        <source>模型导入</source>
        <translation>Model import</translation>
    </message>
    <message>
        <source>备选模型列表：</source>
        <translation>Models in the file:</translation>
    </message>
    <message>
        <source>遥控模型列表：</source>
        <translation>Models in the transmitter:</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>All</translation>
    </message>
    <message>
        <source>重设</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>添加的模型数量大于遥控器支持导入模型数量，超出的部分添加无效!</source>
        <translation>More models were chosen than the transmitter has free slots; the extra ones were not added!</translation>
    </message>
    <message>
        <source>模型导入...</source>
        <translation>Importing models...</translation>
    </message>
</context>
<context>
    <name>LabelWidgetForm</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>OffineForm</name>
    <message>
        <source>&lt; 返回</source>
        <translation>&lt; Back</translation>
    </message>
    <message>
        <source>模型导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>模型导入</source>
        <translation>Import</translation>
    </message>
</context>
<context>
    <name>OnLineForm</name>
    <message>
        <source>模型数据管理</source>
        <translation>Model management</translation>
    </message>
    <message>
        <source>登 录</source>
        <translation>Log in</translation>
    </message>
    <message>
        <source>未检测到联机设备</source>
        <translation>No online device detected</translation>
    </message>
    <message>
        <source>发射机已连接，但本程序没有打开它的权限。请按 README 中“USB access on Linux”一节安装 udev 规则 tools/udev/70-tavlex-transmitter.rules，然后重新插拔发射机。</source>
        <translation>A transmitter is attached, but this program has no permission to open it. Install the udev rule tools/udev/70-tavlex-transmitter.rules as the README section &quot;USB access on Linux&quot; describes, then unplug and replug the transmitter.</translation>
    </message>
</context>
<context>
    <name>OutPutWidgetForm</name>
    <message>
        <source>遥控器模型列表</source>
        <translation>Transmitter models</translation>
    </message>
    <message>
        <source> 刷新模型列表</source>
        <translation> Refresh</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>All</translation>
    </message>
    <message>
        <source>导 出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>上一页</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>下一页</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>选择保存路径</source>
        <translation>Choose where to save</translation>
    </message>
    <message>
        <source>模型导出...</source>
        <translation>Exporting models...</translation>
    </message>
</context>
<context>
    <name>OutputStartForm</name>
    <message>
        <source>加载遥控器模型</source>
        <translation>Load models</translation>
    </message>
    <message>
        <source>加载模型数据...</source>
        <translation>Loading model data...</translation>
    </message>
</context>
<context>
    <name>ProgressForm</name>
    <message>
        <source>MainWidget</source>
        <translation>MainWidget</translation>
    </message>
    <message>
        <source>请确保范围内有且仅有一个预设型号接收机处于更新状态！</source>
        <translation>Keep only one receiver of the chosen model in update mode!</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>QDevicesWidgetForm</name>
    <message>
        <source>固件更新</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>模型导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>模型导入</source>
        <translation>Import</translation>
    </message>
</context>
<context>
    <name>QGifWidgetForm</name>
    <message>
        <source>帮助动画的尺寸过大，无法显示。</source>
        <translation>The help animation is too large to be shown.</translation>
    </message>
</context>
<context>
    <name>SelectUpdateForm</name>
    <message>
        <source>更新说明</source>
        <translation>Update notes</translation>
    </message>
    <message>
        <source>下载说明书</source>
        <translation>Download manual</translation>
    </message>
    <message>
        <source> 更新帮助</source>
        <translation> Update help</translation>
    </message>
    <message>
        <source>确定更新</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>取消更新</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>1. 更新前请确认设备硬件是否兼容此版本。</source>
        <translation>1. Before updating, make sure the hardware supports this version.</translation>
    </message>
    <message>
        <source>2. 更新前请先备份模型数据，防止更新出错造成模型数据损失。</source>
        <translation>2. Back up the model data first, so that a failed update cannot lose it.</translation>
    </message>
    <message>
        <source>3. 建议更新前先下载详细的软件版本更新记录查看后再确定更新。</source>
        <translation>3. Download and read the detailed release notes before you confirm the update.</translation>
    </message>
    <message>
        <source>固件列表</source>
        <translation> firmware list</translation>
    </message>
    <message>
        <source>请先选择固件...</source>
        <translation>Please choose a firmware first...</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>选择保存路径</source>
        <translation>Choose where to save</translation>
    </message>
    <message>
        <source>Files (*.)</source>
        <translation>Files (*.)</translation>
    </message>
    <message>
        <source>下载文件中</source>
        <translation>Downloading file</translation>
    </message>
</context>
<context>
    <name>UpdateWidgetForm</name>
    <message>
        <source>刷新设备</source>
        <translation>Refresh device</translation>
    </message>
    <message>
        <source>强制更新</source>
        <translation>Forced update</translation>
    </message>
    <message>
        <source>发射机</source>
        <translation>Transmitter</translation>
    </message>
    <message>
        <source>型号：</source>
        <translation>Model:</translation>
    </message>
    <message>
        <source>硬件：</source>
        <translation>Hardware:</translation>
    </message>
    <message>
        <source>UID：</source>
        <translation>UID:</translation>
    </message>
    <message>
        <source>固件：</source>
        <translation>Firmware:</translation>
    </message>
    <message>
        <source>高频固件：</source>
        <translation>RF firmware:</translation>
    </message>
    <message>
        <source>高频模块：</source>
        <translation>RF module:</translation>
    </message>
    <message>
        <source>高频库：</source>
        <translation>RF library:</translation>
    </message>
    <message>
        <source>发射ID：</source>
        <translation>TX ID:</translation>
    </message>
    <message>
        <source>固件更新</source>
        <translation>Firmware update</translation>
    </message>
    <message>
        <source>高频头</source>
        <translation>RF module</translation>
    </message>
    <message>
        <source>接收机</source>
        <translation>Receiver</translation>
    </message>
    <message>
        <source>接收ID：</source>
        <translation>RX ID:</translation>
    </message>
    <message>
        <source>对码/强制更新</source>
        <translation>Bind / forced update</translation>
    </message>
    <message>
        <source>发射机更新中...</source>
        <translation>Updating the transmitter...</translation>
    </message>
    <message>
        <source>高频头更新中...</source>
        <translation>Updating the RF module...</translation>
    </message>
    <message>
        <source>升级固件会重写模型数据，请先备份模型数据再操作!</source>
        <translation>A firmware update rewrites the model data. Please back up the model data first!</translation>
    </message>
    <message>
        <source>去备份</source>
        <translation>Back up</translation>
    </message>
    <message>
        <source>去更新</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>未开启高频头/高频故障，请检查再试!</source>
        <translation>The RF module is off or faulty. Please check it and try again!</translation>
    </message>
    <message>
        <source>未检测到桥接设备，可执行强制更新!   执行强制更新请确保预设接收机处于强制状态!</source>
        <translation>No linked receiver found; a forced update is possible!   For a forced update, make sure the chosen receiver is in its forced-update state!</translation>
    </message>
    <message>
        <source>稍后再试</source>
        <translation>Later</translation>
    </message>
    <message>
        <source>接收机更新中...</source>
        <translation>Updating the receiver...</translation>
    </message>
    <message>
        <source>接收机强制更新中...</source>
        <translation>Forced receiver update...</translation>
    </message>
    <message>
        <source>获取设备信息中...</source>
        <translation>Reading device information...</translation>
    </message>
</context>
</TS>
