#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

// Every picture that a server file names (slideshow, contact codes and photos, device photos,
// help animations) is read through here. Its size is read from the file's header first, and a
// picture above MaxPixels is refused without being decoded: a small file can declare a picture
// whose decoding takes gigabytes and seconds. A picture within the bound is decoded straight at
// the size it is shown.
namespace ServerPicture {

// 64 MB when decoded, beyond any picture these pages show.
constexpr qint64 MaxPixels = 4096 * 4096;

enum class Verdict { Fits, TooLarge, Unreadable };

// What the file's header says of the picture, without decoding it.
Verdict check(const QString& path);

// The picture decoded at `shown` (IgnoreAspectRatio) or at the largest size of its own
// proportions within `shown` (KeepAspectRatio). Null when the file is missing, unreadable or
// too large.
QPixmap load(const QString& path, const QSize& shown, Qt::AspectRatioMode mode);

} // namespace ServerPicture
