#include "support/ServerAccounts.h"

#include "support/LocalServers.h"

#include <QRandomGenerator>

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
    return prefix + randomDigits(11 - prefix.size());
}

QString ServerAccounts::uniqueMail(const QString& prefix)
{
    return QStringLiteral("%1-%2@example.com").arg(prefix, randomDigits(10));
}

QString ServerAccounts::codeSentTo(const QString& account)
{
    return account.contains('@') ? LocalServers::lastMailCode(account) : LocalServers::lastSmsCode(account);
}
