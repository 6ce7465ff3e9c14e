// Feeds arbitrary bytes to the model-file loader as a whole ".kqmdl" file.
#include "UsbManage/ModelFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray file(reinterpret_cast<const char*>(data), int(size));
    const ModelFileParts parts = ModelFile::split(file);
    if (!parts.modelsFit)
        return 0;
    // What the load and the import then take from the file.
    qint64 total = 0;
    for (int k = 0; k < parts.info.modelCount; ++k) {
        total += ModelFile::entryName(parts.info.entries[k]).size();
        const qint64 from = qint64(k) * parts.modelSize;
        if (from + parts.modelSize > parts.modelArea.size())
            __builtin_trap();
        total += parts.modelArea.mid(int(from), parts.modelSize).size();
    }
    // A trailer written back reads back the same.
    const QByteArray again = ModelFile::serializeTrailer(parts.info);
    if (again.size() != ModelTrailerSize
        || ModelFile::parseTrailer(again).modelCount != parts.info.modelCount)
        __builtin_trap();
    return total < 0;
}
