/*
 * Drives the login dialog end to end against the local server doubles: each test builds a fresh
 * Form around a QLoginForm, types an account, has a code sent through the SMS or e-mail double and
 * reads that code back to log in. Checks then go to three places: the dialog's tip label and
 * result, the rows the web double holds in its PersonInfo table, and the settings file that
 * DataManager points at. init gives every test its own TempHome and forces the network state
 * online, and cleanup undoes both, so no settings, files or language choice carry over between
 * tests.
 */
#include "Common/AccountRecord.h"
#include "Common/DataManager.h"
#include "Common/MySQLManager.h"
#include "Common/NetworkState.h"
#include "account/CodeSender.h"
#include "account/InforForm.h"
#include "account/QLoginForm.h"
#include "sms/ses.h"
#include "support/LocalServers.h"
#include "support/LogCapture.h"
#include "support/PlaceholderInk.h"
#include "support/ProgramEndRecorder.h"
#include "support/TempHome.h"
#include "support/ServerAccounts.h"

#include <QCheckBox>
#include <QDate>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTextBrowser>
#include <QTextCodec>
#include <QTranslator>
#include <QtTest>

namespace {

QString newPhone()
{
    return ServerAccounts::uniquePhone("139");
}

QString newMail()
{
    return ServerAccounts::uniqueMail("login");
}

using ServerAccounts::codeSentTo;

// Presses a button of the terms dialog as soon as it shows.
void answerTermsWith(const char* button)
{
    // The timer has no parent and deletes itself only after it has clicked; it checks every 10 ms,
    // so it must be armed before the action that opens the terms window, and it fires for
    // whichever InforForm is visible first.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, button] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<InforForm*>(window) && window->isVisible()) {
                window->findChild<QPushButton*>(button)->click();
                poll->deleteLater();
                return;
            }
        }
    });
    poll->start(10);
}

} // namespace

// The login dialog against the server set: codes over the SMS and e-mail doubles, registration and
// stamping in the web double's table, refused codes, failed sends, the account's form, language,
// terms and the terms download.
class TestLogin : public QObject
{
    Q_OBJECT

    DataManager* data = DataManager::GetInstance();
    std::unique_ptr<TempHome> home;

    // Wraps a dialog and looks its widgets up by object name on each call, so a helper always
    // returns the widget the dialog currently owns.
    struct Form
    {
        QLoginForm dialog;
        QLineEdit* user() { return dialog.findChild<QLineEdit*>("user"); }
        QLineEdit* code() { return dialog.findChild<QLineEdit*>("pwdLine"); }
        QPushButton* codeButton() { return dialog.findChild<QPushButton*>("CodeBtn"); }
        QPushButton* login() { return dialog.findChild<QPushButton*>("loginBtn"); }
        QCheckBox* agreed() { return dialog.findChild<QCheckBox*>("checkBox"); }
        QString tip() { return dialog.findChild<QLabel*>("inforLabel")->text(); }
        QString text(const char* name) { return dialog.findChild<QWidget*>(name)->property("text").toString(); }

        // Types the account and asks for a code; returns the code that arrived (empty if none).
        QString requestCode(const QString& account)
        {
            user()->setText(account);
            codeButton()->click();
            // qWaitFor runs the event loop while it waits, so the send completes and the button is
            // enabled again once the send has ended, whether or not it succeeded; after 20 s
            // without that an empty code is returned.
            if (!QTest::qWaitFor([&] { return codeButton()->isEnabled(); }, 20000))
                return QString();
            return codeSentTo(account);
        }
        void logIn(const QString& typed)
        {
            // Ticks the agreement first so that the result depends only on the account and the
            // typed code.
            agreed()->setChecked(true);
            code()->setText(typed);
            login()->click();
        }
    };

    QString setting(const QString& key)
    {
        // Opened anew on every call, so it reads what the dialog has written by then rather than a
        // cached copy.
        QSettings settings(data->settingFilePath(), QSettings::IniFormat);
        return settings.value(key).toString();
    }

