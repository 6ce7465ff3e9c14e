/*
 * Drives a ProductWidgetForm as a user would and checks what one submission leaves on the local
 * test servers: the record row read back by phone, the newest cloud mail request for the first
 * recipient, and the uploaded files under the feedback root. The helpers in the anonymous
 * namespace fill the form's named widgets, press save and read the info label back, so each test
 * reads as type, submit, inspect. init() gives every test a fresh phone and fresh mailboxes, which
 * keeps one test's rows and mail requests apart from another's. cleanup() restores the API base
 * and removes the table fault file that one failure row creates.
 */
#include "Common/AppConfig.h"
#include "Common/DataManager.h"
#include "Common/MySQLManager.h"
#include "Common/NetworkState.h"
#include "Common/NetworkWait.h"
#include "aftersales/RunningCode.h"
#include "service/AttachmentPicker.h"
#include "service/ProductWidgetForm.h"
#include "sms/ses.h"
#include "support/FileDialogAnswerer.h"
#include "support/AfterSales.h"
#include "support/LocalServers.h"
#include "support/ServerAccounts.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

using namespace AfterSales;
using ServerAccounts::uniquePhone;
using ServerAccounts::uniqueMail;

namespace {

// Remote directory under LocalServers::ftpRoot() where each submission's folder is made; the
// folder name is the account phone's digits followed by the running code.
const QString kFeedbackRoot = QStringLiteral("/qorvel/NewTavlex AssistantV3.2/6Feedback/attachment/");

// The nine values of the form in the order of the record's columns type .. number.
QStringList formValues(ProductWidgetForm& page)
{
    // The order matches fill() and sample(), so a list read here can be compared with what was
    // typed, with record columns 4 to 11, or with the first eight template fields.
    return {child<QComboBox>(&page, "comboBox01")->currentText(), child<QLineEdit>(&page, "lineEdit01")->text(),
            child<QLineEdit>(&page, "lineEdit02")->text(), child<QLineEdit>(&page, "lineEdit03")->text(),
            child<QComboBox>(&page, "comboBox02")->currentText(), child<QTextEdit>(&page, "textEdit")->toPlainText(),
            child<QComboBox>(&page, "comboBox03")->currentText(), child<QLineEdit>(&page, "lineEdit04")->text()};
}

// values must hold at least eight entries; indexes 0 to 7 go to the same widgets that formValues()
// reads, in the same order.
void fill(ProductWidgetForm& page, const QStringList& values, const QStringList& files = {})
{
    child<QComboBox>(&page, "comboBox01")->setEditText(values[0]);
    child<QLineEdit>(&page, "lineEdit01")->setText(values[1]);
    child<QLineEdit>(&page, "lineEdit02")->setText(values[2]);
    child<QLineEdit>(&page, "lineEdit03")->setText(values[3]);
    child<QComboBox>(&page, "comboBox02")->setEditText(values[4]);
    child<QTextEdit>(&page, "textEdit")->setPlainText(values[5]);
    child<QComboBox>(&page, "comboBox03")->setEditText(values[6]);
    child<QLineEdit>(&page, "lineEdit04")->setText(values[7]);
    // The answerer stays alive through the loop below, which clicks the attach button once per
    // path, so three paths give three clicks and an empty list gives none.
    FileDialogAnswerer answerer(files);
    for (int i = 0; i < files.size(); ++i)
        child<QPushButton>(&page, "pushButton")->click();
}

// The click returns only after the whole submission, because the form waits on the servers in
// local event loops; the info label then holds the outcome, which is empty on success.
QString submit(ProductWidgetForm& page)
{
    child<QPushButton>(&page, "saveBtn")->click();
    return child<QLabel>(&page, "inforLabel")->text();
}

// Returns the newest request the mail double recorded for this recipient, or an empty object when
// there is none, so reading fields from it gives empty values instead of failing.
QJsonObject lastMail(const QString& recipient)
{
    const QList<QJsonObject> requests = LocalServers::cloudRequests(LocalServers::Cloud::Mail, recipient);
    return requests.isEmpty() ? QJsonObject() : requests.last();
}

// Template fields are keyed "1" to "9". A missing key reads as an empty string, so the list always
// has nine entries, even for a mail without template data.
QStringList templateValues(const QJsonObject& request)
{
    const QJsonObject data = request.value("template_data").toObject();
    QStringList values;
    for (int field = 1; field <= 9; ++field)
        values << data.value(QString::number(field)).toString();
    return values;
}

} // namespace

