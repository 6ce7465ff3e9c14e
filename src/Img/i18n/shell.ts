<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>InitForm</name>
    <message>
        <source>正在连接服务器...</source>
        <translation>Connecting to the server...</translation>
    </message>
    <message>
        <source>检测到有新版本发布，请升级后使用!</source>
        <translation>A new version has been released, please update before use!</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>下载最新安装包中</source>
        <translation>Downloading the latest installer</translation>
    </message>
    <message>
        <source>未找到新版本安装包：%1</source>
        <translation>The new installer was not found: %1</translation>
    </message>
    <message>
        <source>新版本安装包未能通过校验，没有启动。安装包位于：%1</source>
        <translation>The new installer could not be verified and was not started. It is here: %1</translation>
    </message>
    <message>
        <source>新版本安装包无法启动：%1</source>
        <translation>The new installer could not be started: %1</translation>
    </message>
    <message>
        <source>网络异常/服务器繁忙!</source>
        <translation>Network error / server busy!</translation>
    </message>
    <message>
        <source>脱机应用</source>
        <translation>Use offline</translation>
    </message>
    <message>
        <source>稍后再试</source>
        <translation>Try later</translation>
    </message>
</context>
<context>
    <name>LinkWait</name>
    <message>
        <source>遥控器正忙，请稍后再试!</source>
        <translation>The transmitter is busy. Please try again.</translation>
    </message>
</context>
<context>
    <name>MainWidget</name>
    <message>
        <source>TAVLEX Assistant</source>
        <translation>TAVLEX Assistant</translation>
    </message>
    <message>
        <source>个人中心</source>
        <translation>My account</translation>
    </message>
    <message>
        <source>个人资料</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>系统版本</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>联系我们</source>
        <translation>Contact us</translation>
    </message>
    <message>
        <source>退出登录</source>
        <translation>Log out</translation>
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
        <translation>Slow network or busy server: downloads take longer, please wait!
You can also                      </translation>
    </message>
    <message>
        <source>取消下载！</source>
        <translation>Cancel download!</translation>
    </message>
    <message>
        <source>请选择要更新的文件...</source>
        <translation>Please choose the file to update...</translation>
    </message>
    <message>
        <source>网络异常，请保证网络是否正常!</source>
        <translation>Network error, please check that the network works!</translation>
    </message>
    <message>
        <source>文件下载失败，请稍后再试!</source>
        <translation>The file could not be downloaded, please try again later!</translation>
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
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
</context>
</TS>
