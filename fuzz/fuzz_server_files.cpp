// Feeds arbitrary bytes to the reading of the first-stage server files: the same bytes stand
// for every file (INI readers and the compatibility list), so one input reaches every reader.
#include "Common/DataManager.h"
#include "ServerFolder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qInstallMessageHandler(quietMessages);
    const ServerFolder folder;
    folder.write({"SystemFile.ini", "Maintenance.ini", "OnlineDevice.ini", "Promotion-CN.ini",
                  "FAQ-CN.ini", "ModelInPut.txt"},
                 QByteArray(reinterpret_cast<const char*>(data), int(size)));
    DataManager* store = DataManager::GetInstance();
    store->dirs.fileDir = folder.path();
    store->onDownLoadNext(true);

    // Every list holds what its counts allow, never more than the file could name.
    if (store->contactCodes.size() != 5 || store->contactPhotos.size() != 3)
        __builtin_trap();
    if (store->contactLeft.lines.size() != store->contactLeft.num)
        __builtin_trap();
    for (const SendorDate& entry : qAsConst(store->sendorDates)) {
        const int releases = entry.firmwareFiles.size();
        if (entry.notes.size() != releases || entry.flashFiles.size() != releases || releases > 100000)
            __builtin_trap();
    }
    for (const FQAQuestion& section : qAsConst(store->faqList)) {
        if (section.children.size() != section.contents.size())
            __builtin_trap();
    }
    return 0;
}
