#pragma once

#include "UsbManage/ModelFile.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

// Builds model files byte by byte, independently of the program's writer, so that tests can
// compare the writer against the layout and feed the reader files it never wrote.
namespace ModelFiles {

inline void setWord(QByteArray& bytes, int offset, quint32 value)
{
    char word[4];
    qToLittleEndian<quint32>(value, word);
    bytes.replace(offset, 4, word, 4);
}

inline quint32 wordAt(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

// Model k is modelSize bytes of value (k + 1); the system block is systemSize bytes of 0xA5.
// Entry j is named "M<j>" with NUL fill, slot 10 + j, name length 2.
inline QByteArray build(int count, int modelSize, int systemSize, quint32 productId = 0x3F50)
{
    QByteArray file;
    for (int k = 0; k < count; ++k)
        file.append(QByteArray(modelSize, char(k + 1)));
    file.append(QByteArray(systemSize, char(0xA5)));
    QByteArray trailer(ModelTrailerSize, '\0');
    setWord(trailer, 0, productId);
    setWord(trailer, 4, 0x11223344);
    setWord(trailer, 8, 0x55667788);
    setWord(trailer, 12, 0x99AABBCC);
    setWord(trailer, 16, quint32(count));
    setWord(trailer, 20, quint32(systemSize));
    for (int j = 0; j < count && j < ModelEntryCount; ++j) {
        const int at = 24 + j * ModelEntryFileSize;
        const QByteArray name = "M" + QByteArray::number(j);
        trailer.replace(at, name.size(), name);
        setWord(trailer, at + 20, quint32(10 + j));
        setWord(trailer, at + 24, 2);
        setWord(trailer, at + 28, quint32(j * modelSize));
        setWord(trailer, at + 32, quint32(modelSize));
    }
    return file + trailer;
}

}  // namespace ModelFiles
