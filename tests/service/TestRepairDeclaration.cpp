/*
 * Drives the repair declaration page, alone or inside RepairWidgetForm, as a user would and checks
 * every trace a submission leaves: the rows read back by phone, the uploaded files, the recorded
 * report mail, the SMS request and its code, and the status query that lists the rows. The
 * anonymous helpers fill a product block or the contact block through named widgets and read each
 * block back with getContentsQList, so tests can compare what was typed with what was stored.
 * ConfirmationCloser answers the confirmation window that appears on success. cleanup() restores
 * the SQL settings, the API base and the SMTP password that some rows change.
 */
#include "Common/AppConfig.h"
#include "Common/DataManager.h"
#include "Common/MySQLManager.h"
#include "Common/NetworkState.h"
#include "Common/NetworkWait.h"
#include "aftersales/RepairDeclaration.h"
#include "service/AddProductForm.h"
#include "service/RepairWidgetForm.h"
#include "service/ReportWidgetForm.h"
#include "service/SelectProductForm.h"
#include "service/SelectWidgetForm.h"
#include "service/ShowPictureForm.h"
#include "support/FileDialogAnswerer.h"
#include "support/AfterSales.h"
#include "support/LocalServers.h"
#include "support/MessageBoxAnswerer.h"
#include "support/ServerAccounts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

using namespace AfterSales;
using ServerAccounts::uniquePhone;
using ServerAccounts::uniqueMail;

namespace {

// Remote directory under LocalServers::ftpRoot() that holds each declaration's folder; the row's
// file references are relative to it.
const QString kRepairRoot = QStringLiteral("/qorvel/NewTavlex AssistantV3.2/4Maintenance Center/attachment/");

// What a user types into one product block.
struct ProductInput
{
    // Fields in the order that fillProduct() writes them; files are local paths, picked through
    // the file dialog one click each.
    QString model, serial, fault, description, shop, purchase, oldParts;
    QStringList files;
};

// What a user types into the contact block.
struct ContactInput
{
    // Six entries in fillContact() order; contactFields() returns these six followed by the policy
    // box as "true" or "false".
    QString user, phone, weChat, qq, courier, consignee;
};

void fillProduct(AddProductForm* block, const ProductInput& input)
{
    child<QComboBox>(block, "comboBox01")->setEditText(input.model);
    child<QLineEdit>(block, "lineEdit1")->setText(input.serial);
    child<QComboBox>(block, "comboBox02")->setEditText(input.fault);
    child<QTextEdit>(block, "textEdit")->setPlainText(input.description);
    child<QLineEdit>(block, "lineEdit2")->setText(input.shop);
    child<QComboBox>(block, "comboBox3_2")->setEditText(input.purchase);
    child<QComboBox>(block, "comboBox5")->setEditText(input.oldParts);
    // The answerer lives through the loop below, which clicks the file button once per path.
    FileDialogAnswerer answerer(input.files);
    for (int i = 0; i < input.files.size(); ++i)
        child<QPushButton>(block, "selectFile")->click();
}

void fillContact(SelectProductForm* block, const ContactInput& input)
{
    child<QLineEdit>(block, "lineEdit1")->setText(input.user);
    child<QLineEdit>(block, "lineEdit2")->setText(input.phone);
    child<QLineEdit>(block, "lineEdit3")->setText(input.weChat);
    child<QLineEdit>(block, "lineEdit4")->setText(input.qq);
    child<QComboBox>(block, "comboBox")->setEditText(input.courier);
    child<QLineEdit>(block, "lineEdit7")->setText(input.consignee);
    // The policy box is always ticked here; the policy row of checksNameTheFirstMissingEntry
    // clears it afterwards.
    child<QCheckBox>(block, "checkBox")->setChecked(true);
}

QStringList productFields(AddProductForm* block)
{
    QStringList fields;
    // Starting from an empty list leaves only this block's fields, which are seven for a product
    // block (model to old parts).
    block->getContentsQList(&fields);
    return fields;
}

QStringList contactFields(SelectProductForm* block)
{
    QStringList fields;
    block->getContentsQList(&fields);
    return fields;
}

// Closes the submission confirmation as soon as it shows, and counts how often it showed.
class ConfirmationCloser : public QObject
{
public:
    ConfirmationCloser()
    {
        // Runs from the test's event loop, which the form keeps turning while it waits on the
        // servers, so a confirmation that appears during submit() is counted and clicked away.
        connect(&m_poll, &QTimer::timeout, this, [this] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<ShowPictureForm*>(window);
                // The visibility check keeps a window that is already closed from being counted
                // again on the next tick.
                if (dialog && dialog->isVisible()) {
                    ++shown;
                    child<QPushButton>(dialog, "pushButton01")->click();
                }
            }
        });
        // Polls every 5 ms.
        m_poll.start(5);
    }
    // Number of confirmations closed; 1 after a full success and 0 after any failure in these
    // tests.
    int shown = 0;

