<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>AddProductForm</name>
    <message>
        <source>1.送修产品信息</source>
        <translation>1. Product to repair</translation>
    </message>
    <message>
        <source>维修产品型号：</source>
        <translation>Product model:</translation>
    </message>
    <message>
        <source>二维码序列号:</source>
        <translation>QR serial number:</translation>
    </message>
    <message>
        <source>如何查看序列号</source>
        <translation>Where is the serial number?</translation>
    </message>
    <message>
        <source>故障类型</source>
        <translation>Fault type:</translation>
    </message>
    <message>
        <source>其它问题</source>
        <translation>Other problem</translation>
    </message>
    <message>
        <source>声音异常</source>
        <translation>Abnormal sound</translation>
    </message>
    <message>
        <source>触摸不良</source>
        <translation>Touch problem</translation>
    </message>
    <message>
        <source>显示屏问题</source>
        <translation>Display problem</translation>
    </message>
    <message>
        <source>旋钮/开关/按键问题</source>
        <translation>Knob/switch/key problem</translation>
    </message>
    <message>
        <source>电池问题</source>
        <translation>Battery problem</translation>
    </message>
    <message>
        <source>天线问题</source>
        <translation>Antenna problem</translation>
    </message>
    <message>
        <source>通信异常</source>
        <translation>Communication problem</translation>
    </message>
    <message>
        <source>故障现象描述（购买凭证照片、故障现象视频/照片——请通过附件上传）</source>
        <translation>Fault description (please attach photos of the purchase receipt and videos/photos of the fault):</translation>
    </message>
    <message>
        <source>添加附件</source>
        <translation>Add file</translation>
    </message>
    <message>
        <source>购买店铺名称：</source>
        <translation>Place of purchase:</translation>
    </message>
    <message>
        <source>购买时间:</source>
        <translation>Purchase date:</translation>
    </message>
    <message>
        <source>一年以内</source>
        <translation>Within a year</translation>
    </message>
    <message>
        <source>一年以上</source>
        <translation>Over a year ago</translation>
    </message>
    <message>
        <source>无购买凭证</source>
        <translation>No receipt</translation>
    </message>
    <message>
        <source>如有更换配件，需要退回旧的维修物料：</source>
        <translation>Return replaced old parts to me:</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
</context>
<context>
    <name>AttachmentPicker</name>
    <message>
        <source>选择文件</source>
        <translation>Choose a file</translation>
    </message>
    <message>
        <source>无法读取该文件，请重新选择!</source>
        <translation>This file cannot be read. Please choose another one!</translation>
    </message>
    <message>
        <source>附件最多上传大小为50M，请注意上传文件大小!</source>
        <translation>Attachments may total at most 50 MB. Please mind the file sizes!</translation>
    </message>
</context>
<context>
    <name>FAQuestionWidgetForm</name>
    <message>
        <source>搜 索</source>
        <translation>Search</translation>
    </message>
