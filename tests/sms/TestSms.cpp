/*
 * Tests the SMS sender against a local HTTPS double of the cloud SMS service. Each test calls a
 * slot by name, waits for sendFinished, then asks the double for the requests it logged under the
 * test's phone number. init gives every test function its own number, so request logs and failure
 * switches from one test do not show up in another. Failures come from switches set on the double
 * for a number, from configuration changes that last one test, or from a port where nothing
 * listens. cleanup undoes the language, timeout and switch changes.
 */
#include "Common/AppConfig.h"
#include "Common/DataManager.h"
#include "Common/NetworkWait.h"
#include "sms/Sms.h"
#include "sms/VerificationCodes.h"
#include "support/CloudAnswerForms.h"
#include "support/ConfigChange.h"
#include "support/LocalServers.h"
#include "support/LogCapture.h"
#include "support/ServerAccounts.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

// The SMS sender against the HTTPS double of the cloud SMS service: called by name as the forms
// call it, its requests as the double received them, and every way a send can fail.
class TestSms : public QObject
{
    Q_OBJECT

    AppConfig m_config;
    // A new value is set before every test function. It keys both the double's request log and its
    // failure switch.
    QString m_number;

    static QString freshNumber() { return ServerAccounts::uniquePhone("139"); }
    // Calls the slot by name as the forms do; returns the outcome reported by sendFinished.
    static bool sendByName(Sms& sms, const char* slot, const QString& number, const QString& content)
    {
        // The spy is created before the call, so an emission made while the slot is still running
        // is recorded too.
        QSignalSpy finished(&sms, &Sms::sendFinished);
        // invokeMethod returns false when no slot with this name takes two QStrings. A renamed
        // slot then fails the test instead of sending nothing.
        const bool invoked = QMetaObject::invokeMethod(&sms, slot, Q_ARG(QString, number),
                                                       Q_ARG(QString, content));
        // A missing call, no signal within 20 s, and more than one report all count as failure.
        if (!invoked || !finished.wait(20000) || finished.size() != 1)
            return false;
        const QList<QVariant> outcome = finished.first();
        // The report counts as success only if it echoes the same number and content and its third
        // argument is true.
        return outcome.at(0).toString() == number && outcome.at(1).toString() == content
            && outcome.at(2).toBool();
    }

private slots:
    void initTestCase()
    {
        REQUIRE_LOCAL_SERVERS();
        m_config = AppConfig::instance();
        // The sender must point at a loopback HTTPS address, where the local double listens.
        QVERIFY(m_config.sms.url.startsWith("https://127.0.0.1:"));
    }
    void init()
    {
        m_number = freshNumber();
    }
    void cleanup()
    {
        // Resets what individual tests change: the language flag, the shortened network timeout,
        // and the double's failure switch for this test's number. An empty switch value clears the
        // switch.
        DataManager::GetInstance()->isEnglish = false;
        NetworkWait::setTimeoutMs(30000);
        if (LocalServers::available())
            LocalServers::setCloudFailure(LocalServers::Cloud::Sms, m_number, QString());
    }

