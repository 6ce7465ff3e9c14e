#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// One product feedback as it is mailed and stored in the web table ProductWidget.
struct ProductFeedback
{
    QString model;
    QString hardwareVersion;
    QString firmwareVersion;
    QString otherVersion;
    QString category;
    QString description;
    QString contactWay;
    QString contactValue;
    QString accountPhone;
    QString accountMail;
    QString code;               // the running code drawn for it
    QStringList attachments;    // local paths

    // The attachment folder: the account's phone number, reduced to its digits so that account
    // data can never name another folder, followed by the code. Empty without attachments.
    QString folder() const;
    // The nine values of the feedback mail template, in field order.
    QStringList mailValues() const;
    // The table-API request that inserts the record.
    QString recordQuery(const QString& id, const QDate& date) const;
};