private:
    QTimer m_poll;
};

} // namespace

// A repair declaration from the form to every server: rows in MariaDB, files on the FTP server,
// the report mail on the SMTP server, the code on the SMS double, and the status query that
// finds the declaration again; each failing part told by name, the form kept until the rows
// are stored.
class TestRepairDeclaration : public QObject
{
    Q_OBJECT

    QTemporaryDir m_files;
    QString m_desk;  // the repair mailbox of the running test
    // SQL settings at start; the database row changes the port and cleanup() restores it.
    SqlSettings m_sql;
    // API base at start; the web row replaces it and cleanup() restores it.
    QString m_apiBase;

    static ProductInput sampleProduct(const QString& model)
    {
        // An eight-digit serial passes the length check, which accepts 8 or 11 digits.
        return {model, "12345678", "显示屏问题", "屏幕不亮\n按键无反应", "示例旗舰店", "一年以内", "否", {}};
    }
    static ContactInput sampleContact(const QString& phone)
    {
        // Only the phone varies between tests, so the rows of one test can be found by it.
        return {"张三", phone, "wx-zhang", "10001", "顺丰（到付）", "张三 13900001111 示例省示例市示例路1号"};
    }

    static QString submit(ReportWidgetForm& page)
    {
        // The click returns only after the whole submission; inforLabel then holds the message of
        // the check or part that failed, and it is empty on success.
        child<QPushButton>(page.contactBlock(), "commitBtn")->click();
        return child<QLabel>(page.contactBlock(), "inforLabel")->text();
    }

private slots:
    void initTestCase()
    {
        REQUIRE_LOCAL_SERVERS();
        Q_INIT_RESOURCE(img);
        NetworkState::setOverride(NetworkState::Override::Online);
        NetworkWait::setTimeoutMs(10000);
        DataManager* data = DataManager::GetInstance();
        // The model choices offered in every block; TX8 Pro and RX6 Mini serve as the two
        // products.
        data->productTypes = QStringList{"TX8 Pro", "TX12 Lite", "RX6 Mini", "KV30 EV"};
        // The local SMTP account; the mail failure rows swap the password and cleanup() sets it
        // back.
        data->mail.sendUser = LocalServers::value("Smtp/User");
        data->mail.sendPwd = LocalServers::value("Smtp/Password");
        m_sql = MySQLManager::GetInstance()->sqlSettings;
        m_apiBase = MySQLManager::GetInstance()->apiBaseUrl;
    }
    void init()
    {
        m_desk = uniqueMail("repair");
        // Two fresh repair mailboxes for each test; the recorded mail is read from the first one.
        DataManager::GetInstance()->mail.repairMailTo = QStringList{m_desk, uniqueMail("repair")};
        // The contact block starts from these entries: phone (0), WeChat (2), QQ (3) and address
        // (5); index 1 is the mail that the report mail shows.
        DataManager::GetInstance()->userContact =
            QStringList{"13800000000", "pilot@tavlex.test", "wx-pilot", "20002", "", "示例市示例路1号"};
    }
    void cleanup()
    {
        MySQLManager::GetInstance()->sqlSettings = m_sql;
        MySQLManager::GetInstance()->apiBaseUrl = m_apiBase;
        DataManager::GetInstance()->mail.sendPwd = LocalServers::value("Smtp/Password");
    }