    static void insertAccount(const QString& phone, const QString& mail, const QString& date)
    {
        // The reply is discarded; a row stored here is found later through tableRows. The ID
        // column takes the phone and falls back to the mail for e-mail accounts, and Date2 and
        // Date both start at the given date.
        QStringList ignored;
        MySQLManager::GetInstance()->sendPostRequest(ignored, MySQLManager::formatQuery(
            "g=App&m=Diyapp&a=insertTable&tablename=PersonInfo&ID=%1&phono=%2&message=%3&VX=&QQ=&Facebook="
            "&address=&Date2=%4&Key=1&Date=%4",
            {phone.isEmpty() ? mail : phone, phone, mail, date}));
    }

private slots:
    void initTestCase()
    {
        REQUIRE_LOCAL_SERVERS();
        Q_INIT_RESOURCE(img);
    }
    void init()
    {
        // A fresh home per test means each test starts with the settings that initFile(false)
        // writes, which is why later tests can expect system/key to still be "1".
        home = std::make_unique<TempHome>();
        data->initFile(false);
        data->isEnglish = false;
        NetworkState::setOverride(NetworkState::Override::Online);
    }
    void cleanup()
    {
        // Restores the system network state before the home goes away, so no later test inherits
        // the online override.
        NetworkState::setOverride(NetworkState::Override::System);
        data->isEnglish = false;
        home.reset();
    }

    void logInWithACode_data()
    {
        QTest::addColumn<bool>("mail");
        QTest::addColumn<bool>("known");
        QTest::newRow("new phone account") << false << false;
        QTest::newRow("known phone account") << false << true;
        QTest::newRow("new e-mail account") << true << false;
        QTest::newRow("known e-mail account") << true << true;
    }
    void logInWithACode()
    {
        QFETCH(bool, mail);
        QFETCH(bool, known);
        const QString account = mail ? newMail() : newPhone();
        const QString column = mail ? "message" : "phono";
        const QString today = AccountRecord::dateText(QDate::currentDate());
        if (known)
            insertAccount(mail ? QString() : account, mail ? account : QString(), "2020.01.02");

        LogCapture log;
        Form form;
        const QString code = form.requestCode(account);
        QVERIFY(!code.isEmpty());
        QCOMPARE(form.tip(), QString("验证码已发送,请查看手机/邮箱!"));
        QVERIFY(!form.login()->isEnabled());  // no code typed yet
        form.logIn(code);
        QCOMPARE(form.dialog.result(), int(QDialog::Accepted));

        const QList<QStringList> rows = LocalServers::tableRows("PersonInfo", column, account);
        QCOMPARE(rows.size(), 1);
        // The columns follow the insert's order: ID, phono, message, VX, QQ, Facebook, address,
        // Date2, Key, Date. A phone account therefore has an empty message and an e-mail account
        // an empty phono.
        const QStringList expected{account, mail ? "" : account, mail ? account : "", "", "", "", "",
                                   today, "1", known ? "2020.01.02" : today};
        QCOMPARE(rows.first(), expected);
        QCOMPARE(setting("system/key"), QString("0"));
        QCOMPARE(setting("system/user"), account);
        QCOMPARE(setting("system/showPwd"), QString("1"));
        QCOMPARE(setting("system/remarks1"), QString("ch"));
        QVERIFY(!data->isOfflineMode);
        // The code never reaches a log line.
        QVERIFY(!log.text().contains(code));

        // Used once: the same code does not log in a second time.
        Form again;
        again.user()->setText(account);
        again.logIn(code);
        QCOMPARE(again.tip(), QString("验证码错误!"));
        QCOMPARE(again.dialog.result(), int(QDialog::Rejected));
    }