    void sendsTheSignedMessage_data()
    {
        QTest::addColumn<QByteArray>("slot");
        QTest::addColumn<bool>("english");
        QTest::addColumn<int>("templateId");
        // The verification-code slot picks its template by language. The repair-code rows expect
        // the same template in both languages.
        QTest::newRow("code, Chinese") << QByteArray("singleMessage") << false << 984048;
        QTest::newRow("code, English") << QByteArray("singleMessage") << true << 1693612;
        QTest::newRow("repair code, Chinese") << QByteArray("singleCode") << false << 1439636;
        QTest::newRow("repair code, English") << QByteArray("singleCode") << true << 1439636;
    }
    void sendsTheSignedMessage()
    {
        QFETCH(QByteArray, slot);
        QFETCH(bool, english);
        QFETCH(int, templateId);
        DataManager::GetInstance()->isEnglish = english;
        // bounded(100000, 999999) yields 100000 to 999998, which is always six digits. A random
        // value also lets the log check below look for it.
        const QString content = QString::number(QRandomGenerator::global()->bounded(100000, 999999));
        Sms sms;
        LogCapture log;
        // The body's time must fall within 60 seconds of this. For example, before = 1000 accepts
        // times from 1000 to 1060.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        QVERIFY(sendByName(sms, slot.constData(), m_number, content));

        const QList<QJsonObject> requests = LocalServers::cloudRequests(LocalServers::Cloud::Sms, m_number);
        // The number is fresh, so exactly one request means the sender sent once.
        QCOMPARE(requests.size(), 1);
        const QJsonObject request = requests.first();
        QCOMPARE(request["problems"].toArray(), QJsonArray());  // signature, app id and time checked
        QVERIFY(request["accepted"].toBool());
        QCOMPARE(request["content_type"].toString(), QString("application/json"));
        QCOMPARE(request["path"].toString(),
                 "/v5/tlssmssvr/sendsms?sdkappid=" + m_config.sms.appId + "&random=0");
        const QJsonObject body = request["body"].toObject();
        // QJsonObject keys come back sorted, so this checks the exact field set: nothing missing
        // and nothing extra.
        QCOMPARE(body.keys(), QStringList({"ext", "extend", "params", "sig", "sign", "tel", "time", "tpl_id"}));
        QCOMPARE(body["ext"].toString(), QString());
        QCOMPARE(body["extend"].toString(), QString());
        QCOMPARE(body["params"].toArray(), QJsonArray{content});
        QCOMPARE(body["sign"].toString(), QString("TavLex科技"));
        // The nation code is fixed at 86, and the mobile field is the bare number.
        QCOMPARE(body["tel"].toObject(), (QJsonObject{{"mobile", m_number}, {"nationcode", "86"}}));
        QVERIFY(body["time"].toInt() >= before && body["time"].toInt() <= before + 60);
        QCOMPARE(body["tpl_id"].toInt(), templateId);
        QCOMPARE(LocalServers::lastSmsCode(m_number), content);

        // LogCapture collects log output while it lives. Neither the code nor the configured app
        // key may appear in it.
        QVERIFY2(!log.text().contains(content), "the code reached the log");
        QVERIFY2(!log.text().contains(m_config.sms.appKey), "the key reached the log");
    }

    void failureIsReportedAsFailure_data()
    {
        QTest::addColumn<QString>("doubleSwitch");
        QTest::addColumn<bool>("wrongKey");
        QTest::addColumn<bool>("reachesDouble");
        QTest::newRow("service error") << "error" << false << true;
        QTest::newRow("status 500") << "status-500" << false << true;
        QTest::newRow("no answer") << "silent" << false << true;
        QTest::newRow("wrong signature") << "" << true << true;
        // This row drops a digit from the number and expects the sender to refuse it before any
        // request goes out.
        QTest::newRow("ten-digit number") << "" << false << false;
    }
    void failureIsReportedAsFailure()
    {
        QFETCH(QString, doubleSwitch);
        QFETCH(bool, wrongKey);
        QFETCH(bool, reachesDouble);
        // The number loses its last digit, leaving ten digits.
        if (!reachesDouble)
            m_number.chop(1);
        // Rows with an empty switch clear any switch for the number. Failure then comes from the
        // key or from the number's length.
        LocalServers::setCloudFailure(LocalServers::Cloud::Sms, m_number, doubleSwitch);
        // The change lasts until the test function returns; ConfigChange restores the previous
        // configuration in its destructor.
        ConfigChange changed([wrongKey](AppConfig& c) {
            if (wrongKey)
                c.sms.appKey = "00000000000000000000000000000000";
        });
        // A 1.5 s timeout lets the silent row fail quickly, well within the 10 s limit checked
        // below.
        NetworkWait::setTimeoutMs(1500);

        // The form's code goes once the sender reports the failure.
        VerificationCodes codes;
        const QString code = codes.issue(m_number.size() == 11 ? m_number : "13800000000");
        Sms sms;
        // With this connection, a failure report discards the issued code; the test checks that
        // below.
        connect(&sms, &Sms::sendFinished, &codes, &VerificationCodes::onSendFinished);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!sendByName(sms, "singleMessage", m_number, code));
        QVERIFY(clock.elapsed() < 10000);