    void freshPageHasOneBlockAndTheContactBlockBelow()
    {
        ReportWidgetForm page(nullptr);
        QCOMPARE(page.products().size(), 1);
        // One block at y 70 with height 510 puts the contact block at 70 + 510 = 580, and its
        // height of 490 plus a margin of 20 makes the content 580 + 490 + 20 = 1090 high.
        QCOMPARE(page.contactBlock()->geometry(), QRect(20, 580, 880, 490));
        QCOMPARE(page.contents()->height(), 1090);
        QVERIFY(child<QPushButton>(page.contactBlock(), "deleteBtn")->isHidden());
        const QStringList contact = contactFields(page.contactBlock());
        // Account data fills phone, WeChat, QQ and address; user name and courier are empty and
        // the policy box is unticked.
        QCOMPARE(contact, (QStringList{"", "13800000000", "wx-pilot", "20002", "", "示例市示例路1号", "false"}));
        // Old parts starts on a preset choice, and everything else is empty.
        QCOMPARE(productFields(page.products().first()), (QStringList{"", "", "", "", "", "", "否"}));
    }

    void blocksAreAddedUpToTenAndDeletedFromTheEnd()
    {
        ReportWidgetForm page(nullptr);
        QPushButton* add = child<QPushButton>(page.contactBlock(), "addBtn");
        QPushButton* remove = child<QPushButton>(page.contactBlock(), "deleteBtn");
        add->click();
        QVERIFY(!remove->isHidden());
        // A second block pushes the contact block down by one block height: 70 + 510 * 2 = 1090.
        QCOMPARE(page.contactBlock()->y(), 70 + 510 * 2);
        remove->click();
        QCOMPARE(page.products().size(), 1);
        QVERIFY(remove->isHidden());
        QCOMPARE(page.contactBlock()->y(), 580);
        QCOMPARE(page.contents()->height(), 1090);

        for (int i = 0; i < 9; ++i)
            add->click();
        QCOMPARE(page.products().size(), 10);
        // Ten blocks put the contact block at 70 + 510 * 10 = 5170, and 5170 + 490 + 20 = 5680.
        QCOMPARE(page.contents()->height(), 5680);
        QCOMPARE(page.products().last()->geometry(), QRect(20, 70 + 510 * 9, 880, 510));
        MessageBoxAnswerer answerer;
        // An eleventh add is refused with a message box and creates no block.
        add->click();
        QCOMPARE(answerer.texts, QStringList{"仅支持添加10个产品，更多产品请再次申报或联系客服!"});
        QCOMPARE(page.products().size(), 10);
    }

