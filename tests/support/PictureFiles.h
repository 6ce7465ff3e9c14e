#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>

// Picture files as a server could publish them.
namespace PictureFiles {

// A PNG of one colour.
QByteArray png(const QSize& size, const QColor& colour);
// A PNG of one grey, small on disk and in the making however many pixels it has.
QByteArray greyPng(const QSize& size);
// A PNG whose header declares `size` but which holds hardly any pixel data: only a decoder that
// trusted the header would allocate for it.
QByteArray pngDeclaring(const QSize& size);
// The same for a GIF animation.
QByteArray gifDeclaring(const QSize& size);

} // namespace PictureFiles
