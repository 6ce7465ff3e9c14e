#pragma once

#include <QString>

// Accounts for tests against the shared server set: each run makes its own, since tests running
// side by side share the web double's tables.
namespace ServerAccounts {

// An 11-digit mobile number starting with prefix (three digits).
QString uniquePhone(const QString& prefix);
// An e-mail address whose local part starts with prefix.
QString uniqueMail(const QString& prefix);
// The newest code the SMS or cloud e-mail double accepted for account, as a person trying the
// program reads it; empty when none arrived.
QString codeSentTo(const QString& account);

// Adds a data row per look-alike that the server's collation takes for another address by
// folding Unicode case, to a test with the columns (QString) "victimPrefix" (the victim's local
// part), "real" (the victim's text that the look-alike replaces) and a third one for the
// replacement.
void addCaseFoldedLookAlikes();

} // namespace ServerAccounts