    // A wheel turned over a box while scrolling down the form scrolls the form and changes no
    // choice; a box the user has clicked into still takes the wheel.
    void wheelOverTheFormScrollsWithoutChangingAChoice()
    {
        ReportWidgetForm page(nullptr);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* model = child<QComboBox>(page.products().first(), "comboBox01");
        model->setCurrentIndex(1);
        QScrollBar* scroll = page.findChild<QScrollArea*>("scrollArea")->verticalScrollBar();
        // Sends one downward notch (-120) at the centre of the model box.
        const auto turn = [model] {
            const QPoint at = model->rect().center();
            QWheelEvent wheel(QPointF(at), QPointF(model->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(model, &wheel);
        };

        // Without focus, the wheel goes to the scroll area: the choice stays at 1 and the form
        // scrolls.
        turn();
        QCOMPARE(model->currentIndex(), 1);
        QVERIFY(scroll->value() > 0);
        QVERIFY(!model->hasFocus());

        // The window must be active for the box to take focus; after that, the same notch moves
        // the choice from 1 to 2.
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        model->setFocus();
        turn();
        QCOMPARE(model->currentIndex(), 2);
    }

    // Each check on its own, in the order they run; the form stays as it was.
    void checksNameTheFirstMissingEntry_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("model") << "model" << "" << "请选择型号!";
        QTest::newRow("serial needed") << "serial" << "" << "请填写二维码序列号!";
        QTest::newRow("serial of 9") << "serial" << "123456789" << "请填写8或者11位二维码序列号!";
        QTest::newRow("fault") << "fault" << "" << "请选择故障类型!";
        QTest::newRow("shop") << "shop" << "" << "请填写购买店铺名称!";
        QTest::newRow("purchase time") << "purchase" << "" << "请填写购买时间!";
        QTest::newRow("second block's shop") << "shop2" << "" << "请填写购买店铺名称!";
        QTest::newRow("user name") << "user" << "" << "请填写用户名!";
        QTest::newRow("phone of 10") << "phone" << "1380000000" << "请填写正确的手机号!";
        QTest::newRow("phone of 12") << "phone" << "138000000001" << "请填写正确的手机号!";
        QTest::newRow("phone with a letter") << "phone" << "1380000000a" << "请填写正确的手机号!";
        QTest::newRow("phone with blanks") << "phone" << "138 0000 00" << "请填写正确的手机号!";
        QTest::newRow("phone with +86") << "phone" << "+8613800000" << "请填写正确的手机号!";
        QTest::newRow("wechat") << "weChat" << "" << "请填写微信!";
        QTest::newRow("consignee") << "consignee" << "" << "请填写收货人信息";
        QTest::newRow("policy") << "policy" << "" << "请查看TavLex售后服务协议!";
        QTest::newRow("offline") << "network" << "" << "网络异常,请稍后再试!";
    }
    void checksNameTheFirstMissingEntry()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        ReportWidgetForm page(nullptr);
        // Two blocks, so that the shop2 row can show that the second block is checked after the
        // first.
        child<QPushButton>(page.contactBlock(), "addBtn")->click();
        ProductInput first = sampleProduct("KV30 EV");
        ProductInput second = sampleProduct("RX6 Mini");
        ContactInput contact = sampleContact(uniquePhone("15"));
        // Only the named entry is emptied or changed and everything else is valid, so the message
        // shows which check fails first.
        if (field == "model") first.model = value;
        if (field == "serial") first.serial = value;
        if (field == "fault") first.fault = value;
        if (field == "shop") first.shop = value;
        if (field == "purchase") first.purchase = value;
        if (field == "shop2") second.shop = value;
        if (field == "user") contact.user = value;
        if (field == "phone") contact.phone = value;
        if (field == "weChat") contact.weChat = value;
        if (field == "consignee") contact.consignee = value;
        fillProduct(page.products()[0], first);
        fillProduct(page.products()[1], second);
        fillContact(page.contactBlock(), contact);
        // policy: the box is cleared after fillContact() ticked it.
        if (field == "policy")
            child<QCheckBox>(page.contactBlock(), "checkBox")->setChecked(false);
        if (field == "network")
            NetworkState::setOverride(NetworkState::Override::Offline);
        // Snapshot of the entries, to show that a refused submission changes none of them.
        const QStringList before = productFields(page.products()[0]) + contactFields(page.contactBlock());

        const QString shown = submit(page);
        NetworkState::setOverride(NetworkState::Override::Online);
        QCOMPARE(shown, message);
        QPushButton* commit = child<QPushButton>(page.contactBlock(), "commitBtn");
        // After a refused submission the button stays off while the message is shown.
        QVERIFY(!commit->isEnabled());
        QCOMPARE(productFields(page.products()[0]) + contactFields(page.contactBlock()), before);
        QVERIFY(repairRows("Phone", contact.phone).isEmpty());
        // Only the model row waits for the message timer.
        if (field != "model")
            return;
        // The message goes after three seconds and the button comes back.
        QTRY_VERIFY_WITH_TIMEOUT(commit->isEnabled(), 5000);
        QCOMPARE(child<QLabel>(page.contactBlock(), "inforLabel")->text(), QString());
    }

    void serialIsOnlyNeededForMarkedModels()
    {
        ReportWidgetForm page(nullptr);
        ProductInput product = sampleProduct("TX8 Pro");
        product.serial.clear();
        fillProduct(page.products()[0], product);
        AddProductForm* block = page.products()[0];
        // The label shows only for an exact, case-sensitive match of a marked model: "VY7 Pro"
        // shows it, while "TX8 Pro" and "vy7 pro" do not. Polling allows for an update after the
        // text changes.
        QTRY_VERIFY_WITH_TIMEOUT(child<QLabel>(block, "label_25")->isHidden(), 1000);
        child<QComboBox>(block, "comboBox01")->setEditText("VY7 Pro");
        QTRY_VERIFY_WITH_TIMEOUT(!child<QLabel>(block, "label_25")->isHidden(), 1000);
        child<QComboBox>(block, "comboBox01")->setEditText("vy7 pro");
        QTRY_VERIFY_WITH_TIMEOUT(child<QLabel>(block, "label_25")->isHidden(), 1000);
    }

