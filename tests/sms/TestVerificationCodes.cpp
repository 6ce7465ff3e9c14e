/*
 * Tests the rules of VerificationCodes: which addresses are phones or mail, the code format,
 * ten-minute expiry, the limit of five wrong tries, binding to one address, only the newest code
 * counting, and discarding after a failed send. init builds a new object before every test, with a
 * clock lambda that returns m_now. Tests therefore move time by adding milliseconds to m_now, and
 * no codes carry over between tests.
 */
#include "sms/VerificationCodes.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using Check = VerificationCodes::Check;
using Kind = VerificationCodes::Kind;
// These declarations let the enums be used as QFETCH columns.
Q_DECLARE_METATYPE(VerificationCodes::Kind)
Q_DECLARE_METATYPE(VerificationCodes::Check)

// The rules a verification code lives by; time runs on a hand-moved clock.
class TestVerificationCodes : public QObject
{
    Q_OBJECT

    qint64 m_now = 0;
    QScopedPointer<VerificationCodes> m_codes;

    static constexpr const char* kPhone = "13800000000";

private slots:
    void init()
    {
        m_now = 1000;
        // The lambda reads m_now on every call, so later changes to m_now move the object's clock.
        m_codes.reset(new VerificationCodes([this] { return m_now; }));
    }