    void refusedCodes()
    {
        const QString account = newPhone();
        Form form;
        const QString code = form.requestCode(account);
        QVERIFY(!code.isEmpty());
        // Picks a six-digit value that surely differs from the real code: a code of 000000 makes
        // the wrong one 111111.
        const QString wrong = code == "000000" ? "111111" : "000000";

        form.logIn(wrong);
        QCOMPARE(form.tip(), QString("验证码错误!"));
        // The code belongs to the number it went to.
        const QString other = newPhone();
        form.user()->setText(other);
        // The right code typed under another number is refused, and this try counts toward the
        // limit below.
        form.logIn(code);
        QCOMPARE(form.tip(), QString("验证码错误!"));
        form.user()->setText(account);
        // Counting the first wrong code, the try under the other number and these two, the next
        // wrong code is the fifth.
        for (int i = 0; i < 2; ++i)
            form.logIn(wrong);
        // The fifth wrong try ends the code, the right one comes too late.
        form.logIn(wrong);
        QCOMPARE(form.tip(), QString("验证码错误次数过多,请重新获取!"));
        form.logIn(code);
        QCOMPARE(form.tip(), QString("验证码错误!"));
        QCOMPARE(form.dialog.result(), int(QDialog::Rejected));
        QVERIFY(LocalServers::tableRows("PersonInfo", "phono", account).isEmpty());
        QVERIFY(LocalServers::tableRows("PersonInfo", "phono", other).isEmpty());
    }

    void expiredCode()
    {
        const QString account = newMail();
        Form form;
        qint64 now = 0;
        // The injected clock lets the test move time forward without waiting; the code is issued
        // at 0.
        form.dialog.codeSender()->setClock([&now] { return now; });
        const QString code = form.requestCode(account);
        QVERIFY(!code.isEmpty());
        // 10 * 60 * 1000 ms, ten minutes, which the dialog must treat as past the code's lifetime.
        now += 10 * 60 * 1000;
        form.logIn(code);
        QCOMPARE(form.tip(), QString("验证码已过期,请重新获取!"));
        QCOMPARE(form.dialog.result(), int(QDialog::Rejected));
        QVERIFY(LocalServers::tableRows("PersonInfo", "message", account).isEmpty());
    }

