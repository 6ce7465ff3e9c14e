/*
 * Converts between ModelConfigInfo and the 1104-byte file trailer, and cuts a whole model file
 * into model area, system block and trailer. Header words go through qToLittleEndian and
 * qFromLittleEndian, so the file byte order does not depend on the host. split() trusts no trailer
 * field until it is checked against the file length, and its flags tell callers how far the parts
 * may be used.
 */
#include "UsbManage/ModelFile.h"

#include <QtEndian>

#include <cstring>

// 24 header bytes (four raw 4-byte fields plus the modelCount and systemSize words) plus 30
// entries of 36 bytes give 1104.
static_assert(24 + ModelEntryCount * ModelEntryFileSize == ModelTrailerSize,
              "trailer layout and size disagree");

namespace {

void appendWord(QByteArray& out, quint32 value)
{
    char bytes[4];
    ModelFile::putWord(bytes, value);
    out.append(bytes, 4);
}

quint32 wordAt(const QByteArray& data, int offset)
{
    return ModelFile::word(data.constData() + offset);
}

}  // namespace

namespace ModelFile {

void putWord(char* bytes, quint32 value)
{
    qToLittleEndian<quint32>(value, bytes);
}

quint32 word(const char* bytes)
{
    return qFromLittleEndian<quint32>(bytes);
}

QByteArray serializeTrailer(const ModelConfigInfo& info)
{
    QByteArray out;
    out.reserve(ModelTrailerSize);
    out.append(info.productId, 4);
    out.append(info.infoResult2, 4);
    out.append(info.infoResult4, 4);
    out.append(info.infoData, 4);
    appendWord(out, quint32(info.modelCount));
    appendWord(out, quint32(info.systemSize));
    // All 30 entries are written, unused ones included, so the length never depends on modelCount:
    // 20 name bytes plus four words is 36 per entry.
    for (const ModelEntryInfo& entry : info.entries) {
        out.append(entry.name, ModelNameSize);
        appendWord(out, quint32(entry.slot));
        appendWord(out, quint32(entry.nameLength));
        appendWord(out, quint32(entry.offset));
        appendWord(out, quint32(entry.size));
    }
    return out;
}

ModelConfigInfo parseTrailer(const QByteArray& trailer)
{
    ModelConfigInfo info{};
    if (trailer.size() < ModelTrailerSize)
        return info;
    const char* bytes = trailer.constData();
    std::memcpy(info.productId, bytes, 4);
    std::memcpy(info.infoResult2, bytes + 4, 4);
    std::memcpy(info.infoResult4, bytes + 8, 4);
    std::memcpy(info.infoData, bytes + 12, 4);
    info.modelCount = int(wordAt(trailer, 16));
    info.systemSize = int(wordAt(trailer, 20));
    // A count outside 0..30 would index past entries. No entry is filled then, though modelCount
    // keeps the raw value.
    const int entries = (info.modelCount >= 0 && info.modelCount <= ModelEntryCount)
        ? info.modelCount : 0;
    for (int j = 0; j < entries; ++j) {
        const int at = 24 + j * ModelEntryFileSize;
        ModelEntryInfo& entry = info.entries[j];
        std::memcpy(entry.name, bytes + at, ModelNameSize);
        // Within an entry, name is at 0, slot at 20, nameLength at 24, size at 32. The word at 28
        // is not read, so entry.offset stays 0.
        entry.slot = int(wordAt(trailer, at + 20));
        entry.nameLength = int(wordAt(trailer, at + 24));
        entry.size = int(wordAt(trailer, at + 32));
    }
    return info;
}

ModelFileParts split(const QByteArray& file)
{
    ModelFileParts parts;
    if (file.size() < ModelTrailerSize)
        return parts;
    parts.info = parseTrailer(file.right(ModelTrailerSize));
    // Kept in qint64 so the comparison cannot overflow. Example: a 5000-byte file with systemSize
    // 1000 gives beforeTrailer 3896 and areaSize 2896; modelArea is the first 2896 bytes and
    // systemBlock the next 1000.
    const qint64 beforeTrailer = qint64(file.size()) - ModelTrailerSize;
    const qint64 systemSize = parts.info.systemSize;
    if (systemSize < 0 || systemSize > beforeTrailer)
        return parts;
    parts.layoutFits = true;
    const int areaSize = int(beforeTrailer - systemSize);
    parts.modelArea = file.left(areaSize);
    parts.systemBlock = file.mid(areaSize, int(systemSize));

    const int count = parts.info.modelCount;
    if (count < 1 || count > ModelEntryCount)
        return parts;
    // Entry 0's size stands for every model. Continuing the example, 3 models of 900 bytes need
    // 2700 ≤ 2896, so modelsFit is true.
    parts.modelSize = parts.info.entries[0].size;
    parts.modelsFit = parts.modelSize > 0 && qint64(count) * parts.modelSize <= areaSize;
    return parts;
}

QByteArray lowBytes(const QString& name, int size)
{
    QByteArray out(size, '\0');
    const int n = qMin(name.size(), size);
    // A character above U+00FF keeps only its low byte, so U+0141 becomes 0x41.
    for (int i = 0; i < n; ++i)
        out[i] = char(name.at(i).unicode() & 0xFF);
    return out;
}

QString entryName(const ModelEntryInfo& entry)
{
    // A fixed length of 20 keeps the trailing NULs as characters.
    return QString::fromLatin1(entry.name, ModelNameSize);
}

}  // namespace ModelFile
