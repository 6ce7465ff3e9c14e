/*
 * Both entry points open a QImageReader and let verdict() judge the size given in its header
 * before anything is decoded; load() then has the reader decode straight at the scaled size.
 */
#include "shell/ServerPicture.h"

#include <QDebug>
#include <QImage>
#include <QImageReader>

namespace {

ServerPicture::Verdict verdict(QImageReader& reader)
{
    const QSize size = reader.size();  // from the header; invalid when it cannot be read
    if (!size.isValid() || size.isEmpty())
        return ServerPicture::Verdict::Unreadable;
    // Widened to qint64 before multiplying, so a header declaring 65535 by 65535 gives 4294836225,
    // above MaxPixels, instead of overflowing int.
    if (qint64(size.width()) * size.height() > ServerPicture::MaxPixels) {
        qDebug() << "picture refused, too large:" << reader.fileName() << size;
        return ServerPicture::Verdict::TooLarge;
    }
    return ServerPicture::Verdict::Fits;
}

} // namespace

ServerPicture::Verdict ServerPicture::check(const QString& path)
{
    QImageReader reader(path);
    return verdict(reader);
}

QPixmap ServerPicture::load(const QString& path, const QSize& shown, Qt::AspectRatioMode mode)
{
    QImageReader reader(path);
    if (shown.isEmpty() || verdict(reader) != Verdict::Fits)
        return QPixmap();
    reader.setScaledSize(reader.size().scaled(shown, mode));
    return QPixmap::fromImage(reader.read());
}
