#include "Common/DataManager.h"
#include "Common/MySQLManager.h"
#include "Common/NetworkState.h"
#include "Common/NetworkWait.h"
#include "account/ShowWidgetForm.h"
#include "account/Widget01Form.h"
#include "support/ButtonLabel.h"
#include "support/EnglishCatalogue.h"
#include "support/LocalServers.h"
#include "support/PlaceholderInk.h"
#include "support/PrivateWebDouble.h"
#include "support/TempHome.h"
#include "support/ServerAccounts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

namespace {

QString newPhone()
{
    return ServerAccounts::uniquePhone("137");
}

QString newMail()
{
    return ServerAccounts::uniqueMail("person");
}

using ServerAccounts::codeSentTo;

QLineEdit* edit(QWidget* widget, const char* name)
{
    return widget->findChild<QLineEdit*>(name);
}

QString tip(QWidget* widget)
{
    return widget->findChild<QLabel*>("inforLabel")->text();
}

void click(QWidget* widget, const char* name)
{
    widget->findChild<QPushButton*>(name)->click();
}

// Asks the dialog for a code to address and waits for the sender's answer.
QString requestCode(ShowWidgetForm* dialog, const QString& address)
{
    edit(dialog, "user")->setText(address);
    click(dialog, "CodeBtn");
    auto* button = dialog->findChild<QPushButton*>("CodeBtn");
    if (!QTest::qWaitFor([button] { return button->isEnabled(); }, 20000))
        return QString();
    return codeSentTo(address);
}

} // namespace

// The personal data page and the contact change dialog against the server set: the row read,
// saved and changed, each read back from the web double's table.
class TestPersonalData : public QObject
{
    Q_OBJECT

    DataManager* data = DataManager::GetInstance();
    MySQLManager* server = MySQLManager::GetInstance();
    std::unique_ptr<TempHome> home;
    QString apiBase;

    void logInAs(const QString& account)
    {
        data->onSetSettingFile("system/user", account);
    }

    // An account of its own with a phone and no e-mail, logged in; returns its phone.
    QString logInAsNewPhone()
    {
        const QString phone = newPhone();
        insertAccount(phone, QString());
        logInAs(phone);
        return phone;
    }

    // A row of this run; the server set is shared by tests running side by side.
    void insertAccount(const QString& phone, const QString& mail)
    {
        QStringList ignored;
        QVERIFY(server->sendPostRequest(ignored, MySQLManager::formatQuery(
            "g=App&m=Diyapp&a=insertTable&tablename=PersonInfo&ID=%1&phono=%2&message=%3&VX=wx&QQ=10001"
            "&Facebook=&address=%4&Date2=2024.02.03&Key=1&Date=2023.01.02",
            {phone.isEmpty() ? mail : phone, phone, mail, "示例路 2 号 & 3 号"})));
    }

    QStringList rowOf(const QString& column, const QString& value)
    {
        const QList<QStringList> rows = LocalServers::tableRows("PersonInfo", column, value);
        return rows.size() == 1 ? rows.first() : QStringList{QString::number(rows.size()) + " rows"};
    }

    // Runs the page's change dialog: a code to address, typed back, confirmed.
    void changeThroughDialog(Widget01Form& page, const char* button, const QString& address)
    {
        ShowWidgetForm* dialog = page.contactChangeDialog();
        QTimer::singleShot(0, dialog, [dialog, address] {
            QVERIFY(QTest::qWaitFor([dialog] { return dialog->isVisible(); }, 5000));
            const QString code = requestCode(dialog, address);
            QVERIFY(!code.isEmpty());
            edit(dialog, "pwd")->setText(code);
            click(dialog, "pushButton");
        });
        click(&page, button);
    }

    void unreachableServer() { server->apiBaseUrl = "http://127.0.0.1:9/index.php?"; }

private slots:
    void initTestCase()
    {
        REQUIRE_LOCAL_SERVERS();
        Q_INIT_RESOURCE(img);
        apiBase = server->apiBaseUrl;
        NetworkWait::setTimeoutMs(3000);
    }
    void init()
    {
        home = std::make_unique<TempHome>();
        data->initFile(false);
        data->userInfoChanged = false;
        data->userContact.clear();
        NetworkState::setOverride(NetworkState::Override::Online);
    }
    void cleanup()
    {
        server->apiBaseUrl = apiBase;
        NetworkState::setOverride(NetworkState::Override::System);
        home.reset();
    }

