"""Writes the sample content of the web double (content/) from scratch: the eight first-stage
server files in both languages, the pictures and documents they name, both product-id tables and
the seed of the web tables. All texts and pictures are our own.

    /usr/bin/python3 make_content.py

INI files are written in GB2312 with CR LF line ends, as the program reads them; values with
commas are quoted (unquoted, the INI reader would take them for lists).
"""
import hashlib
import json
import pathlib
import shutil

from PIL import Image, ImageDraw, ImageFont
FONT = ImageFont.truetype('/usr/share/fonts/truetype/wqy/wqy-microhei.ttc', 20)

ROOT = pathlib.Path(__file__).resolve().parent / "content"
FILES = ROOT / "files"
BASE = "NewTavlex AssistantV3.2"
SERVER = "/home/qorvel/" + BASE

def put(rel, data):
    p = FILES / BASE / rel
    p.parent.mkdir(parents=True, exist_ok=True)
    p.write_bytes(data)

def ini(sections, encoding):
    out = []
    for name, keys in sections:
        out.append("[%s]" % name)
        for k, v in keys:
            v = str(v)
            if any(c in v for c in ",;=\""):
                v = '"' + v.replace('"', '\\"') + '"'
            out.append("%s=%s" % (k, v))
        out.append("")
    return "\r\n".join(out).encode(encoding)

def picture(rel, label, colour):
    img = Image.new("RGB", (320, 180), colour)
    d = ImageDraw.Draw(img)
    d.rectangle([8, 8, 311, 171], outline=(255, 255, 255), width=3)
    d.ellipse([120, 50, 200, 130], outline=(255, 255, 255), width=4)
    d.text((16, 146), label, fill=(255, 255, 255), font=FONT)
    p = FILES / BASE / rel
    p.parent.mkdir(parents=True, exist_ok=True)
    img.save(p, optimize=True)

def pdf(rel, title, lines):
    text = ["BT /F1 18 Tf 60 780 Td (%s) Tj ET" % title]
    y = 740
    for line in lines:
        text.append("BT /F1 12 Tf 60 %d Td (%s) Tj ET" % (y, line))
        y -= 20
    stream = "\n".join(text).encode("latin-1")
    objs = [b"<< /Type /Catalog /Pages 2 0 R >>",
            b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
            b"<< /Length %d >>\nstream\n" % len(stream) + stream + b"\nendstream",
            b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for i, o in enumerate(objs, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % i + o + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objs) + 1)
    for off in offsets:
        out += b"%010d 00000 n \n" % off
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objs) + 1, xref)
    put(rel, bytes(out))

def firmware(rel, size, seed):
    """A firmware image of our own: bytes that the simulated transmitter takes like any other."""
    put(rel, bytes((seed + i * 7 + (i >> 8)) & 0xFF for i in range(size)))

shutil.rmtree(ROOT, ignore_errors=True)

# ---- 7System
# The installer is started only when its SHA-256 matches the value published beside its path.
INSTALLER = (b"#!/bin/sh\n"
             b"# Sample installer of the local server set: it installs nothing.\n"
             b"echo 'TAVLEX Assistant V3.2.16 sample installer: nothing to install.'\n")
put("7System/TAVLEX Assistant V3.2.16.run", INSTALLER)
put("7System/SystemFile.ini", ini([("Software", [
    ("numMac", "V3.2.16"),
    ("pathMac", SERVER + "/7System/TAVLEX Assistant V3.2.16.run"),
    ("sha256Mac", hashlib.sha256(INSTALLER).hexdigest())])], "gb2312"))

# ---- 1Online device
OD = "1Online device"
tx = [
    ("TX8 Pro", (32, 96, 160), [
        ("V1.2", "修复了部分遥控器按键失灵的问题"), ("V1.3", "新增双语菜单并优化开机速度")]),
    ("TX12 Lite", (160, 64, 32), [("V2.0", "首个正式发布版本")]),
]
rx = [
    ("RX6 Mini", [("1.4", "提升信号稳定性")]),
    ("RX10 Duo", [("2.1", "支持双天线切换"), ("2.2", "修正失控保护设置")]),
]
sections = [("SettingFile", [("Direct", SERVER + "/%s/Product_ID_List._Sendor.csv" % OD),
                             ("indirect", SERVER + "/%s/Product_ID_List.csv" % OD)]),
            ("Direct", [("num", len(tx))])]
