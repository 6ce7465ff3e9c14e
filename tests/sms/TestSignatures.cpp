/*
 * Checks the two request signatures against fixed vectors. One is the SMS signature built from an
 * app key, a random value, a time and a mobile number. The other is the TC3-HMAC-SHA256 signature,
 * checked step by step: canonical request, UTC date, string to sign and final signature. The test
 * then checks that the single authorization call yields a header carrying the same signature. The
 * time zone is set to one east of UTC before any row runs, so a date taken from local time would
 * fail.
 */
#include "sms/Sms.h"
#include "sms/Tc3Signature.h"

#include <QCryptographicHash>
#include <QtTest>

#include <ctime>

// The request signatures of the two cloud services against published and independent vectors.
class TestSignatures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A zone east of UTC: a signature date taken from local time would be a day off.
        qputenv("TZ", "Asia/Shanghai");
        // tzset makes the C library read the new TZ value; setting the variable alone does not
        // change the zone already in use.
        tzset();
    }

    void smsSignature_data()
    {
        QTest::addColumn<QString>("appKey");
        QTest::addColumn<QString>("random");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("signature");
        QTest::newRow("published") << "5f03a35d00ee52a21327ab048186a2c4" << "7226249334"
                                   << "1457336869" << "13788888888"
                                   << "ecab4881ee80ad3d76bb1da68387428ca752eb885e52621a3129dcf4d9bc4fd4";
        // The random value is passed exactly as sent, "0", with no padding.
        QTest::newRow("random 0 as sent") << "0123456789abcdef0123456789abcdef" << "0"
                                          << "1700000000" << "13800000000"
                                          << "b71dedd313a5efbf769d338a12d5f4368d8917bc3084c4ff20a841da06ab2bbe";
    }
    void smsSignature()
    {
        QFETCH(QString, appKey);
        QFETCH(QString, random);
        QFETCH(QString, time);
        QFETCH(QString, mobile);
        QFETCH(QString, signature);
        QCOMPARE(Sms::signature(appKey, random, time, mobile), signature);
    }

    void tc3Signature_data()
    {
        QTest::addColumn<QByteArray>("secretKey");
        QTest::addColumn<qint64>("timestamp");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QByteArray>("payloadHash");
        QTest::addColumn<QByteArray>("signature");
        // A raw string: the backslash-u sequences stay as literal characters in the payload and
        // are hashed as they are.
        const QByteArray published =
            R"({"Limit": 1, "Filters": [{"Values": ["\u672a\u547d\u540d"], "Name": "instance-name"}]})";
        QTest::newRow("published") << QByteArray("Gu5t9xGARNpq86cd98joQYCN3EXAMPLE") << qint64(1551113065)
                                   << "cvm.tencentcloudapi.com" << published << "2019-02-25"
                                   << QByteArray("35e9c5b0e3ae67532d3c9f17ead6c90222632e5b1ff7f6e89887f1398934f064")
                                   << QByteArray("72e494ea809ad7a8c8f7a4507b9bddcbaa8e581f516e8da2f66e2c5a96525168");
        // Computed by the mail double's own code: a minute before midnight UTC, UTF-8 payload.
        const QByteArray chinese = QStringLiteral(R"({"Subject":"验证你的电子邮件地址"})").toUtf8();
        // In the zone set in initTestCase this moment already falls on the next local day, so the
        // expected date holds only if dateOf works in UTC.
        QTest::newRow("utc day, utf-8") << QByteArray("test-secret-key-0123456789abcdef") << qint64(1700006340)
                                        << "ses.cloud.test" << chinese << "2023-11-14"
                                        << QCryptographicHash::hash(chinese, QCryptographicHash::Sha256).toHex()
                                        << QByteArray("81ce6b71af9e642831b1958f2e0ce0f0ff80cfecdaf7032063b285b1a74b1e5f");
    }
    void tc3Signature()
    {
        QFETCH(QByteArray, secretKey);
        QFETCH(qint64, timestamp);
        QFETCH(QString, host);
        QFETCH(QByteArray, payload);
        QFETCH(QString, date);
        QFETCH(QByteArray, payloadHash);
        QFETCH(QByteArray, signature);
        const QByteArray contentType = "application/json; charset=utf-8";
        const QString service = Tc3Signature::serviceOf(host);
        const QByteArray canonical = Tc3Signature::canonicalRequest(contentType, host.toUtf8(), payload);
        // The canonical request must end in a newline followed by the lowercase hex SHA-256 of the
        // payload; the second row computes that hash right here.
        QVERIFY(canonical.endsWith("\n" + payloadHash));
        QCOMPARE(Tc3Signature::dateOf(timestamp), date);
        const QByteArray toSign = Tc3Signature::stringToSign(timestamp, service, canonical);
        // The key is derived from the secret, the date and the service, so a wrong date or service
        // alters the signature even when the string to sign is right.
        QCOMPARE(Tc3Signature::signature(secretKey, date, service, toSign), signature);

        // The one-call path must produce the same signature as the step-by-step path, inside a
        // header that names the date, the service and the two signed headers.
        QCOMPARE(Tc3Signature::authorization("AKIDEXAMPLE", secretKey, timestamp, service, contentType,
                                             host.toUtf8(), payload),
                 "TC3-HMAC-SHA256 Credential=AKIDEXAMPLE/" + date.toUtf8() + "/" + service.toUtf8()
                     + "/tc3_request, SignedHeaders=content-type;host, Signature=" + signature);
    }
};

// Only hashing is involved, so no GUI application is created.
QTEST_GUILESS_MAIN(TestSignatures)
#include "TestSignatures.moc"