    void loadAndSave()
    {
        const QString phone = logInAsNewPhone();
        Widget01Form page;
        QCOMPARE(edit(&page, "lineEdit01")->text(), phone);
        QCOMPARE(data->userContact, (QStringList{phone, "", "wx", "10001", "", "示例路 2 号 & 3 号"}));
        // The identifying addresses change only through the verified change.
        QVERIFY(edit(&page, "lineEdit02")->isReadOnly());
        QVERIFY(edit(&page, "lineEdit03")->isReadOnly());

        edit(&page, "lineEdit04")->setText("wechat=me&QQ=1");
        edit(&page, "lineEdit06")->setText("fb 100%");
        edit(&page, "lineEdit09")->setText(QString(200, QChar(0x8DEF)));
        click(&page, "pushButton");
        QCOMPARE(tip(&page), QString("保存成功!"));
        QVERIFY(page.findChild<QLabel*>("sucessLabel")->isVisibleTo(&page));
        QVERIFY(data->userInfoChanged);
        QCOMPARE(data->userContact,
                 (QStringList{phone, "", "wechat=me&QQ=1", "10001", "fb 100%", QString(200, QChar(0x8DEF))}));
        QCOMPARE(rowOf("phono", phone), (QStringList{phone, phone, "", "wechat=me&QQ=1", "10001", "fb 100%",
                                                    QString(200, QChar(0x8DEF)), "2024.02.03", "1", "2023.01.02"}));
        QTRY_VERIFY_WITH_TIMEOUT(tip(&page).isEmpty(), 4000);
        QVERIFY(!page.findChild<QLabel*>("sucessLabel")->isVisibleTo(&page));
    }