    void wholeDeclarationReachesEveryServer()
    {
        const QString phone = uniquePhone("15");
        // A Chinese name, a name with blanks, the same Chinese name from another directory, and a
        // name with a blank; the sizes and trailing bytes show whether the upload is byte-exact.
        const QString chinese = writeFile(m_files.filePath("pictures/故障照片.jpg"), QByteArray(150000, '\x37') + "jpg-end");
        const QString blanks = writeFile(m_files.filePath("docs/purchase receipt 2024.pdf"), "%PDF-1.4 receipt\r\n\0\xff");
        const QString sameName = writeFile(m_files.filePath("other/故障照片.jpg"), "second picture");
        const QString video = writeFile(m_files.filePath("other/按键 视频.mp4"), QByteArray(4096, '\x01'));

        RepairWidgetForm centre(nullptr);
        // The page is used inside the centre, so that the query page can afterwards find the
        // declaration.
        ReportWidgetForm& page = *centre.declarationPage();
        child<QPushButton>(page.contactBlock(), "addBtn")->click();
        ProductInput first = sampleProduct("TX8 Pro");
        first.files = QStringList{chinese, blanks};
        ProductInput second = sampleProduct("RX6 Mini");
        // RX6 Mini is not a marked model, so its empty serial is accepted.
        second.serial.clear();
        second.oldParts = "是";
        second.files = QStringList{sameName, video};
        fillProduct(page.products()[0], first);
        fillProduct(page.products()[1], second);
        fillContact(page.contactBlock(), sampleContact(phone));

        ConfirmationCloser closer;
        // The servers are awaited in local event loops: the button must stay off meanwhile.
        QPushButton* commit = child<QPushButton>(page.contactBlock(), "commitBtn");
        // Records commitBtn's enabled state during the submission; it must have seen at least one
        // state and never an enabled one.
        EnabledStates enabledWhileRunning(commit);
        QCOMPARE(submit(page), QString());
        enabledWhileRunning.stop();
        QVERIFY(!enabledWhileRunning.seen.isEmpty());
        QVERIFY(!enabledWhileRunning.seen.contains(true));
        // Exactly one confirmation for one declaration of two products.
        QCOMPARE(closer.shown, 1);
        QVERIFY(!child<QLabel>(page.contactBlock(), "sucessLabel")->isHidden());

        // The code the customer received by SMS.
        const QList<QJsonObject> sms = LocalServers::cloudRequests(LocalServers::Cloud::Sms, phone);
        QCOMPARE(sms.size(), 1);
        QVERIFY(sms[0].value("accepted").toBool());
        QCOMPARE(sms[0].value("tpl_id").toInt(), 1439636);
        const QString code = LocalServers::lastSmsCode(phone);
        // The code sent by SMS has at least six digits.
        QVERIFY(QRegularExpression("^\\d{6,}$").match(code).hasMatch());

        // Two rows, column by column.
        const QList<QStringList> rows = repairRows("Phone", phone);
        QCOMPARE(rows.size(), 2);
        const QStringList& rx6 = rows[0];
        const QStringList& tx8 = rows[1];
        // Column 9 is one folder shared by the whole declaration: "TH", today as yyyyMMdd, and at
        // least six digits.
        const QString folder = tx8[9];
        QVERIFY(QRegularExpression("^TH" + QDate::currentDate().toString("yyyyMMdd") + "\\d{6,}$").match(folder).hasMatch());
        // From column 2: empty, user, phone, model, serial, fault, description, folder, file
        // references each ending in ";", shop, purchase, old parts, fourteen empty columns (14 to
        // 27), two status texts, empty, WeChat, QQ, courier, consignee, empty, and the SMS code in
        // column 36.
        const QStringList expectedTx8 = {
            "", "张三", phone, "TX8 Pro", "12345678", "显示屏问题", "屏幕不亮\n按键无反应", folder,
            folder + "/故障照片.jpg;" + folder + "/purchase receipt 2024.pdf;", "示例旗舰店", "一年以内", "否",
            "", "", "", "", "", "", "", "", "", "", "", "", "", "",
            "申报待确认", "待售后确认处理", "", "wx-zhang", "10001", "顺丰（到付）",
            "张三 13900001111 示例省示例市示例路1号", "", code};
        QCOMPARE(tx8.mid(2), expectedTx8);
        QCOMPARE(rx6[5], QString("RX6 Mini"));
        QCOMPARE(rx6[6], QString());
        QCOMPARE(rx6[13], QString("是"));
        QCOMPARE(rx6[9], folder);
        // Both blocks upload into the one folder, so the repeated name in the second block becomes
        // name(2).jpg.
        QCOMPARE(rx6[10], folder + "/故障照片(2).jpg;" + folder + "/按键 视频.mp4;");
        QCOMPARE(rx6[36], code);

        // The files, byte for byte, under the names the rows give them.
        const QString remote = LocalServers::ftpRoot() + kRepairRoot;
        // Joining tx8's references before rx6's keeps the order of locals below.
        const QStringList references = (tx8[10] + rx6[10]).split(';', Qt::SkipEmptyParts);
        const QStringList locals = {chinese, blanks, sameName, video};
        QCOMPARE(references.size(), 4);
        for (int i = 0; i < references.size(); ++i)
            QCOMPARE(readFile(remote + references[i]), readFile(locals[i]));
        // Exactly four files in the folder, so no stray copies were made.
        QCOMPARE(QDir(remote + folder).entryList(QDir::Files).size(), 4);

        // The report mail, to both repair mailboxes.
        const QString mail = mailHtml(recordedMail(m_desk));
        QVERIFY(mail.contains("产品型号: TX8 Pro</p>"));
        QVERIFY(mail.contains("产品附件文件夹: " + folder + "</p>"));
        QVERIFY(mail.contains("手机: " + phone + "</p>"));
        QVERIFY(mail.contains("邮箱: pilot@tavlex.test</p>"));
        QVERIFY(mail.contains("产品故障现象描述: 屏幕不亮\n按键无反应</p>"));

        // The status query finds the declaration by phone and by the code from the SMS.
        child<QPushButton>(&centre, "pushButton02")->click();
        SelectWidgetForm* query = centre.queryPage();
        QTableWidget* table = child<QTableWidget>(query, "tableWidget");
        // The phone and the SMS code must each find the same two rows.
        for (const QString& text : {phone, code}) {
            child<QLineEdit>(query, "lineEdit")->setText(text);
            child<QPushButton>(query, "pushButton")->click();
            QVERIFY(!table->isHidden());
            QCOMPARE(table->rowCount(), 2);
            QStringList models;
            for (int row = 0; row < 2; ++row) {
                // Column 0 numbers the rows from 1. The order of the models is not fixed, so they
                // are sorted before comparing.
                QCOMPARE(table->item(row, 0)->text(), QString::number(row + 1));
                models << table->item(row, 1)->text();
                QCOMPARE(table->item(row, 2)->text(), QString("申报待确认"));
                QCOMPARE(table->item(row, 3)->text(), QString("待售后确认处理"));
                QCOMPARE(table->item(row, 4)->text(), QString());
            }
            models.sort();
            QCOMPARE(models, (QStringList{"RX6 Mini", "TX8 Pro"}));
        }

        // About three seconds after the success the page starts again.
        QTRY_COMPARE_WITH_TIMEOUT(page.products().size(), 1, 6000);
        QCOMPARE(productFields(page.products()[0]), (QStringList{"", "", "", "", "", "", "否"}));
        QVERIFY(page.products()[0]->attachments().isEmpty());
        QCOMPARE(contactFields(page.contactBlock())[0], QString());
        QVERIFY(child<QPushButton>(page.contactBlock(), "commitBtn")->isEnabled());
    }