        const QList<QJsonObject> requests = LocalServers::cloudRequests(LocalServers::Cloud::Sms, m_number);
        // The ten-digit row must never reach the double. Every other row must reach it exactly
        // once.
        QCOMPARE(requests.size(), reachesDouble ? 1 : 0);
        if (reachesDouble) {
            QVERIFY(!requests.first()["accepted"].toBool());
            QCOMPARE(codes.check(m_number, code), VerificationCodes::Check::NoCode);
        }
    }

    // Rows of answer forms are bounded by the sender's reply limit; each row says whether the
    // sender should count that answer as success.
    void answerForms_data() { addCloudAnswerForms(Sms::kMaxReplyBytes); }
    void answerForms()
    {
        QFETCH(QString, words);
        QFETCH(bool, ok);
        LocalServers::setCloudFailure(LocalServers::Cloud::Sms, m_number, words);
        Sms sms;
        QCOMPARE(sendByName(sms, "singleMessage", m_number, "123456"), ok);
        const QList<QJsonObject> requests = LocalServers::cloudRequests(LocalServers::Cloud::Sms, m_number);
        QCOMPARE(requests.size(), 1);
        QVERIFY(requests.first()["accepted"].toBool());  // the service took it; its answer decides
        // The sender must ask for an unpacked answer.
        QCOMPARE(requests.first()["accept_encoding"].toString(), QString("identity"));
    }

    void unreachableServiceIsAFailure()
    {
        // Listening and then closing leaves a loopback port where nothing listens, so the
        // connection is refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        ConfigChange changed([port](AppConfig& c) {
            c.sms.url = QString("https://127.0.0.1:%1/v5/tlssmssvr/sendsms").arg(port);
        });
        Sms sms;
        QVERIFY(!sendByName(sms, "singleCode", m_number, "123456"));
    }

    void trustsOnlyTheConfiguredAuthority_data()
    {
        QTest::addColumn<QString>("caFile");
        QTest::addColumn<bool>("sent");
        QTest::newRow("test authority named") << LocalServers::caFile() << true;
        // No authority named, or a different one, must stop the send during the TLS handshake,
        // before the double logs any request.
        QTest::newRow("no authority named") << QString() << false;
        QTest::newRow("another authority named") << LocalServers::strangerCaFile() << false;
    }
    void trustsOnlyTheConfiguredAuthority()
    {
        QFETCH(QString, caFile);
        QFETCH(bool, sent);
        ConfigChange changed([caFile](AppConfig& c) { c.tlsCaFile = caFile; });
        Sms sms;
        QCOMPARE(sendByName(sms, "singleMessage", m_number, "123456"), sent);
        QCOMPARE(LocalServers::cloudRequests(LocalServers::Cloud::Sms, m_number).size(), sent ? 1 : 0);
    }

    void requestsInFlightKeepTheirOwnOutcome()
    {
        const QString failing = freshNumber();
        LocalServers::setCloudFailure(LocalServers::Cloud::Sms, failing, "error");
        Sms sms;
        QSignalSpy finished(&sms, &Sms::sendFinished);
        // Both sends start before either finishes, so each outcome must be matched to its own
        // request.
        QMetaObject::invokeMethod(&sms, "singleMessage", Q_ARG(QString, failing), Q_ARG(QString, "111111"));
        QMetaObject::invokeMethod(&sms, "singleMessage", Q_ARG(QString, m_number), Q_ARG(QString, "222222"));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 20000);
        // cleanup clears only m_number's switch, so the second number's switch is cleared here.
        LocalServers::setCloudFailure(LocalServers::Cloud::Sms, failing, QString());
        QMap<QString, bool> outcome;
        // Keys combine number and content, so the comparison does not depend on which request
        // finished first.
        for (const QList<QVariant>& call : finished)
            outcome.insert(call.at(0).toString() + "/" + call.at(1).toString(), call.at(2).toBool());
        QCOMPARE(outcome, (QMap<QString, bool>{{failing + "/111111", false}, {m_number + "/222222", true}}));
    }
};

QTEST_GUILESS_MAIN(TestSms)
#include "TestSms.moc"