// Product feedback from the form to the servers: the record in the table API, the cloud mail,
// the files on the FTP server; each failing part told by name, the form kept until the record
// is stored.
class TestProductFeedback : public QObject
{
    Q_OBJECT

    QTemporaryDir m_files;
    // Fresh for each test from init(); the record and the FTP folder of a test are found through
    // it.
    QString m_phone;
    // First feedback recipient, fresh for each test; mail requests are looked up under this
    // address.
    QString m_desk;
    // API base read once at start; cleanup() puts it back after the web-failure row replaces it.
    QString m_apiBase;

    // Eight values in formValues() order. The last one equals the account mail that init() sets at
    // userContact[1].
    static QStringList sample()
    {
        return {"KV30 EV", "HW 1.2", "FW 3.4.5", "RF 2.0", "硬件问题", "开机后屏幕闪烁\n重启无效", "邮箱", "pilot@tavlex.test"};
    }

private slots:
    void initTestCase()
    {
        REQUIRE_LOCAL_SERVERS();
        Q_INIT_RESOURCE(img);
        // Forcing the online state keeps the network check independent of the machine;
        // freshPageAndItsChecks sets it to offline for one step.
        NetworkState::setOverride(NetworkState::Override::Online);
        // Ten-second limits on the waits, so that a stalled server double makes a test fail
        // instead of hang.
        NetworkWait::setTimeoutMs(10000);
        ses::GetInstance()->setTimeoutMs(10000);
        m_apiBase = MySQLManager::GetInstance()->apiBaseUrl;
    }
    void init()
    {
        // A phone that no earlier test used, so that tableRows by "tell" sees only this test's
        // record.
        m_phone = uniquePhone("17");
        m_desk = uniqueMail("feedback");
        DataManager* data = DataManager::GetInstance();
        // Index 0 is the account phone, which fills the tell column and names the folder; index 1
        // is the account mail stored beside it.
        data->userContact = QStringList{m_phone, "pilot@tavlex.test", "wx-pilot", "20002", "fb.pilot", "示例路1号"};
        // Two recipients. Requests are looked up under the first, and
        // wholeFeedbackReachesEveryServer checks that both are listed.
        data->mail.feedbackMailTo = QStringList{m_desk, uniqueMail("feedback")};
    }
    void cleanup()
    {
        MySQLManager::GetInstance()->apiBaseUrl = m_apiBase;
        // Removing the fault file after every test keeps a refused insert from reaching the next
        // test; when no such file exists the call does nothing.
        QFile::remove(LocalServers::webState() + "/tables/ProductWidget.fault");
    }

