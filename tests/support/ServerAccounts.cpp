/*
 * Makes random account names and fills look-alike test data for tests against the shared server
 * set. Phone numbers and mail addresses end in random digits. codeSentTo asks LocalServers for the
 * newest code, choosing the mail or SMS double by the account's form.
 */
#include "support/ServerAccounts.h"

#include "support/LocalServers.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

QString randomDigits(int count)
{
    QString digits;
    for (int i = 0; i < count; ++i)
        digits += QChar('0' + QRandomGenerator::global()->bounded(10));
    return digits;
}

} // namespace

QString ServerAccounts::uniquePhone(const QString& prefix)
{
    // A three-digit prefix such as "139" gets 8 random digits, giving 11 in all; a prefix of 11 or
    // more characters gets none.
    return prefix + randomDigits(11 - prefix.size());
}

QString ServerAccounts::uniqueMail(const QString& prefix)
{
    return QStringLiteral("%1-%2@example.com").arg(prefix, randomDigits(10));
}

QString ServerAccounts::codeSentTo(const QString& account)
{
    // An '@' marks a mail address; anything else is taken as a phone number.
    return account.contains('@') ? LocalServers::lastMailCode(account) : LocalServers::lastSmsCode(account);
}

void ServerAccounts::addCaseFoldedLookAlikes()
{
    const QString a = QString(QChar(0xE5));   // a with ring
    const QString mu = QString(QChar(0x3BC));  // Greek mu
    const QString sigma = QString(QChar(0x3C3));
    // Each row gives the victim's prefix, the character it contains, and the look-alike that case
    // folding maps onto that character.
    QTest::newRow("KELVIN SIGN for k") << "kate" << "k" << QString(QChar(0x212A));
    QTest::newRow("ANGSTROM SIGN for a with ring") << a + "sa" << a << QString(QChar(0x212B));
    QTest::newRow("long s for s") << "sam" << "s" << QString(QChar(0x17F));
    QTest::newRow("micro sign for Greek mu") << mu + "-pilot" << mu << QString(QChar(0xB5));
    QTest::newRow("final sigma for sigma") << sigma + "-pilot" << sigma << QString(QChar(0x3C2));
}
