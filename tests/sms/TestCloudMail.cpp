/*
 * Sends verification-code and feedback mails through ses and reads back, from an HTTPS double,
 * each request that reached it under a given recipient. The double records headers, body, template
 * data and any signature problems, and can be told per address to fail, stay silent or give a
 * chosen answer. init gives each test a fresh address, so recorded requests and failure switches
 * never mix between tests. cleanup resets the language, the timeout and the address's switch.
 * Other tests cover failures raised by the service, by a wrong key or by an unknown certificate
 * authority, as well as addresses refused before sending and a call that keeps the event loop
 * running.
 */
#include "Common/AppConfig.h"
#include "Common/DataManager.h"
#include "sms/CloudApiClient.h"
#include "sms/ses.h"
#include "support/CloudAnswerForms.h"
#include "support/ConfigChange.h"
#include "support/LocalServers.h"
#include "support/LogCapture.h"
#include "support/ServerAccounts.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTimer>
#include <QtTest>

// The cloud e-mail sender against the HTTPS double of the cloud e-mail service: the signed
// SendEmail requests as the double received them, failures, and a window that keeps running
// while a call waits.
class TestCloudMail : public QObject
{
    Q_OBJECT

    AppConfig m_config;
    // The recipient that the double files requests and failure switches under; a new one is made
    // for each test.
    QString m_address;

    static QString freshAddress() { return ServerAccounts::uniqueMail("cloud"); }
    QList<QJsonObject> requests(const QString& address) const
    {
        // Every request the mail double received for this address, one JSON object per request.
        return LocalServers::cloudRequests(LocalServers::Cloud::Mail, address);
    }

private slots:
    void initTestCase()
    {
        REQUIRE_LOCAL_SERVERS();
        // Copied once; the URL check below makes sure every request goes to the loopback double
        // and never to a real service.
        m_config = AppConfig::instance();
        QVERIFY(m_config.cloudMail.url.startsWith("https://127.0.0.1:"));
    }
    void init()
    {
        m_address = freshAddress();
    }
    void cleanup()
    {
        // An empty failure text clears this address's switch, so the next test starts with a
        // double that simply answers.
        DataManager::GetInstance()->isEnglish = false;
        ses::GetInstance()->setTimeoutMs(60000);
        if (LocalServers::available())
            LocalServers::setCloudFailure(LocalServers::Cloud::Mail, m_address, QString());
    }

