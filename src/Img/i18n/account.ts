<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>CodeSender</name>
    <message>
        <source>验证码已过期,请重新获取!</source>
        <translation>The code has expired, please request a new one!</translation>
    </message>
    <message>
        <source>验证码错误次数过多,请重新获取!</source>
        <translation>Too many wrong codes, please request a new one!</translation>
    </message>
    <message>
        <source>验证码错误!</source>
        <translation>Wrong verification code!</translation>
    </message>
    <message>
        <source>验证码发送失败,请稍后再试!</source>
        <translation>The code could not be sent, please try again later!</translation>
    </message>
</context>
<context>
    <name>InforForm</name>
    <message>
        <source>服务条款</source>
        <translation>Terms of Service</translation>
    </message>
    <message>
        <source>隐私政策</source>
        <translation>Privacy Policy</translation>
    </message>
    <message>
        <source>如不同意以上协议，APP将无法提供服务</source>
        <translation>Without your agreement to the terms above, the app cannot serve you</translation>
    </message>
    <message>
        <source>不同意</source>
        <translation>Disagree</translation>
    </message>
    <message>
        <source>同意</source>
        <translation>Agree</translation>
    </message>
</context>
<context>
    <name>PersoonlyClassForm</name>
    <message>
        <source>&lt; 返回首页</source>
        <translation>&lt; Home</translation>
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
    <name>QHomeWidgetForm</name>
    <message>
        <source>未检测到设备</source>
        <translation>No device detected</translation>
    </message>
    <message>
        <source>常用问题解答(FAQ)</source>
        <translation>Common questions (FAQ)</translation>
    </message>
    <message>
        <source>产品问题/建议</source>
        <translation>Product feedback</translation>
    </message>
    <message>
        <source>维修中心</source>
        <translation>Repair centre</translation>
    </message>
    <message>
        <source>通知中心</source>
        <translation>Notices</translation>
    </message>
    <message>
        <source>配件推荐</source>
        <translation>Recommended accessories</translation>
    </message>
    <message>
        <source>接收机</source>
        <translation>Receiver</translation>
    </message>
    <message>
        <source>视频教程</source>
        <translation>Video tutorials</translation>
    </message>
    <message>
        <source>连机设备设置</source>
        <translation>Device settings</translation>
    </message>
    <message>
        <source>发射机已连接，但本程序没有权限打开它。
请按 README 的说明安装 udev 规则（tools/udev/70-tavlex-transmitter.rules），然后重新插拔发射机。</source>
        <translation>A transmitter is attached, but this program has no permission to open it.
Install the udev rule as README explains (tools/udev/70-tavlex-transmitter.rules), then unplug and replug the transmitter.</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>USB断开，更新可能失败</source>
        <translation>USB disconnected, the update may have failed</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>USB线已断开，请检查连接</source>
        <translation>The USB cable was disconnected, please check the connection</translation>
    </message>
    <message>
        <source>未检测到联机设备，请将设备连接电脑再试！</source>
        <translation>No connected device detected. Connect the device to the computer and try again!</translation>
    </message>
</context>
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
        <source>离线模式</source>
        <translation>Offline mode</translation>
    </message>
    <message>
        <source>请输入验证码</source>
        <translation>Enter the code</translation>
    </message>
    <message>
        <source>获取验证码</source>
        <translation>Get code</translation>
    </message>
    <message>
        <source>未注册账号登录将自动注册</source>
        <translation>A new account is registered at its first log-in</translation>
    </message>
    <message>
        <source>登 录</source>
        <translation>Log in</translation>
    </message>
    <message>
        <source>我已经阅读并同隐私协议</source>
        <translation>I have read and accept the privacy agreement</translation>
    </message>
    <message>
        <source>我已阅读并同意《隐私政策》,《服务条款》</source>
        <translation>I accept the Privacy Policy and Terms of Service</translation>
    </message>
    <message>
        <source>s后重发</source>
        <translation>s to resend</translation>
    </message>
    <message>
        <source>验证码已发送,请查看手机/邮箱!</source>
        <translation>Code sent, please check your phone or mailbox!</translation>
    </message>
    <message>
        <source>验证码错误!</source>
        <translation>Wrong verification code!</translation>
    </message>
    <message>
        <source>请输入正确的邮箱或者手机号</source>
        <translation>Enter a valid e-mail address or mobile number</translation>
    </message>
    <message>
        <source>请阅读隐私协议并勾选！</source>
        <translation>Please read and accept the privacy agreement!</translation>
    </message>
    <message>
        <source>网络异常,请稍后再试!</source>
        <translation>Network error, please try again later!</translation>
    </message>
</context>
<context>
    <name>ShowWidgetForm</name>
    <message>
        <source>修改邮箱</source>
        <translation>Change e-mail address</translation>
    </message>
    <message>
        <source>获取验证码</source>
        <translation>Get code</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>请输入邮箱</source>
        <translation>E-mail address</translation>
    </message>
    <message>
        <source>修改手机号</source>
        <translation>Change mobile number</translation>
    </message>
    <message>
        <source>请输入手机号码+(86)</source>
        <translation>Mobile number (+86)</translation>
    </message>
    <message>
        <source>请输入验证码</source>
        <translation>Enter the code</translation>
    </message>
    <message>
        <source>网络异常,请稍后再试!</source>
        <translation>Network error, please try again later!</translation>
    </message>
    <message>
        <source>账号错误!</source>
        <translation>Invalid account!</translation>
    </message>
    <message>
        <source>验证码已发送,请查看手机/邮箱!</source>
        <translation>Code sent, please check your phone or mailbox!</translation>
    </message>
    <message>
        <source>s后重发</source>
        <translation>s to resend</translation>
    </message>
</context>
<context>
    <name>Widget01Form</name>
    <message>
        <source>基本资料</source>
        <translation>Basic information</translation>
    </message>
    <message>
        <source>账号:</source>
        <translation>Account:</translation>
    </message>
    <message>
        <source>手机：</source>
        <translation>Mobile:</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>邮箱:</source>
        <translation>E-mail:</translation>
    </message>
    <message>
        <source>微信：</source>
        <translation>WeChat:</translation>
    </message>
    <message>
        <source>QQ:</source>
        <translation>QQ:</translation>
    </message>
    <message>
        <source>Facebook：</source>
        <translation>Facebook:</translation>
    </message>
    <message>
        <source>收货信息</source>
        <translation>Delivery information:</translation>
    </message>
    <message>
        <source>保存成功!</source>
        <translation>Saved!</translation>
    </message>
    <message>
        <source>保 存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>示例：张三 18888888888 xx省xx市xx县xx街道</source>
        <translation>Example: Zhang San 18888888888, street, district, city, province</translation>
    </message>
    <message>
        <source>网络异常,请稍后再试!</source>
        <translation>Network error, please try again later!</translation>
    </message>
    <message>
        <source>保存失败,请稍后再试!</source>
        <translation>Not saved, please try again later!</translation>
    </message>
</context>
<context>
    <name>Widget03Form</name>
    <message>
        <source>当前软件版本：</source>
        <translation>Current software version:</translation>
    </message>
</context>
</TS>
