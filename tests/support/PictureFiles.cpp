/*
 * Builds picture files in memory for tests. png and greyPng draw a QImage filled with one colour
 * or one grey and encode it through Qt's PNG writer. pngDeclaring and gifDeclaring write the bytes
 * by hand: pngDeclaring frames each PNG chunk with chunk, which adds the length, the type and a
 * CRC-32, and gifDeclaring writes its sizes through littleEndian16.
 */
#include "support/PictureFiles.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

namespace {

QByteArray saved(const QImage& image)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

quint32 crc32(const QByteArray& bytes)
{
    // Reflected CRC-32 over the bytes given, here a chunk's type and data, started at all ones and
    // inverted at the end as PNG requires.
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray chunk(const char* type, const QByteArray& data)
{
    const QByteArray typed = QByteArray(type) + data;
    // A PNG chunk is its data length, big-endian, then type and data, then the CRC of type and
    // data; the length leaves out the type, so an empty IEND chunk gets length 0.
    return bigEndian(quint32(data.size())) + typed + bigEndian(crc32(typed));
}

QByteArray littleEndian16(int value)
{
    // Low byte first: 300 gives 0x2C then 0x01. Only the low 16 bits are kept, so 65536 writes as
    // 0.
    return QByteArray(1, char(value & 0xff)) + QByteArray(1, char((value >> 8) & 0xff));
}

} // namespace

QByteArray PictureFiles::png(const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return saved(image);
}

QByteArray PictureFiles::greyPng(const QSize& size)
{
    QImage image(size, QImage::Format_Grayscale8);
    image.fill(128);
    return saved(image);
}

QByteArray PictureFiles::pngDeclaring(const QSize& size)
{
    // 8-bit greyscale; the image data is the start of a compressed stream and nothing more.
    const QByteArray header = bigEndian(quint32(size.width())) + bigEndian(quint32(size.height()))
        + QByteArray("\x08\x00\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", QByteArray("\x78\x9c", 2))
        + chunk("IEND", QByteArray());
}

QByteArray PictureFiles::gifDeclaring(const QSize& size)
{
    // Screen and one frame of `size`, a two-colour table, and a frame of one code.
    const QByteArray width = littleEndian16(size.width());
    const QByteArray height = littleEndian16(size.height());
    return QByteArray("GIF89a") + width + height + QByteArray("\x80\x00\x00\x00\x00\x00\xff\xff\xff", 9)
        + QByteArray("\x2c\x00\x00\x00\x00", 5) + width + height + QByteArray("\x00\x02\x02\x4c\x01\x00\x3b", 7);
}
