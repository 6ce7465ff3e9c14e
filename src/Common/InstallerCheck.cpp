/*
 * Checks an installer against its published SHA-256. The published value is normalised to
 * lowercase without blanks and validated before the file is hashed, so an unusable value costs no
 * read.
 */
#include "Common/InstallerCheck.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>

InstallerCheck checkInstaller(const QString& path, const QString& published)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return InstallerCheck::Missing;
    const QString expected = published.trimmed().toLower();
    static const QRegularExpression sha256(QStringLiteral("^[0-9a-f]{64}$"));
    if (!sha256.match(expected).hasMatch())
        return InstallerCheck::NoChecksum;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // A read error while hashing counts as a missing file, never as a mismatch.
    if (!hash.addData(&file))
        return InstallerCheck::Missing;
    return QString::fromLatin1(hash.result().toHex()) == expected ? InstallerCheck::Verified
                                                                  : InstallerCheck::Mismatch;
}