    void codeMail_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<int>("templateId");
        // Only the template differs by language: 24821 for Chinese and 24822 for English. The
        // subject is the same in both rows.
        QTest::newRow("Chinese") << false << 24821;
        QTest::newRow("English") << true << 24822;
    }
    void codeMail()
    {
        QFETCH(bool, english);
        QFETCH(int, templateId);
        DataManager::GetInstance()->isEnglish = english;
        LogCapture log;
        QVERIFY(ses::GetInstance()->singleSes(m_address, "042917"));

        const QList<QJsonObject> received = requests(m_address);
        QCOMPARE(received.size(), 1);
        const QJsonObject request = received.first();
        QCOMPARE(request["problems"].toArray(), QJsonArray());  // signature, time and headers checked
        QVERIFY(request["accepted"].toBool());
        const QJsonObject headers = request["headers"].toObject();
        QCOMPARE(headers["X-TC-Action"].toString(), QString("SendEmail"));
        QCOMPARE(headers["X-TC-Version"].toString(), QString("2020-10-02"));
        QCOMPARE(headers["X-TC-Region"].toString(), QString("ap-hongkong"));
        QCOMPARE(headers["Host"].toString(), m_config.cloudMail.host);
        const QJsonObject body = request["body"].toObject();
        QCOMPARE(body["FromEmailAddress"].toString(), m_config.cloudMail.fromAddress);
        // A single recipient becomes a one-element Destination array.
        QCOMPARE(body["Destination"].toArray(), QJsonArray{m_address});
        QCOMPARE(body["Subject"].toString(), QString("验证你的电子邮件地址"));
        QCOMPARE(body["Template"].toObject()["TemplateID"].toInt(), templateId);
        // The code is sent only as template field "1", never inside the subject or the body.
        QCOMPARE(request["template_data"].toObject(), (QJsonObject{{"1", "042917"}}));

        // Neither the code nor the secret key may appear in anything logged during the send.
        QVERIFY2(!log.text().contains("042917"), "the code reached the log");
        QVERIFY2(!log.text().contains(m_config.cloudMail.secretKey), "the key reached the log");
    }

    void feedbackMail_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("fields");  // what fields "1" to "9" must hold
        // Each value must arrive unchanged as its own field. Percent-numbered text, quotes and
        // braces, backslashes, ampersands, line breaks, an emoji, markup, 2000 characters and an
        // empty string would each show a field that was substituted, cut or escaped wrongly.
        const QStringList hostile{"KV30 %1", "\"},\"2\":\"x", "back\\slash", "%9", "a&b=c",
                                  "多行\n文本 🚀", "<b>html</b>", QString(2000, 'x'), ""};
        QTest::newRow("nine values, hostile text") << hostile << hostile;
        // A tenth value is dropped, and the first nine still fill fields "1" to "9".
        QTest::newRow("more than nine") << (hostile + QStringList{"tenth"}) << hostile;
        // Missing values are sent as empty strings, so all nine fields are always present.
        QTest::newRow("fewer than nine") << QStringList{"only", "two"}
                                         << QStringList{"only", "two", "", "", "", "", "", "", ""};
    }
    void feedbackMail()
    {
        QFETCH(QStringList, values);
        QFETCH(QStringList, fields);
        // All three recipients go out in one request, which the double files under the first
        // address.
        const QStringList to{m_address, freshAddress(), freshAddress()};
        QVERIFY(ses::GetInstance()->singleSesProduct(to, values, "产品问题建议"));

        const QList<QJsonObject> received = requests(m_address);
        QCOMPARE(received.size(), 1);
        const QJsonObject body = received.first()["body"].toObject();
        QCOMPARE(body["Destination"].toArray(), QJsonArray::fromStringList(to));
        QCOMPARE(body["Subject"].toString(), QString("产品问题建议"));
        QCOMPARE(body["Template"].toObject()["TemplateID"].toInt(), 24975);
        QJsonObject expected;
        // Builds the expected fields "1" to "9" from the row's list; the tenth value of the longer
        // row is never looked at.
        for (int i = 0; i < 9; ++i)
            expected.insert(QString::number(i + 1), fields.at(i));
        QCOMPARE(received.first()["template_data"].toObject(), expected);
    }

    void failureIsReportedAsFailure_data()
    {
        QTest::addColumn<QString>("doubleSwitch");
        QTest::addColumn<QString>("secretKey");  // empty: the configured one
        QTest::addColumn<QString>("caFile");     // "-": the configured one
        QTest::addColumn<bool>("reachesDouble");
        // The first three rows reach the double, which records the request as not accepted. The
        // last two fail at TLS, so nothing is recorded for the address.
        QTest::newRow("service error") << "error" << "" << "-" << true;
        QTest::newRow("status 500") << "status-500" << "" << "-" << true;
        QTest::newRow("wrong secret key") << "" << "0123456789abcdef0123456789abcdef" << "-" << true;
        QTest::newRow("no authority named") << "" << "" << "" << false;
        QTest::newRow("another authority named") << "" << "" << LocalServers::strangerCaFile() << false;
    }
    void failureIsReportedAsFailure()
    {
        QFETCH(QString, doubleSwitch);
        QFETCH(QString, secretKey);
        QFETCH(QString, caFile);
        QFETCH(bool, reachesDouble);
        LocalServers::setCloudFailure(LocalServers::Cloud::Mail, m_address, doubleSwitch);
        // An empty key keeps the configured one. A caFile of "-" keeps the configured authority,
        // while an empty caFile names none.
        ConfigChange changed([&](AppConfig& c) {
            if (!secretKey.isEmpty())
                c.cloudMail.secretKey = secretKey;
            if (caFile != "-")
                c.tlsCaFile = caFile;
        });
        QVERIFY(!ses::GetInstance()->singleSes(m_address, "123456"));
        const QList<QJsonObject> received = requests(m_address);
        QCOMPARE(received.size(), reachesDouble ? 1 : 0);
        if (reachesDouble)
            QVERIFY(!received.first()["accepted"].toBool());
    }

    void answerForms_data() { addCloudAnswerForms(CloudApiClient::kMaxAnswerBytes); }
    void answerForms()
    {
        QFETCH(QString, words);
        QFETCH(bool, ok);
        // The chosen answer form is served as the double's reply, and its "ok" column says whether
        // singleSes must report success.
        LocalServers::setCloudFailure(LocalServers::Cloud::Mail, m_address, words);
        QCOMPARE(ses::GetInstance()->singleSes(m_address, "123456"), ok);
        const QList<QJsonObject> received = requests(m_address);
        QCOMPARE(received.size(), 1);
        QVERIFY(received.first()["accepted"].toBool());  // the service took it; its answer decides
        // The sender asks for the answer without compression.
        QCOMPARE(received.first()["accept_encoding"].toString(), QString("identity"));
    }

    void refusesWhatIsNoMailAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("phone number") << "13800000000";
        QTest::newRow("two @") << "a@b@pilot.test";
        QTest::newRow("quote") << "x\"@pilot.test";
        QTest::newRow("blank") << "x y@pilot.test";
    }
    void refusesWhatIsNoMailAddress()
    {
        QFETCH(QString, address);
        // Each of these addresses is refused before any request is made.
        QVERIFY(!ses::GetInstance()->singleSes(address, "123456"));
        // One bad recipient stops the whole mail before anything is sent.
        QVERIFY(!ses::GetInstance()->singleSesProduct({m_address, address}, {}, "产品问题建议"));
        // An empty recipient list is refused as well.
        QVERIFY(!ses::GetInstance()->singleSesProduct({}, {}, "产品问题建议"));
        QCOMPARE(requests(m_address).size(), 0);
    }

    void windowKeepsRunningWhileTheServiceIsSilent()
    {
        // The double accepts the connection but never answers, so the call can end only through
        // the 1.5 second timeout set below.
        LocalServers::setCloudFailure(LocalServers::Cloud::Mail, m_address, "silent");
        ses::GetInstance()->setTimeoutMs(1500);
        int ticks = 0;
        QTimer window;
        connect(&window, &QTimer::timeout, [&ticks] { ++ticks; });
        window.start(50);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!ses::GetInstance()->singleSes(m_address, "123456"));
        const qint64 elapsed = clock.elapsed();
        // The call must take at least about the timeout, and must not hang: ten seconds is the
        // outer limit.
        QVERIFY2(elapsed >= 1400 && elapsed < 10000, qPrintable(QString::number(elapsed)));
        // At least ten ticks of a 50 ms timer show that events kept being processed during the
        // wait, instead of the thread being blocked.
        QVERIFY2(ticks >= 10, qPrintable(QString("%1 timer ticks while waiting").arg(ticks)));
        // The request was still sent exactly once, despite the silence.
        QCOMPARE(requests(m_address).size(), 1);
    }
};

// No widgets are used, so a core application is enough.
QTEST_GUILESS_MAIN(TestCloudMail)
#include "TestCloudMail.moc"