for i, (name, colour, rels) in enumerate(tx, 1):
    picture("%s/Photo/%s.png" % (OD, name), name, colour)
    keys = [("name", name), ("photo", SERVER + "/%s/Photo/%s.png" % (OD, name)), ("num", len(rels))]
    for j, (ver, tip) in enumerate(rels, 1):
        slug = name.replace(" ", "")
        keys += [("tips%d" % j, tip),
                 ("down%d" % j, SERVER + "/%s/Manual/%s Manual.pdf" % (OD, name)),
                 ("help%d" % j, SERVER + "/%s/Help/%s Update Guide.pdf" % (OD, name)),
                 ("bin%d" % j, SERVER + "/%s/Firmware/%s_%s.bin" % (OD, slug, ver)),
                 ("falsh%d" % j, SERVER + "/%s/Firmware/%s_%s_flash.bin" % (OD, slug, ver))]
        firmware("%s/Firmware/%s_%s.bin" % (OD, slug, ver), 4096, j)
        firmware("%s/Firmware/%s_%s_flash.bin" % (OD, slug, ver), 8192, j + 10)
    sections.append(("Direct%d" % i, keys))
    pdf("%s/Manual/%s Manual.pdf" % (OD, name), "%s - User Manual" % name,
        ["Charge the battery before first use.", "Bind the receiver from the RF menu.",
         "Keep the firmware up to date with TAVLEX Assistant."])
    pdf("%s/Help/%s Update Guide.pdf" % (OD, name), "%s - Firmware Update" % name,
        ["1. Connect the transmitter by USB.", "2. Back up your models.",
         "3. Choose a version and start the update."])
sections.append(("indirect", [("num", len(rx))]))
for i, (name, rels) in enumerate(rx, 1):
    keys = [("name", name), ("num", len(rels))]
    for j, (ver, tip) in enumerate(rels, 1):
        slug = name.replace(" ", "")
        keys += [("ver%d" % j, ver),
                 ("bin%d" % j, SERVER + "/%s/Firmware/%s_%s.bin" % (OD, slug, ver)),
                 ("down%d" % j, SERVER + "/%s/Manual/%s Manual.pdf" % (OD, name)),
                 ("help%d" % j, SERVER + "/%s/Help/%s Update Guide.pdf" % (OD, name)),
                 ("tips%d" % j, tip)]
        firmware("%s/Firmware/%s_%s.bin" % (OD, slug, ver), 2048, j + 20)
    sections.append(("indirect%d" % i, keys))
    pdf("%s/Manual/%s Manual.pdf" % (OD, name), "%s - Receiver Manual" % name,
        ["Power the receiver from the servo rail.", "Press the bind button while powering on."])
    pdf("%s/Help/%s Update Guide.pdf" % (OD, name), "%s - Receiver Update" % name,
        ["Link the receiver to an attached transmitter.", "Start the update from the devices page."])
put(OD + "/OnlineDevice.ini", ini(sections, "gb2312"))
put(OD + "/ModelInPut.txt",
    "TX8 Pro:TX8 Pro,TX12 Lite;\r\nTX12 Lite:TX12 Lite;\r\n".encode("utf-8"))
# The IDs are those the simulated transmitter reports by default (tools/simtransmitter).
put(OD + "/Product_ID_List._Sendor.csv", (
    "Model,ProductID,File,Export,Import,Progress,Kind\r\n"
    "TX8 Pro,`5750`,1,1,1,0,1\r\n"
    "TX12 Lite,5751,1,1,0,0,1\r\n"
    "RFM Nano,0x0a0b0c0d,0,0,0,1,3\r\n"
    ",END,,,,,\r\n").encode("utf-8"))
put(OD + "/Product_ID_List.csv", (
    "Model,TypeID,Info,R3,R4,R5,R6,R7,R8\r\n"
    "RX6 Mini,0x10,0x10,,,,,,\r\n"
    "RX10 Duo,4618,0x22,a,b,c,d,e,f\r\n"
    ",END,,,,,,,\r\n").encode("utf-8"))