</context>
<context>
    <name>ProductWidgetForm</name>
    <message>
        <source>反馈产品型号:</source>
        <translation>Product model:</translation>
    </message>
    <message>
        <source>KV30</source>
        <translation>KV30</translation>
    </message>
    <message>
        <source>KV30 EV</source>
        <translation>KV30 EV</translation>
    </message>
    <message>
        <source>KV30 Lite</source>
        <translation>KV30 Lite</translation>
    </message>
    <message>
        <source>VY7</source>
        <translation>VY7</translation>
    </message>
    <message>
        <source>VY7 EDU</source>
        <translation>VY7 EDU</translation>
    </message>
    <message>
        <source>VY7 Lite</source>
        <translation>VY7 Lite</translation>
    </message>
    <message>
        <source>WRx14</source>
        <translation>WRx14</translation>
    </message>
    <message>
        <source>WRx9C</source>
        <translation>WRx9C</translation>
    </message>
    <message>
        <source>WKr9C</source>
        <translation>WKr9C</translation>
    </message>
    <message>
        <source>WRx15C</source>
        <translation>WRx15C</translation>
    </message>
    <message>
        <source>JNr</source>
        <translation>JNr</translation>
    </message>
    <message>
        <source>JQr</source>
        <translation>JQr</translation>
    </message>
    <message>
        <source>WKr5T</source>
        <translation>WKr5T</translation>
    </message>
    <message>
        <source>WKr5</source>
        <translation>WKr5</translation>
    </message>
    <message>
        <source>KQ-m3Y</source>
        <translation>KQ-m3Y</translation>
    </message>
    <message>
        <source>KQ-m3</source>
        <translation>KQ-m3</translation>
    </message>
    <message>
        <source>硬件版本</source>
        <translation>Hardware:</translation>
    </message>
    <message>
        <source>固件版本</source>
        <translation>Firmware:</translation>
    </message>
    <message>
        <source>其他版本</source>
        <translation>Other version:</translation>
    </message>
    <message>
        <source>反馈问题类别</source>
        <translation>Category:</translation>
    </message>
    <message>
        <source>软件问题</source>
        <translation>Software problem</translation>
    </message>
    <message>
        <source>硬件问题</source>
        <translation>Hardware problem</translation>
    </message>
    <message>
        <source>体验改善建议</source>
        <translation>Usability suggestion</translation>
    </message>
    <message>
        <source>特色功能建议</source>
        <translation>Feature suggestion</translation>
    </message>
    <message>
        <source>合作和建议</source>
        <translation>Cooperation</translation>
    </message>
    <message>
        <source>其它</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>问题描述（问题描述视频/照片——请通过附件上传）</source>
        <translation>Description (please attach videos/photos of the problem):</translation>
    </message>
    <message>
        <source>添加附件</source>
        <translation>Add file</translation>
    </message>
    <message>
        <source>希望回复联系方式</source>
        <translation>Reply to me by:</translation>
    </message>
    <message>
        <source>手机</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>邮箱</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>微信</source>
        <translation>WeChat</translation>
    </message>
    <message>
        <source>QQ</source>
        <translation>QQ</translation>
    </message>
    <message>
        <source>FaceBook</source>
        <translation>FaceBook</translation>
    </message>
    <message>
        <source>提交成功!</source>
        <translation>Submitted successfully!</translation>
    </message>
    <message>
        <source>提 交</source>
        <translation>Submit</translation>
    </message>
    <message>
        <source>网络异常,请稍后再试!</source>
        <translation>Network error, please try again later!</translation>
    </message>
    <message>
        <source>请选择型号!</source>
        <translation>Please choose the model!</translation>
    </message>
    <message>
        <source>请选择反馈问题类别!</source>
        <translation>Please choose the category!</translation>
    </message>
    <message>
        <source>请填写问题描述!</source>
        <translation>Please describe the problem!</translation>
    </message>
    <message>
        <source>获取反馈编号失败，反馈未提交，请稍后再试!</source>
        <translation>Could not get a feedback number; nothing was submitted. Please try again later!</translation>
    </message>
    <message>
        <source>附件上传失败，反馈未提交，请稍后再试!</source>
        <translation>The attachments could not be uploaded; nothing was submitted. Please try again later!</translation>
    </message>
    <message>
        <source>反馈保存失败，反馈未提交，请稍后再试!</source>
        <translation>The feedback could not be saved; nothing was submitted. Please try again later!</translation>
    </message>
    <message>
        <source>反馈已保存，但通知邮件发送失败，请联系客服!</source>
        <translation>The feedback was saved, but its mail could not be sent. Please contact customer service!</translation>
    </message>
</context>
<context>
    <name>RepairDeclaration</name>
    <message>
        <source>TavLex科技</source>
        <translation>TavLex Technology</translation>
    </message>
</context>
<context>
    <name>RepairWidgetForm</name>
    <message>
        <source>维修申报</source>
        <translation>Declare</translation>
    </message>
    <message>
        <source>维修查询</source>
        <translation>Query</translation>
    </message>
</context>
<context>
    <name>ReportWidgetForm</name>
    <message>
        <source>仅支持添加10个产品，更多产品请再次申报或联系客服!</source>
        <translation>At most 10 products per declaration. Please declare further products separately or contact customer service!</translation>
    </message>
    <message>
        <source>请选择型号!</source>
        <translation>Please choose the model!</translation>
    </message>
    <message>
        <source>请填写二维码序列号!</source>
        <translation>Please enter the QR serial number!</translation>
    </message>
    <message>
        <source>请填写8或者11位二维码序列号!</source>
        <translation>Please enter the 8- or 11-character QR serial number!</translation>
    </message>
    <message>
        <source>请选择故障类型!</source>
        <translation>Please choose the fault type!</translation>
    </message>
    <message>
        <source>请填写购买店铺名称!</source>
        <translation>Please enter the place of purchase!</translation>
    </message>
    <message>
        <source>请填写购买时间!</source>
        <translation>Please enter the purchase date!</translation>
    </message>
    <message>
        <source>请填写用户名!</source>
        <translation>Please enter your name!</translation>
    </message>
    <message>
        <source>请填写正确的手机号!</source>
        <translation>Please enter a valid phone number!</translation>
    </message>
    <message>
        <source>请填写微信!</source>
        <translation>Please enter your WeChat ID!</translation>
    </message>
    <message>
        <source>请填写收货人信息</source>
        <translation>Please enter the consignee</translation>
    </message>
    <message>
        <source>请查看TavLex售后服务协议!</source>
        <translation>Please read the TavLex after-sales service policy!</translation>
    </message>
    <message>
        <source>网络异常,请稍后再试!</source>
        <translation>Network error, please try again later!</translation>
    </message>
    <message>
        <source>提交成功!</source>
        <translation>Submitted successfully!</translation>
    </message>
    <message>
        <source>获取申报编号失败，申报未提交，请稍后再试!</source>
        <translation>Could not get a declaration number; nothing was submitted. Please try again later!</translation>
    </message>
    <message>
        <source>附件上传失败，申报未提交，请稍后再试!</source>
        <translation>The attachments could not be uploaded; nothing was submitted. Please try again later!</translation>
    </message>
    <message>
        <source>申报保存失败，申报未提交，请稍后再试!</source>
        <translation>The declaration could not be saved; nothing was submitted. Please try again later!</translation>
    </message>
    <message>
        <source>申报已保存，但报修邮件和短信均发送失败，查询码：%1</source>
        <translation>The declaration was saved, but neither its mail nor the SMS could be sent. Query code: %1</translation>
    </message>
    <message>
        <source>申报已保存，但短信发送失败，查询码：%1</source>
        <translation>The declaration was saved, but the SMS could not be sent. Query code: %1</translation>
    </message>
    <message>
        <source>申报已保存，但报修邮件发送失败，请联系客服!查询码：%1</source>
        <translation>The declaration was saved, but its mail could not be sent. Please contact customer service! Query code: %1</translation>
    </message>