    // One part failing before the rows are stored: the user is told which, and every entry
    // stays for another try.
    void failureBeforeStoringIsToldAndTheFormKept_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("message");
        QTest::newRow("web API down") << "web" << "获取申报编号失败，申报未提交，请稍后再试!";
        QTest::newRow("FTP down") << "ftp" << "附件上传失败，申报未提交，请稍后再试!";
        QTest::newRow("database down") << "database" << "申报保存失败，申报未提交，请稍后再试!";
    }
    void failureBeforeStoringIsToldAndTheFormKept()
    {
        QFETCH(QString, failing);
        QFETCH(QString, message);
        const QString phone = uniquePhone("15");
        // A copy of the config, so that the FTP row can be undone right after submit.
        const AppConfig saved = AppConfig::instance();
        if (failing == "web")
            MySQLManager::GetInstance()->apiBaseUrl = unreachableApiBase();
        if (failing == "ftp") {
            AppConfig down = saved;
            // ftp: a port with nothing listening.
            down.setA.ftpPort = closedPort();
            AppConfig::setInstance(down);
        }
        if (failing == "database")
            MySQLManager::GetInstance()->sqlSettings.port = closedPort();

        ReportWidgetForm page(nullptr);
        child<QPushButton>(page.contactBlock(), "addBtn")->click();
        ProductInput first = sampleProduct("TX8 Pro");
        first.files = QStringList{writeFile(m_files.filePath("fail/" + failing + ".txt"), failing.toUtf8())};
        fillProduct(page.products()[0], first);
        fillProduct(page.products()[1], sampleProduct("RX6 Mini"));
        fillContact(page.contactBlock(), sampleContact(phone));
        const QStringList before = productFields(page.products()[0]) + productFields(page.products()[1])
            + contactFields(page.contactBlock());

        ConfirmationCloser closer;
        const QString shown = submit(page);
        // Put back before the compares; the API base and SQL settings are restored by cleanup().
        AppConfig::setInstance(saved);

        QCOMPARE(shown, message);
        // No confirmation appears when storing fails.
        QCOMPARE(closer.shown, 0);
        QVERIFY(child<QLabel>(page.contactBlock(), "sucessLabel")->isHidden());
        QCOMPARE(page.products().size(), 2);
        QCOMPARE(productFields(page.products()[0]) + productFields(page.products()[1])
                     + contactFields(page.contactBlock()), before);
        // The picked attachments also stay, in the order in which they were picked.
        QCOMPARE(page.products()[0]->attachments(), first.files);
        QVERIFY(repairRows("Phone", phone).isEmpty());
        // No SMS is requested when nothing was stored.
        QVERIFY(LocalServers::cloudRequests(LocalServers::Cloud::Sms, phone).isEmpty());
    }

    // Rows stored but the mail or the SMS failed: the declaration is done. The user reads what
    // did not go out and the query code, and the page starts again, so the same declaration
    // cannot be stored a second time.
    void storedDeclarationIsDoneWhenMailOrSmsFails_data()
    {
        QTest::addColumn<bool>("mailFails");
        QTest::addColumn<bool>("smsFails");
        QTest::addColumn<QString>("message");
        QTest::newRow("SMTP refusing") << true << false << "申报已保存，但报修邮件发送失败，请联系客服!查询码：%1";
        QTest::newRow("SMS failing") << false << true << "申报已保存，但短信发送失败，查询码：%1";
        QTest::newRow("both failing") << true << true << "申报已保存，但报修邮件和短信均发送失败，查询码：%1";
    }
    void storedDeclarationIsDoneWhenMailOrSmsFails()
    {
        QFETCH(bool, mailFails);
        QFETCH(bool, smsFails);
        QFETCH(QString, message);
        const QString phone = uniquePhone("15");
        if (mailFails)
            DataManager::GetInstance()->mail.sendPwd = "not-the-password";
        if (smsFails)
            LocalServers::setCloudFailure(LocalServers::Cloud::Sms, phone, "error");

        ReportWidgetForm page(nullptr);
        child<QPushButton>(page.contactBlock(), "addBtn")->click();
        fillProduct(page.products()[0], sampleProduct("TX8 Pro"));
        fillProduct(page.products()[1], sampleProduct("RX6 Mini"));
        fillContact(page.contactBlock(), sampleContact(phone));

        ConfirmationCloser closer;
        MessageBoxAnswerer answerer;
        submit(page);
        LocalServers::setCloudFailure(LocalServers::Cloud::Sms, phone, QString());

        const QList<QStringList> rows = repairRows("Phone", phone);
        QCOMPARE(rows.size(), 2);
        // One message box names what did not go out, with %1 filled by the query code from column
        // 36.
        QCOMPARE(answerer.texts, QStringList{message.arg(rows[0][36])});
        QCOMPARE(closer.shown, 0);
        // The mailbox holds a mail exactly when the mail did not fail, and likewise the SMS code
        // is recorded exactly when the SMS did not fail.
        QCOMPARE(recordedMail(m_desk).isEmpty(), mailFails);
        QCOMPARE(LocalServers::lastSmsCode(phone).isEmpty(), smsFails);

        // The page has started again: one empty block and a contact block ready for a new one.
        QTRY_COMPARE_WITH_TIMEOUT(page.products().size(), 1, 1000);
        QCOMPARE(productFields(page.products()[0]), (QStringList{"", "", "", "", "", "", "否"}));
        QCOMPARE(contactFields(page.contactBlock())[0], QString());
        QVERIFY(child<QPushButton>(page.contactBlock(), "commitBtn")->isEnabled());
        // A new submission stops at the model check, so the row count stays at two.
        QCOMPARE(submit(page), QString("请选择型号!"));
        QCOMPARE(repairRows("Phone", phone).size(), 2);
    }

    // Whatever is typed is stored and mailed exactly as the fields hold it.
    void typedTextIsStoredAndMailedAsTyped_data()
    {
        QTest::addColumn<QString>("value");
        addTypedTextRows();
        QTest::newRow("placeholder") << "%1 %2 %36";
        QTest::newRow("ampersand") << "A & B &amp; &lt;";
    }
    void typedTextIsStoredAndMailedAsTyped()
    {
        QFETCH(QString, value);
        const QString phone = uniquePhone("15");
        ReportWidgetForm page(nullptr);
        // Every product field gets the same value, and the contact gets a fresh phone so that the
        // row can be found.
        const ProductInput hostile = {value, value, value, value, value, value, value, {}};
        fillProduct(page.products()[0], hostile);
        fillContact(page.contactBlock(), {value, phone, value, value, value, value});
        // Limited fields keep what they accept, as a user typing would see.
        const QStringList typedProduct = productFields(page.products()[0]);
        const QStringList typedContact = contactFields(page.contactBlock());
        // The description box must keep the value whole; other fields may keep only part of it.
        QCOMPARE(typedProduct[RepairDeclaration::Description], value);

        ConfirmationCloser closer;
        const QString shown = submit(page);
        // On failure, the shown message is printed with the check.
        QVERIFY2(shown.isEmpty(), qPrintable(shown));
        const QList<QStringList> rows = repairRows("Phone", phone);
        QCOMPARE(rows.size(), 1);
        const QStringList& row = rows[0];
        // Each row column is paired with the field that fills it, as in expectedTx8: 3 is the
        // user, 5 to 8 run from model to description, 11 to 13 from shop to old parts, and 31 to
        // 34 from WeChat to consignee.
        const QList<QPair<int, QString>> columns = {
            {3, typedContact[0]}, {5, typedProduct[0]}, {6, typedProduct[1]}, {7, typedProduct[2]},
            {8, typedProduct[3]}, {11, typedProduct[4]}, {12, typedProduct[5]}, {13, typedProduct[6]},
            {31, typedContact[2]}, {32, typedContact[3]}, {33, typedContact[4]}, {34, typedContact[5]}};
        for (const auto& column : columns)
            QCOMPARE(row[column.first], column.second);

        const QString mail = mailHtml(recordedMail(m_desk));
        QVERIFY(!mail.isEmpty());
        // The report mail is HTML, so the value must appear escaped; for example "<" arrives as
        // "&lt;", and no raw "<script>" tag survives from any row.
        QVERIFY(mail.contains("产品故障现象描述: " + value.toHtmlEscaped() + "</p>"));
        QVERIFY(mail.contains("详细地址: " + typedContact[5].toHtmlEscaped() + "</p>"));
        QVERIFY(!mail.contains("<script>"));
    }
};

QTEST_MAIN(TestRepairDeclaration)
#include "TestRepairDeclaration.moc"
