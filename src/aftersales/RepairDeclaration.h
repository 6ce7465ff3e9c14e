#pragma once

#include "aftersales/SmtpMail.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// One product block of a repair declaration.
struct RepairProduct
{
    // ProductFields: model, serial, fault type, description, shop, purchase time, old parts.
    QStringList fields;
    QStringList attachments;  // local paths
};

// What a repair declaration stores and sends: the product blocks, the contact block, the codes
// drawn for it and the account it is declared from.
class RepairDeclaration
{
public:
    enum Product { Model, Serial, FaultType, Description, Shop, PurchaseTime, OldParts };
    enum Contact { UserName, Phone, WeChat, QQ, Courier, Consignee, PolicyAccepted };

    QList<RepairProduct> products;
    QStringList contact;       // ContactFields, see Contact
    QString accountMail;       // the e-mail address of the logged-in account
    QString registerCode;      // sent by SMS; the status query finds the rows by it
    QString findCode;          // the attachment folder: "TH" + date + second code

    // Every attachment of every block, block by block.
    QStringList allAttachments() const;
    // "<findCode>/<name on the server>;" for each attachment of block i; empty without any.
    QString attachmentReferences(int block) const;

    // The 36 values after the id of RepairTabel, by position (1 to 36).
    QVariantList rowValues(int block, const QDateTime& time) const;
    // One row per block in a single statement: all rows are stored or none.
    bool storeRows() const;

    // The report mail to the repair mailboxes.
    SmtpMessage reportMail(const QString& sender, const QStringList& recipients) const;
    QString mailHtml() const;

    static const int kColumnCount = 37;
};
