#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The account's row of the web table PersonInfo, reached through the table API
// (MySQLManager::sendPostRequest). Columns, in the order of a lookup's values and of a save:
// ID, phono, message, VX, QQ, Facebook, address, Date2, Key, Date. Dates are "yyyy.MM.dd".
// Every value reaches the API as one literal (MySQLManager::formatQuery).
class AccountRecord
{
public:
    enum class Lookup {
        Found,    // values hold the row (the columns above, in order)
        Missing,  // the server answered both lookups and knows no such account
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
    // stamps Date2 of a known one. A failed lookup registers nothing, so no second row appears.
    static Login recordLogin(const QString& account, const QDate& today);
    // Writes all ten columns (values in column order) of the row whose phono or message is key.
    // True only when the server confirmed both requests.
    static bool save(const QString& key, const QStringList& values);

    static QString dateText(const QDate& date);
};
