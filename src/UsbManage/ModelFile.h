#pragma once

#include <QByteArray>
#include <QString>

// A ".kqmdl" model file: the models' raw bytes, then the transmitter's system block (only when
// every slot was exported), then a fixed 1104-byte trailer. There is no magic number, version or
// checksum, so every trailer field is checked against the file length before it is used.

constexpr int ModelTrailerSize = 1104;
constexpr int ModelEntryCount = 30;
constexpr int ModelNameSize = 20;
constexpr int ModelEntryFileSize = 36;

// One model of the trailer. In memory size comes before offset; the file stores offset first.
struct ModelEntryInfo
{
    char name[ModelNameSize];
    int slot;
    int nameLength;
    int size;
    int offset;
};

// The trailer. In memory infoResult2 comes before productId; the file stores productId first.
// The four header words are kept as the value's bytes, least significant first.
struct ModelConfigInfo
{
    char infoResult2[4];
    char productId[4];
    char infoResult4[4];
    char infoData[4];
    int modelCount;
    int systemSize;
    ModelEntryInfo entries[ModelEntryCount];
};

// The parts of a model file, as far as the trailer lets them be trusted.
struct ModelFileParts
{
    ModelConfigInfo info{};
    QByteArray modelArea;    // everything before the system block
    QByteArray systemBlock;  // the systemSize bytes before the trailer
    int modelSize = 0;       // size of entry 0: the size of every model of the file
    // The file is long enough and its system block lies inside it; modelArea and systemBlock
    // are set only then.
    bool layoutFits = false;
    // Besides, modelCount is 1..30, the model size is positive and all models lie inside the
    // model area.
    bool modelsFit = false;
};

namespace ModelFile {

// The trailer in file order; always ModelTrailerSize bytes.
QByteArray serializeTrailer(const ModelConfigInfo& info);

// Reads a trailer back. Starts from all zeros and fills the header and the first modelCount
// entries; a count outside 0..30 fills no entry. Input shorter than a trailer gives all zeros.
ModelConfigInfo parseTrailer(const QByteArray& trailer);

// Splits a whole file and checks every trailer field against its length.
ModelFileParts split(const QByteArray& file);

// Four bytes of a header word, least significant first, and back.
void putWord(char* bytes, quint32 value);
quint32 word(const char* bytes);

// The name field of a file entry: the low byte of each UTF-16 code unit, at most `size`,
// zero-filled to `size`.
QByteArray lowBytes(const QString& name, int size = ModelNameSize);

// A file entry's name as 20 Latin-1 characters, NUL fill included.
QString entryName(const ModelEntryInfo& entry);

}  // namespace ModelFile