# ---- 2Promotion
def promotion(lang, enc, t):
    folder = "2Promotion-%s" % lang
    secs = [("MainPictureSet", [("num", 3)])]
    colours = [(20, 110, 70), (120, 40, 120), (200, 140, 20)]
    for i in range(1, 4):
        fname = "promo-%s-%d.png" % (lang.lower(), i)
        picture("%s/Picture/%s" % (folder, fname), t["pic"] % i, colours[i - 1])
        secs.append(("MainPictureSet%d" % i, [("name", t["pic"] % i),
                     ("http", "http://127.0.0.1/promotion/%d" % i if i != 2 else ""),
                     ("path", SERVER + "/%s/Picture/%s" % (folder, fname)), ("file", fname)]))
    secs.append(("MainInformation", [("connect", t["info"])]))
    secs.append(("MainDeviceSet", [("num", 7)]))
    for i in range(1, 8):
        secs.append(("MainDeviceSet%d" % i, [("name", t["dev"] % i), ("http", "http://127.0.0.1/accessory/%d" % i)]))
    secs.append(("MainVideoSet", [("num", 3)]))
    for i in range(1, 4):
        secs.append(("MainVideoSet%d" % i, [("name", t["vid"] % i), ("http", "http://127.0.0.1/video/%d" % i)]))
    secs.append(("ContactUsSet", [("title", t["title"]), ("content", t["content"])]))
    secs.append(("ContactUsSetLeft", [("num", 3)]))
    for i, line in enumerate(t["left"], 1):
        secs.append(("ContactUsSetLeft%d" % i, [("content", line)]))
    secs.append(("ContactUsSetRight", [("num", 2)]))
    for i, line in enumerate(t["right"], 1):
        secs.append(("ContactUsSetRight%d" % i, [("content", line)]))
    for i in range(1, 6):
        fname = "code-%s-%d.png" % (lang.lower(), i)
        picture("%s/Contact/%s" % (folder, fname), "code %d" % i, (40 * i, 60, 90))
        secs.append(("ContactUsSetCode%d" % i, [("name", t["code"] % i), ("http", "http://127.0.0.1/contact/%d" % i),
                     ("path", SERVER + "/%s/Contact/%s" % (folder, fname)), ("file", fname)]))
    for i in range(1, 4):
        fname = "photo-%s-%d.png" % (lang.lower(), i)
        picture("%s/Contact/%s" % (folder, fname), "photo %d" % i, (90, 40 * i, 60))
        secs.append(("ContactUsSetPhoto%d" % i, [("name", t["photo"] % i), ("http", ""),
                     ("path", SERVER + "/%s/Contact/%s" % (folder, fname)), ("file", fname)]))
    put("%s/Promotion-%s.ini" % (folder, lang), ini(secs, enc))

promotion("CN", "gb2312", {
    "pic": "新品推荐 %d", "info": "欢迎使用本助手，请保持固件为最新版本。",
    "dev": "配件 %d", "vid": "教学视频 %d", "title": "联系我们",
    "content": "工作时间：周一至周五 9:00-18:00",
    "left": ["服务热线：400-000-0000", "邮箱：service@tavlex.test", "地址：示例市示例路1号"],
    "right": ["售后：周一至周六", "技术支持：在线留言"],
    "code": "二维码 %d", "photo": "门店照片 %d"})
promotion("EN", "ascii", {
    "pic": "New arrival %d", "info": "Welcome! Keep your transmitter firmware up to date.",
    "dev": "Accessory %d", "vid": "Tutorial video %d", "title": "Contact us",
    "content": "Office hours: Monday to Friday 9:00-18:00",
    "left": ["Hotline: +00 000 0000", "Mail: service@tavlex.test", "Address: 1 Sample Road"],
    "right": ["After-sales: Monday to Saturday", "Technical support: online message"],
    "code": "Code %d", "photo": "Shop photo %d"})

# ---- 4Maintenance Center
MC = "4Maintenance Center"
put(MC + "/Maintenance.ini", ini([
    ("lookSNFile", [("path", SERVER + "/%s/SN Guide.pdf" % MC)]),
    ("ServiceFile", [("path", SERVER + "/%s/After-sales Policy.pdf" % MC)]),
    ("Email", [("sendUser", "service@tavlex.test"), ("snedPwd", "sample-only"),
               ("num", 2), ("getUser1", "repair@tavlex.test"), ("getUser2", "repair-desk@tavlex.test"),
               ("number", 1), ("getMail1", "feedback@tavlex.test")]),
    ("ProductTypeRe", [("num", 4), ("string1", "TX8 Pro"), ("string2", "TX12 Lite"),
                       ("string3", "RX6 Mini"), ("string4", "其他型号")])], "gb2312"))
