/*
 * Builds what a repair declaration stores and sends: one RepairTabel row per product block, and
 * one HTML report mail covering every block plus the contact data. Rows and mail read products and
 * contact by the Product and Contact enum positions, and field() turns any missing entry into an
 * empty string. Attachment references are derived from the order allAttachments() returns, block
 * by block, so they match the names the same list was uploaded under.
 */
#include "aftersales/RepairDeclaration.h"

#include "Common/MySQLManager.h"
#include "aftersales/AttachmentUpload.h"

#include <QCoreApplication>

namespace {

// The status and progress every new row starts with, at positions 28 and 29.
const QString kStartStatus = QStringLiteral("申报待确认");
const QString kStartProgress = QStringLiteral("待售后确认处理");

// QStringList::value gives an empty string for an index past the end, so a short field list yields
// blanks instead of failing.
QString field(const QStringList& list, int index)
{
    return list.value(index);
}

// One line of the mail: the caption's "%1" replaced by the value as text, never as markup.
QString paragraph(const QString& caption, const QString& value = QString())
{
    // Only the first "%1" is replaced, and a caption without one is written alone with value
    // ignored. Caption and value are escaped separately, so a value "<b>" appears as the text
    // "<b>".
    const int at = caption.indexOf(QStringLiteral("%1"));
    const QString text = at < 0 ? caption.toHtmlEscaped()
                                : caption.left(at).toHtmlEscaped() + value.toHtmlEscaped()
                                      + caption.mid(at + 2).toHtmlEscaped();
    // An empty caption gives a blank line, which separates the blocks of the mail.
    if (text.isEmpty())
        return QStringLiteral("<p style=\"margin:0\"><br /></p>\n");
    return QStringLiteral("<p style=\"margin:0; white-space:pre-wrap\">") + text + QStringLiteral("</p>\n");
}

} // namespace

QStringList RepairDeclaration::allAttachments() const
{
    QStringList paths;
    for (const RepairProduct& product : products)
        paths += product.attachments;
    return paths;
}

QString RepairDeclaration::attachmentReferences(int block) const
{
    // The names the files got in the declaration's one folder.
    const QStringList names = AttachmentUpload::remoteNames(allAttachments());
    // first counts the attachments of the blocks before this one, so names.at(first + i) is this
    // block's i-th file: with blocks holding 2, 0 and 3 files, block 2 reads names 2, 3 and 4.
    int first = 0;
    for (int i = 0; i < block; ++i)
        first += products.at(i).attachments.size();
    QString references;
    for (int i = 0; i < products.at(block).attachments.size(); ++i)
        references += findCode + QLatin1Char('/') + names.at(first + i) + QLatin1Char(';');
    return references;
}

QVariantList RepairDeclaration::rowValues(int block, const QDateTime& time) const
{
    const QStringList& p = products.at(block).fields;
    QVariantList row;
    // Positions 1 to 13 hold the time, a blank, user name, phone, the product fields, findCode and
    // the references. Position 5 holds the model, which RepairStatus reads back by that index.
    row << time.toString(QStringLiteral("yyyy.MM.dd hh:mm:ss")) << QString()
        << field(contact, UserName) << field(contact, Phone)
        << field(p, Model) << field(p, Serial) << field(p, FaultType) << field(p, Description)
        << findCode << attachmentReferences(block)
        << field(p, Shop) << field(p, PurchaseTime) << field(p, OldParts);
    // Positions 14 to 27 are left blank; among them is 25, which RepairStatus reads as the
    // tracking number.
    for (int i = 14; i <= 27; ++i)
        row << QString();
    // Positions 28 to 36 complete the 36 values; 33 is the courier and 36 the register code.
    row << kStartStatus << kStartProgress << QString()
        << field(contact, WeChat) << field(contact, QQ) << field(contact, Courier)
        << field(contact, Consignee) << QString() << registerCode;
    return row;
}

bool RepairDeclaration::storeRows() const
{
    if (products.isEmpty())
        return true;
    // The id comes from the server's UUID() and the other columns from bound values. kColumnCount
    // 37 gives one UUID() and 36 placeholders per row, matching the 36 values of rowValues.
    QString placeholders = QStringLiteral("(UUID()");
    for (int i = 1; i < kColumnCount; ++i)
        placeholders += QStringLiteral(", ?");
    placeholders += QLatin1Char(')');

    QStringList rows;
    QVariantList values;
    // Values are appended row after row, so their order lines up with the placeholder groups
    // joined below; each row reads the clock for itself.
    for (int block = 0; block < products.size(); ++block) {
        rows << placeholders;
        values += rowValues(block, QDateTime::currentDateTime());
    }
    const QString sql = QStringLiteral("insert into `RepairTabel` values ") + rows.join(QStringLiteral(", "))
        + QLatin1Char(';');
    return MySQLManager::GetInstance()->execSql(sql, values);
}

QString RepairDeclaration::mailHtml() const
{
    QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\" /></head><body>\n");
    for (const RepairProduct& product : products) {
        const QStringList& p = product.fields;
        html += paragraph(QStringLiteral("送修产品信息:"));
        html += paragraph(QStringLiteral("产品型号: %1"), field(p, Model));
        html += paragraph(QStringLiteral("产品序列号: %1"), field(p, Serial));
        html += paragraph(QStringLiteral("产品故障类型: %1"), field(p, FaultType));
        html += paragraph(QStringLiteral("产品故障现象描述: %1"), field(p, Description));
        html += paragraph(QStringLiteral("产品购买店铺名称: %1"), field(p, Shop));
        html += paragraph(QStringLiteral("产品型购买时间: %1"), field(p, PurchaseTime));
        html += paragraph(QStringLiteral("产品如有更换配件，需要退回旧的维修物料: %1"), field(p, OldParts));
        // The folder line stays empty for a block without attachments, even though the declaration
        // has a findCode.
        html += paragraph(QStringLiteral("产品附件文件夹: %1"), product.attachments.isEmpty() ? QString() : findCode);
        html += paragraph(QString());
    }
    html += paragraph(QStringLiteral("送修人联系方式:"));
    html += paragraph(QStringLiteral("用户名: %1"), field(contact, UserName));
    html += paragraph(QStringLiteral("手机: %1"), field(contact, Phone));
    html += paragraph(QStringLiteral("微信: %1"), field(contact, WeChat));
    html += paragraph(QStringLiteral("QQ: %1"), field(contact, QQ));
    html += paragraph(QStringLiteral("邮箱: %1"), accountMail);
    html += paragraph(QString());
    html += paragraph(QStringLiteral("收货人信息:"));
    html += paragraph(QStringLiteral("收件快递: %1"), field(contact, Courier));
    html += paragraph(QStringLiteral("详细地址: %1"), field(contact, Consignee));
    html += paragraph(QString());
    html += QStringLiteral("</body></html>\n");
    return html;
}

SmtpMessage RepairDeclaration::reportMail(const QString& sender, const QStringList& recipients) const
{
    SmtpMessage message;
    message.from = sender;
    message.to = recipients;
    // The subject is passed through translation under the context "RepairDeclaration".
    message.subject = QCoreApplication::translate("RepairDeclaration", "TavLex科技");
    message.html = mailHtml();
    return message;
}
