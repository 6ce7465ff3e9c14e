#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The account's row of the web table PersonInfo, reached through the table API
// (MySQLManager::sendPostRequest). Columns, in the order of a lookup's values and of a save:
// ID, phono, message, VX, QQ, Facebook, address, Date2, Key, Date. Dates are "yyyy.MM.dd".
// Every value reaches the API as one literal (MySQLManager::formatQuery).
//
// A row is the account's only when its own phono equals the account exactly, or its own message
// equals it exactly or in other ASCII letter case (A-Z against a-z, nothing else). The server
// compares more loosely (accents ignored, Unicode case folded), so its conditions can select a
// look-alike account's row too: such a row is never taken for the account, and no write goes
// out under a condition that selects it.
class AccountRecord
{
public:
    enum class Lookup {
        Found,    // values hold the row (the columns above, in order)
        Missing,  // the server answered both lookups and holds no row of this account
        Failed    // no row found and at least one lookup went unanswered or was refused
    };
    enum class Login {
        Registered,    // a new row was stored
        Stamped,       // Date2 of the known row is today
        NotRecorded    // the lookup or the write failed; nothing is known to be stored
    };

    // By phone number first, then by e-mail address; the phone row wins when both exist. An empty
    // or blank account is never looked up, registered or saved: it would select strangers' rows.
    static Lookup find(const QString& account, QStringList& values);
    // After a verified log-in: registers an unknown account (phone or e-mail form by the "@"),
    // stamps Date2 of a known one. A failed lookup registers nothing, so no second row appears;
    // nor does an account whose lookup finds only a look-alike's row.
    static Login recordLogin(const QString& account, const QDate& today);
    // Writes all ten columns (values in column order) of the row whose phono or message is key,
    // under each of the two keys that selects that row and no other. True only when at least one
    // write went out and the server confirmed every one.
    static bool save(const QString& key, const QStringList& values);

    static QString dateText(const QDate& date);
};