pdf(MC + "/SN Guide.pdf", "Where to find the serial number",
    ["The serial number is printed inside the battery bay.", "It has 12 letters and digits."])
pdf(MC + "/After-sales Policy.pdf", "After-sales policy",
    ["Repairs within 12 months of purchase are free of charge.", "Keep your receipt."])

# ---- 5FAQ
def faq(lang, enc, sections):
    secs = [("TreeInfo", [("num", len(sections))])]
    for i, (root, qa) in enumerate(sections, 1):
        keys = [("num", len(qa)), ("root", root)]
        for j, (q, a) in enumerate(qa, 1):
            keys += [("child%d" % j, q), ("content%d" % j, a)]
        secs.append(("TreeInfo%d" % i, keys))
    put("5FAQ-%s/FAQ-%s.ini" % (lang, lang), ini(secs, enc))

faq("CN", "gb2312", [
    ("连接问题", [("电脑无法识别遥控器怎么办？", "请更换数据线并确认遥控器已开机。"),
               ("升级时断开了怎么办？", "重新连接后再次执行升级即可。")]),
    ("模型存储", [("如何备份模型？", "在设备页面选择模型导出。")]),
    ("售后服务", [("如何查询维修进度？", "在维修中心输入手机号或查询码。"),
               ("维修需要多久？", "一般为七个工作日。")])])
faq("EN", "ascii", [
    ("Connection", [("The computer does not see my transmitter. What now?", "Try another USB cable and switch the transmitter on."),
                    ("The update was interrupted. What now?", "Connect again and repeat the update.")]),
    ("Model memories", [("How do I back up my models?", "Use model export on the devices page.")]),
    ("After-sales", [("How do I check a repair?", "Enter your phone number or find code in the repair centre."),
                     ("How long does a repair take?", "Usually seven working days.")])])

# ---- terms files of the login dialog (plain text; "\\n" is a line break for the INI reader)
def terms(lang, enc, service, privacy):
    put("Login-%s.ini" % lang, ini([("Tips01", [("string", "\\n".join(service))]),
                                    ("Tips02", [("string", "\\n".join(privacy))])], enc))

terms("CN", "gb2312",
      ["TAVLEX 助手服务条款（示例）", "1. 本程序用于管理您的遥控器与接收机。",
       "2. 升级固件前请备份模型数据。", "3. 使用本服务即表示您同意本条款。"],
      ["TAVLEX 助手隐私政策（示例）", "1. 我们只保存您的手机号或邮箱及您填写的联系方式。",
       "2. 这些信息只用于登录与售后服务。", "3. 您可以随时在个人中心修改这些信息。"])
terms("EN", "ascii",
      ["TAVLEX Assistant terms of service (sample)", "1. This program manages your transmitters and receivers.",
       "2. Back up your models before a firmware update.", "3. Using the service means that you accept these terms."],
      ["TAVLEX Assistant privacy policy (sample)", "1. We keep only your mobile number or e-mail address and the contact details you enter.",
       "2. They serve the log-in and the after-sales service only.", "3. You can change them at any time in the personal centre."])

# ---- tables
tables = {
    "PersonInfo": {"columns": ["ID", "phono", "message", "VX", "QQ", "Facebook", "address", "Date2", "Key", "Date"],
                   "rows": [["13800000000", "13800000000", "", "", "", "", "示例市示例路1号", "2026.01.05", "1", "2025.12.01"],
                            ["pilot@tavlex.test", "", "pilot@tavlex.test", "", "", "", "", "2026.01.05", "1", "2025.12.02"]]},
    "ProductWidget": {"columns": ["ID", "time", "tell", "mail", "type", "hard", "bin", "others", "question", "content", "way", "number", "file"],
                      "rows": []},
    "CodeProduct": {"columns": ["ID", "Code", "Date"], "rows": []},
}
(ROOT / "tables.json").write_text(json.dumps(tables, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")
