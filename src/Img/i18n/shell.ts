<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>InitForm</name>
    <message>
        <source>正在连接服务器...</source>
        <translation>Connecting to the server...</translation>
    </message>
</context>
<context>
    <name>ShowGifWidget</name>
    <message>
        <source>下载更新文件中</source>
        <translation>Downloading update files</translation>
    </message>
    <message>
        <source>网络不好/服务器繁忙时下载时间较长，请耐心等待!
您也可以尝试                      </source>
        <translation>A poor network or a busy server makes downloads slower, please wait!
You can also                      </translation>
    </message>
    <message>
        <source>取消下载！</source>
        <translation>Cancel download!</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>请选择要更新的文件...</source>
        <translation>Please choose the file to update...</translation>
    </message>
    <message>
        <source>网络异常，请保证网络是否正常!</source>
        <translation>Network error, please check that the network works!</translation>
    </message>
</context>
<context>
    <name>ShowToopTipsForm</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>