    // What is typed comes back as typed after a save and a reload of the page, and the columns
    // the page does not show keep their values.
    void typedValuesSurviveSaveAndReload_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("link with colons and slashes") << "https://fb.example/p?id=1:2";
        QTest::newRow("opening hours") << "9:00-18:00";
        QTest::newRow("comma and colon like a field") << "a, QQ: 5, Date: x";
        QTest::newRow("quotes") << "\"double\" 'single'";
        QTest::newRow("backslashes") << "C:\\dir\\ \\\"";
        QTest::newRow("emoji") << "路 🚀👍🏻";
        QTest::newRow("placeholders") << "%1 %2 %10 %";
        QTest::newRow("reply syntax") << "\"}],\"status\":\"success\",\"msg\":\"";
        QTest::newRow("as long as the fields take") << QString(200, QChar(0x8DEF));
    }
    void typedValuesSurviveSaveAndReload()
    {
        QFETCH(QString, value);
        const QString phone = logInAsNewPhone();
        QStringList typed;
        {
            Widget01Form page;
            for (const char* name : {"lineEdit04", "lineEdit05", "lineEdit06", "lineEdit09"}) {
                edit(&page, name)->setText(value);
                typed << edit(&page, name)->text();  // cut at the field's length
            }
            click(&page, "pushButton");
            QCOMPARE(tip(&page), QString("保存成功!"));
        }
        QCOMPARE(rowOf("phono", phone),
                 (QStringList{phone, phone, ""} + typed + QStringList{"2024.02.03", "1", "2023.01.02"}));

        data->userContact.clear();
        Widget01Form reloaded;
        QCOMPARE((QStringList{edit(&reloaded, "lineEdit04")->text(), edit(&reloaded, "lineEdit05")->text(),
                              edit(&reloaded, "lineEdit06")->text(), edit(&reloaded, "lineEdit09")->text()}),
                 typed);
        QCOMPARE(data->userContact, (QStringList{phone, ""} + typed));
    }

    // A value longer than its field (stored by another program) is shown whole and written back
    // whole by a save that edits something else.
    void longStoredValueSurvivesAPlainSave()
    {
        const QString phone = newPhone();
        const QString address = QString(2000, QChar(0x8DEF)) + "🚀";
        QStringList ignored;
        QVERIFY(server->sendPostRequest(ignored, MySQLManager::formatQuery(
            "g=App&m=Diyapp&a=insertTable&tablename=PersonInfo&ID=%1&phono=%1&address=%2&Key=1", {phone, address})));
        logInAs(phone);
        {
            Widget01Form page;
            QCOMPARE(edit(&page, "lineEdit09")->text(), address);
            edit(&page, "lineEdit05")->setText("60006");
            click(&page, "pushButton");
            QCOMPARE(tip(&page), QString("保存成功!"));
        }
        QCOMPARE(rowOf("phono", phone).value(6), address);
        Widget01Form reloaded;
        QCOMPARE(edit(&reloaded, "lineEdit09")->text(), address);
    }

    // A save the server refuses is reported as failed and publishes nothing, also when the
    // refusal's message holds the word success.
    void refusedSaveIsNotPublished()
    {
        PrivateWebDouble web;
        QVERIFY(web.started());
        web.use();
        const QString phone = logInAsNewPhone();
        Widget01Form page;
        const QStringList published = data->userContact;
        web.setTableFaults("PersonInfo", {"modyTable not a success: the table is locked"});
        edit(&page, "lineEdit05")->setText("70007");
        click(&page, "pushButton");
        QCOMPARE(tip(&page), QString("保存失败,请稍后再试!"));
        QVERIFY(!page.findChild<QLabel*>("sucessLabel")->isVisibleTo(&page));
        QVERIFY(!data->userInfoChanged);
        QCOMPARE(data->userContact, published);
        QCOMPARE(web.tableRows("PersonInfo", "phono", phone).value(0).value(4), QString("10001"));
    }

    // Logged in under a look-alike of another account's address, the page shows none of that
    // account's row and never saves over it.
    void lookAlikeAccountSeesNoRow_data()
    {
        QTest::addColumn<QString>("victimPrefix");  // the victim's e-mail local part
        QTest::addColumn<QString>("real");          // the victim's text the look-alike replaces
        QTest::addColumn<QString>("lookAlike");
        QTest::newRow("accented domain") << "person" << "example" << "exämple";
        ServerAccounts::addCaseFoldedLookAlikes();
    }
    void lookAlikeAccountSeesNoRow()
    {
        QFETCH(QString, victimPrefix);
        QFETCH(QString, real);
        QFETCH(QString, lookAlike);
        const QString victim = ServerAccounts::uniqueMail(victimPrefix);
        insertAccount(QString(), victim);
        const QStringList before = rowOf("message", victim);
        logInAs(QString(victim).replace(victim.indexOf(real), real.size(), lookAlike));
        Widget01Form page;
        QCOMPARE(edit(&page, "lineEdit01")->text(), QString());
        QCOMPARE(edit(&page, "lineEdit04")->text(), QString());
        QCOMPARE(data->userContact, QVector<QString>(10).toList());
        edit(&page, "lineEdit04")->setText("attacker");
        click(&page, "pushButton");
        QCOMPARE(tip(&page), QString("保存失败,请稍后再试!"));
        QCOMPARE(rowOf("message", victim), before);
    }

    void unconfirmedSavesAreNotReportedAsSaved()
    {
        const QString mail = newMail();
        insertAccount(QString(), mail);
        logInAs(mail);
        Widget01Form page;
        edit(&page, "lineEdit05")->setText("20002");

        NetworkState::setOverride(NetworkState::Override::Offline);
        click(&page, "pushButton");
        QCOMPARE(tip(&page), QString("网络异常,请稍后再试!"));

        NetworkState::setOverride(NetworkState::Override::Online);
        unreachableServer();
        click(&page, "pushButton");
        QCOMPARE(tip(&page), QString("保存失败,请稍后再试!"));
        QVERIFY(!page.findChild<QLabel*>("sucessLabel")->isVisibleTo(&page));
        QVERIFY(!data->userInfoChanged);
        QCOMPARE(data->userContact.value(3), QString("10001"));
        QCOMPARE(rowOf("message", mail).value(4), QString("10001"));
    }

    void aRowThatCouldNotBeReadIsNeverOverwritten()
    {
        const QString phone = logInAsNewPhone();
        unreachableServer();
        Widget01Form page;
        QCOMPARE(data->userContact, QVector<QString>(10).toList());
        server->apiBaseUrl = apiBase;
        // Saving the empty page would wipe the row: the page reads it again instead.
        click(&page, "pushButton");
        QCOMPARE(tip(&page), QString("网络异常,请稍后再试!"));
        QCOMPARE(edit(&page, "lineEdit04")->text(), QString("wx"));
        QCOMPARE(rowOf("phono", phone).value(3), QString("wx"));
        edit(&page, "lineEdit05")->setText("30003");
        click(&page, "pushButton");
        QCOMPARE(tip(&page), QString("保存成功!"));
        QCOMPARE(rowOf("phono", phone).value(4), QString("30003"));
        QCOMPARE(rowOf("phono", phone).value(6), QString("示例路 2 号 & 3 号"));
    }

    void noRecordNoSave_data()
    {
        QTest::addColumn<QString>("account");
        QTest::newRow("unknown account") << newPhone();
        QTest::newRow("no account remembered") << QString();
    }
    void noRecordNoSave()
    {
        QFETCH(QString, account);
        logInAs(account);
        Widget01Form page;
        // An empty account must not find the first row whose phone or e-mail is empty.
        QCOMPARE(edit(&page, "lineEdit01")->text(), QString());
        QCOMPARE(data->userContact, QVector<QString>(10).toList());
        edit(&page, "lineEdit04")->setText("someone");
        click(&page, "pushButton");
        QCOMPARE(tip(&page), QString("保存失败,请稍后再试!"));
        QVERIFY(LocalServers::tableRows("PersonInfo", "VX", "someone").isEmpty());
    }

    void contactChange_data()
    {
        QTest::addColumn<bool>("loggedInByMail");
        QTest::addColumn<bool>("changeMail");
        QTest::newRow("phone change, logged in by phone") << false << false;
        QTest::newRow("e-mail change, logged in by e-mail") << true << true;
        QTest::newRow("phone change, logged in by e-mail") << true << false;
    }
    void contactChange()
    {
        QFETCH(bool, loggedInByMail);
        QFETCH(bool, changeMail);
        const QString phone = newPhone();
        const QString mail = newMail();
        insertAccount(phone, mail);
        logInAs(loggedInByMail ? mail : phone);
        Widget01Form page;

        const QString address = changeMail ? newMail() : newPhone();
        changeThroughDialog(page, changeMail ? "messageBtn" : "phonoBtn", address);
        QCOMPARE(tip(&page), QString("保存成功!"));
        QCOMPARE(edit(&page, changeMail ? "lineEdit03" : "lineEdit02")->text(), address);
        const QStringList changed = rowOf(changeMail ? "message" : "phono", address);
        QCOMPARE(changed.value(0), phone);
        QCOMPARE(changed.value(1), changeMail ? phone : address);
        QCOMPARE(changed.value(2), changeMail ? address : mail);
        QCOMPARE(data->userContact.value(changeMail ? 1 : 0), address);

        // Later saves find the row under the verified address.
        edit(&page, "lineEdit05")->setText("40004");
        click(&page, "pushButton");
        QCOMPARE(rowOf(changeMail ? "message" : "phono", address).value(4), QString("40004"));
    }

    void aChangeTheServerRefusesIsUndone()
    {
        const QString phone = logInAsNewPhone();
        Widget01Form page;
        const QString address = newPhone();
        ShowWidgetForm* dialog = page.contactChangeDialog();
        QTimer::singleShot(0, dialog, [this, dialog, address] {
            QVERIFY(QTest::qWaitFor([dialog] { return dialog->isVisible(); }, 5000));
            const QString code = requestCode(dialog, address);
            edit(dialog, "pwd")->setText(code);
            unreachableServer();
            click(dialog, "pushButton");
        });
        click(&page, "phonoBtn");
        QCOMPARE(tip(&page), QString("保存失败,请稍后再试!"));
        QCOMPARE(edit(&page, "lineEdit02")->text(), phone);
        server->apiBaseUrl = apiBase;
        QVERIFY(LocalServers::tableRows("PersonInfo", "phono", address).isEmpty());
        // The account key stays the number the row still holds.
        edit(&page, "lineEdit05")->setText("50005");
        click(&page, "pushButton");
        QCOMPARE(rowOf("phono", phone).value(4), QString("50005"));
    }

    // The two change buttons keep clear of the e-mail caption beside the first one and end
    // within the form's right edge (that of the Facebook field below the second one).
    void changeButtonsFitTheirRow_data()
    {
        QTest::addColumn<bool>("english");
        QTest::newRow("Chinese") << false;
        QTest::newRow("English") << true;
    }
    void changeButtonsFitTheirRow()
    {
        QFETCH(bool, english);
        const EnglishCatalogue catalogue(english);
        logInAs(newPhone());
        Widget01Form page;
        auto* phone = page.findChild<QPushButton*>("phonoBtn");
        auto* mail = page.findChild<QPushButton*>("messageBtn");
        QCOMPARE(phone->text() == "修改", !english);
        const int beforeCaption = page.findChild<QLabel*>("label_6")->geometry().left() - drawnLabel(phone).right();
        QVERIFY2(beforeCaption >= MinimumRoom, qPrintable(QString::number(beforeCaption)));
        QVERIFY(drawnLabel(mail).right() <= edit(&page, "lineEdit06")->geometry().right());
    }

    // Empty fields must not look filled: the address example of the page and the fields of the
    // change dialog, in both of its modes, show their placeholders clearly dimmer than typed text.
    void placeholdersAreDimmerThanTypedText()
    {
        logInAs(newPhone());
        Widget01Form page;
        page.show();
        ShowWidgetForm* dialog = page.contactChangeDialog();
        QStringList faults{placeholderFault(edit(&page, "lineEdit09"))};
        for (bool mail : {false, true}) {
            dialog->onInitWidget(mail);
            faults << placeholderFault(edit(dialog, "user")) << placeholderFault(edit(dialog, "pwd"));
        }
        faults.removeAll(QString());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    }

    void changeDialogRefusals()
    {
        QWidget page;
        page.resize(961, 544);
        ShowWidgetForm dialog(&page);
        dialog.onInitWidget(false);
        QCOMPARE(dialog.findChild<QLabel*>("label_3")->text(), QString("修改手机号"));

        // Confirming before any code was asked for does nothing.
        click(&dialog, "pushButton");
        QCOMPARE(tip(&dialog), QString());

        // The address must be of the kind being changed.
        for (const QString& address : {newMail(), QString("1370000000"), QString("1370000000x")}) {
            edit(&dialog, "user")->setText(address);
            click(&dialog, "CodeBtn");
            QCOMPARE(tip(&dialog), QString("账号错误!"));
        }

        // The code belongs to the address it was sent to.
        const QString phone = newPhone();
        const QString code = requestCode(&dialog, phone);
        QVERIFY(!code.isEmpty());
        QCOMPARE(tip(&dialog), QString());
        QSignalSpy emitted(&dialog, &ShowWidgetForm::onSendUser);
        edit(&dialog, "user")->setText(newPhone());
        edit(&dialog, "pwd")->setText(code);
        click(&dialog, "pushButton");
        QCOMPARE(tip(&dialog), QString("验证码错误!"));
        QCOMPARE(emitted.count(), 0);

        // A failed send says so and leaves the button ready.
        const QString failing = newPhone();
        LocalServers::setCloudFailure(LocalServers::Cloud::Sms, failing, "error");
        requestCode(&dialog, failing);
        LocalServers::setCloudFailure(LocalServers::Cloud::Sms, failing, "");
        QCOMPARE(tip(&dialog), QString("验证码发送失败,请稍后再试!"));
        QCOMPARE(dialog.findChild<QPushButton*>("CodeBtn")->text(), QString("获取验证码"));

        // In the e-mail mode a sent mail is reported; a new preparation forgets the old code.
        dialog.onInitWidget(true);
        const QString mail = newMail();
        const QString mailCode = requestCode(&dialog, mail);
        QCOMPARE(tip(&dialog), QString("验证码已发送,请查看手机/邮箱!"));
        dialog.onInitWidget(true);
        edit(&dialog, "user")->setText(mail);
        edit(&dialog, "pwd")->setText(mailCode);
        click(&dialog, "pushButton");
        QCOMPARE(tip(&dialog), QString("验证码错误!"));

        QTimer::singleShot(0, &dialog, [&dialog] { click(&dialog, "closeBtn"); });
        QCOMPARE(dialog.exec(), 0);
    }
};

QTEST_MAIN(TestPersonalData)
#include "TestPersonalData.moc"
