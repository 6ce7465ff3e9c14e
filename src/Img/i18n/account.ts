<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>QLoginForm</name>
    <message>
        <source>验证码登录</source>
        <translation>Log in with a code</translation>
    </message>
    <message>
        <source>(+86)手机号/邮箱号</source>
        <translation>(+86) mobile number / e-mail</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>Log in</translation>
    </message>
</context>
</TS>