    void failedSend_data()
    {
        QTest::addColumn<bool>("mail");
        QTest::addColumn<QString>("mode");
        QTest::newRow("SMS service error") << false << "error";
        QTest::newRow("SMS server error") << false << "status-500";
        QTest::newRow("e-mail service error") << true << "error";
        QTest::newRow("e-mail service silent") << true << "silent";
    }
    void failedSend()
    {
        QFETCH(bool, mail);
        QFETCH(QString, mode);
        const QString account = mail ? newMail() : newPhone();
        // The failure applies only to this account, so sends for other accounts carry on normally.
        LocalServers::setCloudFailure(mail ? LocalServers::Cloud::Mail : LocalServers::Cloud::Sms, account, mode);
        // A 1.5 s timeout lets the silent e-mail row give up quickly instead of waiting for the
        // usual 60 s.
        ses::GetInstance()->setTimeoutMs(1500);

        Form form;
        // The window stays responsive while the e-mail service keeps it waiting.
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        // The ticker counts event-loop turns while the send is pending: at 50 ms a tick, ten ticks
        // mean the loop kept running for about half a second of the wait.
        ticker.start(50);
        form.requestCode(account);
        // The timeout and the failure are reset before the checks, so the request at the end of
        // the test goes to a working service even if an assertion fails first.
        ses::GetInstance()->setTimeoutMs(60000);
        LocalServers::setCloudFailure(mail ? LocalServers::Cloud::Mail : LocalServers::Cloud::Sms, account, "");
        if (mode == "silent")
            QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));

        QCOMPARE(form.tip(), QString("验证码发送失败,请稍后再试!"));
        QCOMPARE(form.text("CodeBtn"), QString("获取验证码"));
        QVERIFY(form.codeButton()->isEnabled());
        // Whatever the service made of the request, it leaves no code to log in with.
        const QList<QJsonObject> requests = LocalServers::cloudRequests(
            mail ? LocalServers::Cloud::Mail : LocalServers::Cloud::Sms, account);
        QVERIFY(!requests.isEmpty());
        const QJsonObject last = requests.last();
        // Reads the code the failing service was handed: the e-mail template's field "1" or the
        // SMS's first parameter. Logging in with it must still be refused.
        const QString sent = mail ? last.value("template_data").toObject().value("1").toString()
                                  : last.value("params").toArray().at(0).toString();
        QVERIFY(!sent.isEmpty());
        form.logIn(sent);
        QCOMPARE(form.tip(), QString("验证码错误!"));

        // Once the service works again a new code goes out at once.
        QVERIFY(!form.requestCode(account).isEmpty());
        QCOMPARE(form.tip(), QString("验证码已发送,请查看手机/邮箱!"));
    }

    void countdownAfterASend()
    {
        const QString account = newPhone();
        Form form;
        QVERIFY(!form.requestCode(account).isEmpty());
        // The countdown text shows within 2.5 s of the send; a click during it must not reach the
        // SMS double, which still holds exactly one request after 300 ms.
        QTRY_COMPARE_WITH_TIMEOUT(form.text("CodeBtn"), QString("59s后重发"), 2500);
        form.codeButton()->click();
        QTest::qWait(300);
        QCOMPARE(LocalServers::cloudRequests(LocalServers::Cloud::Sms, account).size(), 1);
    }

    void accountFormCheckedBeforeAnyLookup_data()
    {
        QTest::addColumn<QString>("account");
        // Ten and twelve digits fall either side of the eleven a phone number needs.
        QTest::newRow("ten digits") << "1380000000";
        QTest::newRow("twelve digits") << "138000000001";
        QTest::newRow("eleven characters, not digits") << "1380000000a";
        QTest::newRow("quote in an e-mail address") << "x'or'1@example.com";
        QTest::newRow("blank in an e-mail address") << "a b@example.com";
        QTest::newRow("two @") << "a@b@example.com";
        QTest::newRow("condition") << "0 or 1=1";
    }
    void accountFormCheckedBeforeAnyLookup()
    {
        QFETCH(QString, account);
        const QString log = LocalServers::webState() + "/requests.log";
        QFile before(log);
        QVERIFY(before.open(QIODevice::ReadOnly));
        // Only bytes appended after this size are searched later, so requests made earlier by
        // other tests are not counted.
        const qint64 logSize = before.size();

        Form form;
        form.user()->setText(account);
        form.codeButton()->click();
        QCOMPARE(form.tip(), QString("请输入正确的邮箱或者手机号"));
        form.logIn("123456");
        QCOMPARE(form.tip(), QString("请输入正确的邮箱或者手机号"));
        QCOMPARE(form.dialog.result(), int(QDialog::Rejected));
        // Nothing of it reached the table API (other tests may have used it meanwhile).
        QFile after(log);
        QVERIFY(after.open(QIODevice::ReadOnly));
        after.seek(logSize);
        // The account is searched in percent-encoded form, as it would appear in a request line of
        // the log.
        QVERIFY(!QString::fromUtf8(after.readAll()).contains(QUrl::toPercentEncoding(account)));
        QVERIFY(LocalServers::cloudRequests(LocalServers::Cloud::Sms, account).isEmpty());
    }

    void offlineAndUntickedAreRefused()
    {
        const QString account = newPhone();
        Form form;
        const QString code = form.requestCode(account);
        QVERIFY(!code.isEmpty());
        // The code is typed without logIn, which would tick the agreement; the unticked case is
        // checked first, then the offline case with everything else in place.
        form.code()->setText(code);
        form.agreed()->setChecked(false);
        form.login()->click();
        QCOMPARE(form.tip(), QString("请阅读隐私协议并勾选！"));
        NetworkState::setOverride(NetworkState::Override::Offline);
        form.logIn(code);
        QCOMPARE(form.tip(), QString("网络异常,请稍后再试!"));
        form.codeButton()->click();
        QCOMPARE(form.tip(), QString("网络异常,请稍后再试!"));
        QCOMPARE(form.dialog.result(), int(QDialog::Rejected));
        QVERIFY(LocalServers::tableRows("PersonInfo", "phono", account).isEmpty());
        // The code is still good once the network is back.
        NetworkState::setOverride(NetworkState::Override::Online);
        // Neither refusal used up the code: the same code is accepted once the network is back.
        form.logIn(code);
        QCOMPARE(form.dialog.result(), int(QDialog::Accepted));
    }

    void languageSwitch()
    {
        Form form;
        auto* language = form.dialog.findChild<QPushButton*>("LanBtn");
        QCOMPARE(language->text(), QString("English"));
        language->click();
        QVERIFY(data->isEnglish);
        QCOMPARE(language->text(), QString("中文简体"));
        QCOMPARE(form.text("label"), QString("Log in with a code"));
        QCOMPARE(form.text("modeBtn"), QString("Offline mode"));
        QCOMPARE(form.user()->placeholderText(), QString("(+86) mobile number / e-mail"));
        QCOMPARE(form.dialog.windowTitle(), QString("TAVLEX Assistant"));
        // The English switch also translates Qt's own strings, shown here by the file dialog's
        // "Open".
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Open"), QString("Open"));
        // The log-in stores the choice.
        const QString account = newPhone();
        form.logIn(form.requestCode(account));
        QCOMPARE(setting("system/remarks1"), QString("en"));

        language->click();
        QVERIFY(!data->isEnglish);
        QCOMPARE(language->text(), QString("English"));
        QCOMPARE(form.text("label"), QString("验证码登录"));
        // After switching back, the dialog's own source text comes through unchanged.
        QCOMPARE(QCoreApplication::translate("QLoginForm", "验证码登录"), QString("验证码登录"));
        // Qt's own dialogs (the file dialogs of the pages) speak the same language.
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Open"), QString("打开"));
    }

    void opensInEnglishWhenChosenBefore()
    {
        // Set before the dialog is built, so the form must read the choice at construction.
        data->isEnglish = true;
        Form form;
        QCOMPARE(form.dialog.findChild<QPushButton*>("LanBtn")->text(), QString("中文简体"));
        QCOMPARE(form.text("loginBtn"), QString("Log in"));
        form.dialog.findChild<QPushButton*>("LanBtn")->click();
        QCOMPARE(form.text("loginBtn"), QString("登 录"));
    }

    // An empty field must not look filled: both placeholders are drawn clearly dimmer than typed
    // text, in either language and also after the fields are styled again.
    void placeholdersAreDimmerThanTypedText_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<bool>("restyled");
        QTest::newRow("Chinese") << false << false;
        QTest::newRow("English") << true << false;
        QTest::newRow("styled again") << false << true;
    }
    void placeholdersAreDimmerThanTypedText()
    {
        QFETCH(bool, english);
        QFETCH(bool, restyled);
        data->isEnglish = english;
        Form form;
        form.dialog.show();
        for (QLineEdit* edit : {form.user(), form.code()}) {
            // Appending a blank changes the style sheet without changing its rules, which forces
            // the fields to be styled again.
            if (restyled)
                edit->setStyleSheet(edit->styleSheet() + " ");
            // placeholderFault returns an empty string when the placeholder is dim enough,
            // otherwise a description that becomes the failure message.
            const QString fault = placeholderFault(edit);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }

    void offlineButtonReadsTheLocalServerFiles()
    {
        // Server files of an earlier run, as the start-up download left them.
        QDirIterator files(QString(TAVLEX_SOURCE_DIR) + "/tools/serverset/content/files", QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            // Each file is copied into both the file and the system directory, so either directory
            // the offline path reads holds the same content.
            QFile::copy(path, data->dirs.fileDir + QFileInfo(path).fileName());
            QFile::copy(path, data->dirs.systemDir + QFileInfo(path).fileName());
        }
        // The lists are cleared so that the counts below can come only from reading those files.
        data->sendorContents.clear();
        data->mainPictures.clear();
        Form form;
        // The offline window runs modally; close whatever window the button opens.
        QTimer closer;
        // The offline window runs modally, so the click below returns only when it closes; the
        // timer closes any visible dialog other than the login one.
        connect(&closer, &QTimer::timeout, [&form] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QDialog*>(window);
                if (dialog && dialog != &form.dialog && dialog->isVisible())
                    dialog->done(0);
            }
        });
        closer.start(20);
        form.dialog.findChild<QPushButton*>("modeBtn")->click();
        // The three entries match the copied sample files, with TX8 Pro first.
        QCOMPARE(data->sendorContents.size(), 3);
        QCOMPARE(data->sendorContents.first().model, QString("TX8 Pro"));
        QCOMPARE(data->mainPictures.size(), 3);
        QVERIFY(!data->geterContents.isEmpty());
        QCOMPARE(form.dialog.result(), int(QDialog::Rejected));
        QCOMPARE(setting("system/key"), QString("1"));  // no log-in is written
    }

    void closeButtonEndsTheProgram()
    {
        ProgramEndRecorder ending;
        Form form;
        form.dialog.findChild<QPushButton*>("closeBtn")->click();
        // The recorder collects the codes the program ends with; a single end with code 0 is
        // expected.
        QCOMPARE(ending.ended, QList<int>{0});
        QCOMPARE(setting("system/key"), QString("1"));  // nothing written
    }

    void termsTickTheAgreement()
    {
        QFile terms(data->dirs.fileDir + "/Login-CN.ini");
        QVERIFY(terms.open(QIODevice::WriteOnly));
        // The terms file is written in GB2312 with the two sections the terms window reads, Tips01
        // and Tips02.
        terms.write(QTextCodec::codecForName("GB2312")->fromUnicode("[Tips01]\nstring=条款正文, 第一条\n[Tips02]\nstring=隐私正文\n"));
        terms.close();

        Form form;
        // The poll answers the terms window that the click below opens; LanBtn_2 must tick the
        // agreement and LanBtn untick it again.
        answerTermsWith("LanBtn_2");
        form.dialog.findChild<QPushButton*>("pushButton")->click();
        QVERIFY(form.agreed()->isChecked());
        QCOMPARE(setting("system/remarks1"), QString("ch"));
        answerTermsWith("LanBtn");
        form.dialog.findChild<QPushButton*>("pushButton")->click();
        QVERIFY(!form.agreed()->isChecked());
    }

    void markerFileShowsTheTermsOnce()
    {
        // An empty TEST.txt in the file directory makes the form open the terms window while it is
        // constructed, which is why the answer is armed before the Form exists.
        QFile marker(data->dirs.fileDir + "/TEST.txt");
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        answerTermsWith("LanBtn_2");
        Form form;
        QVERIFY(form.agreed()->isChecked());
        // The marker is removed once handled, so a later form does not show the terms again.
        QVERIFY(!QFile::exists(marker.fileName()));
    }

    void termsFilesArriveASecondAfterConstruction()
    {
        Form form;
        // Waits up to 10 s for both terms files that the dialog downloads after construction.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(data->dirs.fileDir + "Login-CN.ini")
                                     && QFile::exists(data->dirs.fileDir + "Login-EN.ini"), 10000);
        QSettings english(data->dirs.fileDir + "Login-EN.ini", QSettings::IniFormat);
        QVERIFY(english.value("Tips01/string").toString().startsWith("TAVLEX Assistant terms of service"));

        // The dialog shows them as they came, the English pair in English.
        data->isEnglish = true;
        QString shown;
        // Parented to the test object and deleted once it has answered; it copies the left pane's
        // text before closing the window, so the check below sees what was shown.
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, [&shown, poll] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (qobject_cast<InforForm*>(window) && window->isVisible()) {
                    shown = window->findChild<QTextBrowser*>("textBrowserLeft")->toPlainText();
                    window->findChild<QPushButton*>("LanBtn_2")->click();
                    poll->deleteLater();
                }
            }
        });
        poll->start(10);
        form.dialog.findChild<QPushButton*>("pushButton")->click();
        QVERIFY(shown.startsWith("TAVLEX Assistant terms of service (sample)\n1. "));
    }
};

// Creates the application object the widgets need and runs every private slot of TestLogin in
// order, with init and cleanup around each.
QTEST_MAIN(TestLogin)
#include "TestLogin.moc"
