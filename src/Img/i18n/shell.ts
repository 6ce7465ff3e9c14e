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
</TS>
