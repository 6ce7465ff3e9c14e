// Feeds arbitrary bytes to the reading of the two product-id tables (CSV).
#include "Common/DataManager.h"
#include "ServerFolder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qInstallMessageHandler(quietMessages);
    const ServerFolder folder;
    folder.write({"Product_ID_List._Sendor.csv", "Product_ID_List.csv"},
                 QByteArray(reinterpret_cast<const char*>(data), int(size)));
    DataManager* store = DataManager::GetInstance();
    store->dirs.systemDir = folder.path();
    store->ParseSendorCSV();
    store->ParseGeterCSV();

    // Only rows with a product ID are kept, and both tables read the same rows.
    if (store->sendorContents.size() != store->geterContents.size())
        __builtin_trap();
    for (const SendorContent& row : qAsConst(store->sendorContents)) {
        if (row.productId.isEmpty() || row.productId == QLatin1String("END"))
            __builtin_trap();
    }
    return 0;
}
