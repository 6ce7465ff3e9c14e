/*
 * Keeps only the last segment of a server value as a local name; for example, "a\\b/c.txt" gives
 * "c.txt", and "dir/" gives an empty result.
 */
#include "Common/LocalFileName.h"

#include <QRegularExpression>

QString localFileName(const QString& serverValue)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    const QString name = serverValue.section(separators, -1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return name;
}
