/*
 * Turns a product feedback into its attachment folder name, the nine mail-template values and the
 * table-API insert request. folder() feeds both the mail values and the request, so the mail and
 * the stored record name the same folder.
 */
#include "aftersales/ProductFeedback.h"

#include "Common/MySQLManager.h"

QString ProductFeedback::folder() const
{
    if (attachments.isEmpty())
        return QString();
    QString digits;
    // Only ASCII digits are kept: a phone "+86 12-34" with code "000042" gives the folder
    // "861234000042".
    for (const QChar c : accountPhone) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    }
    return digits + code;
}

QStringList ProductFeedback::mailValues() const
{
    return {model, hardwareVersion, firmwareVersion, otherVersion, category, description,
            contactWay, contactValue, folder()};
}

QString ProductFeedback::recordQuery(const QString& id, const QDate& date) const
{
    return MySQLManager::formatQuery(
        QStringLiteral("g=App&m=Diyapp&a=insertTable&tablename=ProductWidget&ID=%1&time=%2&tell=%3"
                       "&mail=%4&type=%5&hard=%6&bin=%7&others=%8&question=%9&content=%10&way=%11"
                       "&number=%12&file=%13"),
        {id, date.toString(QStringLiteral("yyyy.MM.dd")), accountPhone, accountMail, model,
         hardwareVersion, firmwareVersion, otherVersion, category, description, contactWay,
         contactValue, folder()});
}