    void freshPageAndItsChecks()
    {
        ProductWidgetForm page(nullptr);
        // A new form has every entry empty except the problem category, which starts on a preset
        // choice.
        QCOMPARE(formValues(page), (QStringList{"", "", "", "", "软件问题", "", "", ""}));
        QCOMPARE(child<QComboBox>(&page, "comboBox01")->count(), 16);
        // The checks run in order (model, then category, then description, then network), and each
        // step below satisfies only the check that the previous message named.
        QCOMPARE(submit(page), QString("请选择型号!"));
        child<QComboBox>(&page, "comboBox01")->setEditText("KV30");
        child<QComboBox>(&page, "comboBox02")->setEditText("");
        QCOMPARE(submit(page), QString("请选择反馈问题类别!"));
        child<QComboBox>(&page, "comboBox02")->setEditText("其它");
        QCOMPARE(submit(page), QString("请填写问题描述!"));
        // The network check comes last, once every entry check has passed.
        NetworkState::setOverride(NetworkState::Override::Offline);
        QCOMPARE(submit(page), QString("网络异常,请稍后再试!"));
        NetworkState::setOverride(NetworkState::Override::Online);
        QCOMPARE(formValues(page), (QStringList{"KV30", "", "", "", "其它", "", "", ""}));
        // None of the refused submissions stored anything under this test's phone.
        QVERIFY(LocalServers::tableRows("ProductWidget", "tell", m_phone).isEmpty());
        // The message is cleared by a timer, so the label is polled for up to five seconds.
        QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(&page, "inforLabel")->text(), QString(), 5000);
    }

    void contactWayFillsTheAccountsValue_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<QString>("value");
        // Way 1 expects the account phone, which differs in each test, so the row holds an empty
        // value and the test compares with m_phone instead.
        QTest::newRow("phone") << 1 << "";
        QTest::newRow("mail") << 2 << "pilot@tavlex.test";
        QTest::newRow("wechat") << 3 << "wx-pilot";
        QTest::newRow("qq") << 4 << "20002";
        QTest::newRow("facebook") << 5 << "fb.pilot";
    }
    void contactWayFillsTheAccountsValue()
    {
        QFETCH(int, way);
        QFETCH(QString, value);
        ProductWidgetForm page(nullptr);
        child<QComboBox>(&page, "comboBox03")->setCurrentIndex(way);
        // Choosing a way copies the matching userContact entry into the contact field, for example
        // way 3 gives "wx-pilot".
        QCOMPARE(child<QLineEdit>(&page, "lineEdit04")->text(), value.isEmpty() ? m_phone : value);
    }

    void wholeFeedbackReachesEveryServer()
    {
        // A Chinese name, a name with blanks, and the same Chinese name from another directory;
        // the large body and the trailing control bytes show whether the upload is byte-exact.
        const QString chinese = writeFile(m_files.filePath("a/屏幕闪烁.mp4"), QByteArray(120000, '\x42') + "end");
        const QString blanks = writeFile(m_files.filePath("b/log file 1.txt"), "line 1\r\nline 2\n\0\xfe");
        const QString sameName = writeFile(m_files.filePath("c/屏幕闪烁.mp4"), "another video");
        ProductWidgetForm page(nullptr);
        fill(page, sample(), {chinese, blanks, sameName});
        // The servers are awaited in local event loops: the button must stay off meanwhile.
        QPushButton* save = child<QPushButton>(&page, "saveBtn");
        // Records the save button's enabled state while the submission runs; it must have seen at
        // least one state and never an enabled one.
        EnabledStates enabledWhileRunning(save);
        QCOMPARE(submit(page), QString());
        enabledWhileRunning.stop();
        QVERIFY(!enabledWhileRunning.seen.isEmpty());
        QVERIFY(!enabledWhileRunning.seen.contains(true));
        QVERIFY(!child<QLabel>(&page, "sucessLabel")->isHidden());
        const QString code = page.lastCode();
        // The folder is the account phone followed by the running code that the form used for this
        // submission.
        const QString folder = m_phone + code;

        const QList<QStringList> records = LocalServers::tableRows("ProductWidget", "tell", m_phone);
        QCOMPARE(records.size(), 1);
        const QStringList& record = records[0];
        // Column 0 must be an uppercase UUID with dashes.
        QVERIFY(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$").match(record[0]).hasMatch());
        // The columns after the id are today's date as yyyy.MM.dd, the account phone, the account
        // mail, the eight form values and the folder, twelve in all, so the folder is at index 12.
        const QStringList expected = QStringList{QDate::currentDate().toString("yyyy.MM.dd"), m_phone, "pilot@tavlex.test"}
            + sample() + QStringList{folder};
        QCOMPARE(record.mid(1), expected);

        const QJsonObject mail = lastMail(m_desk);
        QVERIFY(mail.value("accepted").toBool());
        // Both configured recipients are in the one request, with template 24975. Template fields
        // 1 to 8 carry the form values and field 9 carries the folder.
        QCOMPARE(mail.value("recipients").toArray().toVariantList(), (QVariantList{m_desk, DataManager::GetInstance()->mail.feedbackMailTo[1]}));
        QCOMPARE(mail.value("body").toObject().value("Template").toObject().value("TemplateID").toInt(), 24975);
        QCOMPARE(mail.value("body").toObject().value("Subject").toString(), QString("产品问题建议"));
        QCOMPARE(templateValues(mail), sample() + QStringList{folder});

        const QString remote = LocalServers::ftpRoot() + kFeedbackRoot + folder + "/";
        QCOMPARE(readFile(remote + "屏幕闪烁.mp4"), readFile(chinese));
        QCOMPARE(readFile(remote + "log file 1.txt"), readFile(blanks));
        // A second file with an existing name is stored as name(2).ext instead of replacing the
        // first one.
        QCOMPARE(readFile(remote + "屏幕闪烁(2).mp4"), readFile(sameName));

        // The form starts again; the success label goes with its timer.
        QCOMPARE(formValues(page), (QStringList{"", "", "", "", "", "", "", ""}));
        // The attachment list and the files button's text are emptied together with the entries.
        QVERIFY(page.attachmentPicker()->attachments().isEmpty());
        QCOMPARE(child<QPushButton>(&page, "showFiles")->text(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(child<QLabel>(&page, "sucessLabel")->isHidden(), 5000);
    }

    void withoutAttachmentsNothingIsUploadedAndNoFolderNamed()
    {
        ProductWidgetForm page(nullptr);
        fill(page, sample());
        QCOMPARE(submit(page), QString());
        // Column 12 (the folder) stays empty when nothing is attached, and so does template field
        // 9 (index 8).
        QCOMPARE(LocalServers::tableRows("ProductWidget", "tell", m_phone).value(0).value(12), QString());
        QCOMPARE(templateValues(lastMail(m_desk)).value(8), QString());
        // No remote folder is made for this phone and code.
        QVERIFY(!QFileInfo::exists(LocalServers::ftpRoot() + kFeedbackRoot + m_phone + page.lastCode()));
    }

    // Account data names the folder only through its digits.
    void folderNameKeepsOnlyTheDigitsOfTheAccountPhone()
    {
        // Only the digits of the account phone survive in the folder name: for example "+86
        // 171/../23" would give "8617123". The separators and dots therefore never reach the
        // remote path.
        const QString phone = "+86 " + m_phone.left(3) + "/../" + m_phone.mid(3);
        DataManager::GetInstance()->userContact[0] = phone;
        ProductWidgetForm page(nullptr);
        fill(page, sample(), {writeFile(m_files.filePath("d/x.txt"), "x")});
        QCOMPARE(submit(page), QString());
        const QString folder = "86" + m_phone + page.lastCode();
        QCOMPARE(readFile(LocalServers::ftpRoot() + kFeedbackRoot + folder + "/x.txt"), QByteArray("x"));
        // The tell column keeps the phone exactly as given; only the folder name is reduced to
        // digits.
        QCOMPARE(LocalServers::tableRows("ProductWidget", "tell", phone).value(0).value(12), folder);
    }

    void typedTextIsStoredAndMailedAsTyped_data()
    {
        QTest::addColumn<QString>("value");
        addTypedTextRows();
        // %-markers must reach the record and the template exactly as typed.
        QTest::newRow("placeholder") << "%1 %9 %13";
        // Characters that have a meaning in URL queries must reach the record and the template
        // unchanged.
        QTest::newRow("query characters") << "a&b=c#d+e %20 ?x";
    }
    void typedTextIsStoredAndMailedAsTyped()
    {
        QFETCH(QString, value);
        ProductWidgetForm page(nullptr);
        fill(page, QVector<QString>(8, value).toList());
        // Every entry receives the same value, but the widgets may keep less of it, so the test
        // compares against what the form actually holds after filling.
        const QStringList typed = formValues(page);
        QCOMPARE(typed[5], value);
        QCOMPARE(submit(page), QString());
        const QStringList record = LocalServers::tableRows("ProductWidget", "tell", m_phone).value(0);
        // Record columns 4 to 11 are the eight form values, which follow the id, the date, the
        // phone and the mail.
        QCOMPARE(record.mid(4, 8), typed);
        QCOMPARE(templateValues(lastMail(m_desk)).mid(0, 8), typed);
    }

    // Each failing part is told by name. Before the record is stored the form stays for another
    // try; once it is stored the feedback is done and the form starts again, so that the same
    // feedback is not stored twice.
    void eachFailureIsToldAndOnlyAStoredFeedbackClearsTheForm_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("stored");
        QTest::newRow("web API down") << "web" << "获取反馈编号失败，反馈未提交，请稍后再试!" << false;
        QTest::newRow("FTP folder taken") << "ftp" << "附件上传失败，反馈未提交，请稍后再试!" << false;
        QTest::newRow("record refused") << "record" << "反馈保存失败，反馈未提交，请稍后再试!" << false;
        QTest::newRow("cloud mail failing") << "mail" << "反馈已保存，但通知邮件发送失败，请联系客服!" << true;
    }
    void eachFailureIsToldAndOnlyAStoredFeedbackClearsTheForm()
    {
        QFETCH(QString, failing);
        QFETCH(QString, message);
        QFETCH(bool, stored);
        // web: an unreachable API base, so no feedback code can be fetched.
        if (failing == "web")
            MySQLManager::GetInstance()->apiBaseUrl = unreachableApiBase();
        if (failing == "ftp") {
            // The folders of the next codes exist already: the server refuses to make them.
            QString code = LocalServers::tableRows("CodeProduct", "Date", "1").value(0).value(1);
            for (int i = 0; i < 40; ++i) {
                code = RunningCode::following(code);
                QDir().mkpath(LocalServers::ftpRoot() + kFeedbackRoot + m_phone + code);
            }
        }
        if (failing == "record")
            writeFile(LocalServers::webState() + "/tables/ProductWidget.fault", "insertTable");
        if (failing == "mail")
            LocalServers::setCloudFailure(LocalServers::Cloud::Mail, m_desk, "error");

        ProductWidgetForm page(nullptr);
        const QString file = writeFile(m_files.filePath("fail/" + failing + ".txt"), failing.toUtf8());
        fill(page, sample(), {file});
        const QString shown = submit(page);
        // The mail failure is reset before the compares, so a failing compare cannot leave it set
        // for later tests.
        LocalServers::setCloudFailure(LocalServers::Cloud::Mail, m_desk, QString());

        QCOMPARE(shown, message);
        QVERIFY(child<QLabel>(&page, "sucessLabel")->isHidden());
        QVERIFY(child<QPushButton>(&page, "saveBtn")->isEnabled());
        QCOMPARE(LocalServers::tableRows("ProductWidget", "tell", m_phone).size(), stored ? 1 : 0);
        // Before the record is stored, every entry and attachment stays, and no mail request is
        // made.
        if (!stored) {
            QCOMPARE(formValues(page), sample());
            QCOMPARE(page.attachmentPicker()->attachments().paths(), QStringList{file});
            QVERIFY(LocalServers::cloudRequests(LocalServers::Cloud::Mail, m_desk).isEmpty());
            return;
        }
        QCOMPARE(formValues(page), (QStringList{"", "", "", "", "", "", "", ""}));
        QVERIFY(page.attachmentPicker()->attachments().isEmpty());
        // Submitting the cleared form again stops at the model check, so the row count stays at
        // one.
        QCOMPARE(submit(page), QString("请选择型号!"));
        QCOMPARE(LocalServers::tableRows("ProductWidget", "tell", m_phone).size(), 1);
    }
};

QTEST_MAIN(TestProductFeedback)
#include "TestProductFeedback.moc"