    void addressKinds_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<Kind>("kind");
        QTest::newRow("11 digits") << "13800000000" << Kind::Phone;
        QTest::newRow("10 digits") << "1380000000" << Kind::Invalid;
        QTest::newRow("12 digits") << "138000000000" << Kind::Invalid;
        QTest::newRow("11 letters") << "abcdefghijk" << Kind::Invalid;
        QTest::newRow("11 with a blank") << "1380000 000" << Kind::Invalid;
        // Full-width digits do not count as digits for a phone number.
        QTest::newRow("full-width digits") << QString::fromUtf8("１３８０００００００") << Kind::Invalid;
        QTest::newRow("mail") << "pilot@tavlex.test" << Kind::Mail;
        // Eleven characters do not make a phone number; a valid mail form wins.
        QTest::newRow("mail, 11 characters") << "ab@cd.efghi" << Kind::Mail;
        QTest::newRow("two @") << "a@b@c.test" << Kind::Invalid;
        QTest::newRow("nothing before @") << "@tavlex.test" << Kind::Invalid;
        QTest::newRow("nothing after @") << "pilot@" << Kind::Invalid;
        QTest::newRow("blank") << "pi lot@tavlex.test" << Kind::Invalid;
        QTest::newRow("tab") << "pilot@tavlex.test\t" << Kind::Invalid;
        QTest::newRow("single quote") << "x'@tavlex.test" << Kind::Invalid;
        QTest::newRow("double quote") << "x\"@tavlex.test" << Kind::Invalid;
        // Quote characters make an address invalid whatever else it contains.
        QTest::newRow("condition text") << "x' or phono='13800000000" << Kind::Invalid;
        QTest::newRow("empty") << "" << Kind::Invalid;
    }
    void addressKinds()
    {
        QFETCH(QString, address);
        QFETCH(Kind, kind);
        QCOMPARE(VerificationCodes::kindOf(address), kind);
        // issue returns an empty code exactly for invalid addresses.
        QCOMPARE(m_codes->issue(address).isEmpty(), kind == Kind::Invalid);
    }

    void codesAreSixRandomDigits()
    {
        // The clock is held at zero, so distinct codes cannot come from a moving time.
        m_codes.reset(new VerificationCodes([] { return qint64(0); }));  // time stands still
        QSet<QString> seen;
        for (int i = 0; i < 200; ++i) {
            const QString code = m_codes->issue(kPhone);
            QVERIFY2(QRegularExpression("^[0-9]{6}$").match(code).hasMatch(), qPrintable(code));
            seen.insert(code);
        }
        // Among 200 codes, at most 10 may repeat.
        QVERIFY2(seen.size() > 190, "codes made at the same instant repeat");
    }

    void expiresAfterTenMinutes_data()
    {
        QTest::addColumn<qint64>("age");
        QTest::addColumn<Check>("result");
        QTest::newRow("fresh") << qint64(0) << Check::Accepted;
        // Ages are in milliseconds. 599999 is still accepted and 600000 (ten minutes) is expired,
        // so the limit excludes exactly ten minutes.
        QTest::newRow("9:59") << qint64(599999) << Check::Accepted;
        QTest::newRow("10:00") << qint64(600000) << Check::Expired;
        QTest::newRow("an hour") << qint64(3600000) << Check::Expired;
    }
    void expiresAfterTenMinutes()
    {
        QFETCH(qint64, age);
        QFETCH(Check, result);
        const QString code = m_codes->issue(kPhone);
        m_now += age;
        QCOMPARE(m_codes->check(kPhone, code), result);
        // Once checked, the code is gone, whether it was accepted or expired.
        QCOMPARE(m_codes->check(kPhone, code), Check::NoCode);  // used, or gone with its age
    }

    void fiveWrongTries_data()
    {
        QTest::addColumn<int>("wrongTries");
        QTest::addColumn<Check>("thenRight");
        QTest::newRow("none") << 0 << Check::Accepted;
        QTest::newRow("four") << 4 << Check::Accepted;
        QTest::newRow("five") << 5 << Check::NoCode;
        QTest::newRow("six") << 6 << Check::NoCode;
    }
    void fiveWrongTries()
    {
        QFETCH(int, wrongTries);
        QFETCH(Check, thenRight);
        const QString code = m_codes->issue(kPhone);
        // This guarantees the wrong guess differs from the issued code.
        const QString wrong = code == "000000" ? "000001" : "000000";
        for (int i = 1; i <= wrongTries; ++i) {
            // Tries 1 to 4 give Wrong, the fifth gives TriesUsedUp, and later ones give NoCode.
            // With five wrong tries, the right code afterwards also gives NoCode.
            const Check expected = i < 5 ? Check::Wrong : i == 5 ? Check::TriesUsedUp : Check::NoCode;
            QCOMPARE(m_codes->check(kPhone, wrong), expected);
        }
        QCOMPARE(m_codes->check(kPhone, code), thenRight);
    }

    void boundToItsAddress()
    {
        const QString code = m_codes->issue("pilot@tavlex.test");
        QCOMPARE(m_codes->check(kPhone, code), Check::Wrong);
        // Matching the address is case-sensitive: a capitalised mail address does not match.
        QCOMPARE(m_codes->check("Pilot@tavlex.test", code), Check::Wrong);
        QCOMPARE(m_codes->check("pilot@tavlex.test", code), Check::Accepted);
    }

    void onlyTheNewestCodeCounts()
    {
        const QString first = m_codes->issue(kPhone);
        QString second;
        // Issuing again for the same address replaces the earlier code. The loop only ensures the
        // two codes differ, so the check on the first one is meaningful.
        do {
            second = m_codes->issue(kPhone);
        } while (second == first);
        QCOMPARE(m_codes->check(kPhone, first), Check::Wrong);
        QCOMPARE(m_codes->check(kPhone, second), Check::Accepted);
    }

    void failedSendDiscardsTheCode_data()
    {
        QTest::addColumn<bool>("sent");
        QTest::addColumn<bool>("sameAddress");
        QTest::addColumn<bool>("sameCode");
        QTest::addColumn<Check>("result");
        QTest::newRow("sent") << true << true << true << Check::Accepted;
        QTest::newRow("failed") << false << true << true << Check::NoCode;
        QTest::newRow("an earlier code failed") << false << true << false << Check::Accepted;
        QTest::newRow("another address failed") << false << false << true << Check::Accepted;
    }
    void failedSendDiscardsTheCode()
    {
        QFETCH(bool, sent);
        QFETCH(bool, sameAddress);
        QFETCH(bool, sameCode);
        QFETCH(Check, result);
        const QString code = m_codes->issue(kPhone);
        const QString otherCode = code == "123456" ? "654321" : "123456";
        // Only a failed report whose address and code both match discards the code; every other
        // combination leaves it valid.
        m_codes->onSendFinished(sameAddress ? kPhone : "13900000000", sameCode ? code : otherCode, sent);
        QCOMPARE(m_codes->check(kPhone, code), result);
    }

    void uncheckedWithoutACode()
    {
        // Without an issued code every check is NoCode, an empty guess included.
        QCOMPARE(m_codes->check(kPhone, ""), Check::NoCode);
        QCOMPARE(m_codes->check(kPhone, "123456"), Check::NoCode);
        QVERIFY(m_codes->issue("not an address").isEmpty());
        QCOMPARE(m_codes->check("not an address", ""), Check::NoCode);
    }
};

QTEST_GUILESS_MAIN(TestVerificationCodes)
#include "TestVerificationCodes.moc"