</context>
<context>
    <name>SelectProductForm</name>
    <message>
        <source>删除产品</source>
        <translation>Remove product</translation>
    </message>
    <message>
        <source>添加产品</source>
        <translation>Add product</translation>
    </message>
    <message>
        <source>2.送修人联系方式</source>
        <translation>2. Your contact details</translation>
    </message>
    <message>
        <source>用户名:</source>
        <translation>User name:</translation>
    </message>
    <message>
        <source>手机号</source>
        <translation>Phone:</translation>
    </message>
    <message>
        <source>(+86)手机号</source>
        <translation>(+86) phone number</translation>
    </message>
    <message>
        <source>微信号</source>
        <translation>WeChat:</translation>
    </message>
    <message>
        <source>QQ号</source>
        <translation>QQ:</translation>
    </message>
    <message>
        <source>3.收货人信息</source>
        <translation>3. Consignee</translation>
    </message>
    <message>
        <source>注：平台暂仅支持中国大陆地区提供返修服务，非中国大陆地区请优先联系卖家</source>
        <translation>Note: repairs are offered in mainland China only; elsewhere please contact your seller first.</translation>
    </message>
    <message>
        <source>收件快递：</source>
        <translation>Courier:</translation>
    </message>
    <message>
        <source>顺丰（到付）</source>
        <translation>SF Express (collect)</translation>
    </message>
    <message>
        <source>德邦（到付）</source>
        <translation>Deppon (collect)</translation>
    </message>
    <message>
        <source>其它（沟通客服）</source>
        <translation>Other (ask customer service)</translation>
    </message>
    <message>
        <source>我已经阅读并同意TavLex产品售后服务政策</source>
        <translation>I have read and agree to the TavLex after-sales service policy</translation>
    </message>
    <message>
        <source>提交成功!</source>
        <translation>Submitted successfully!</translation>
    </message>
    <message>
        <source>提 交</source>
        <translation>Submit</translation>
    </message>
    <message>
        <source>示例：张三 18888888888 xx省xx市xx县xx街道</source>
        <translation>e.g. Zhang San 18888888888 street, district, city, province</translation>
    </message>
    <message>
        <source>提交成功</source>
        <translation>Submitted successfully</translation>
    </message>
</context>
<context>
    <name>SelectWidgetForm</name>
    <message>
        <source>查 询</source>
        <translation>Query</translation>
    </message>
    <message>
        <source>请输入手机号/查询码</source>
        <translation>Phone number / query code</translation>
    </message>
    <message>
        <source>无法连接维修数据库，请检查网络后再查询!</source>
        <translation>The repair database cannot be reached. Please check the network and query again!</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>产品型号</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>当前状态</source>
        <translation>State</translation>
    </message>
    <message>
        <source>进程</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>发货物流</source>
        <translation>Courier</translation>
    </message>
    <message>
        <source>发货快递单号</source>
        <translation>Tracking number</translation>
    </message>
</context>
<context>
    <name>ServiceDocument</name>
    <message>
        <source>这份文档不是 PDF 文件，没有打开。</source>
        <translation>This document is not a PDF file and was not opened.</translation>
    </message>
</context>
<context>
    <name>ShowPictureForm</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>售后微信：TavLex-Service</source>
        <translation>After-sales WeChat: TavLex-Service</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ShowProgressForm</name>
    <message>
        <source>申报维修</source>
        <translation>Declared</translation>
    </message>
    <message>
        <source>售后确认</source>
        <translation>Confirmed</translation>
    </message>
    <message>
        <source>已收货</source>
        <translation>Received</translation>
    </message>
    <message>
        <source>维修中</source>
        <translation>Repairing</translation>
    </message>
    <message>
        <source>已发货</source>
        <translation>Shipped</translation>
    </message>
    <message>
        <source>客户签收</source>
        <translation>Delivered</translation>
    </message>
</context>
</TS>
