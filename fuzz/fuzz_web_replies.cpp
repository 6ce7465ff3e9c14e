// Feeds arbitrary bytes to the readers of the web API's replies: the table reply and the
// file-information reply, as the fetch hands them over (UTF-8; a body holding a NUL byte is
// refused by the fetch and never reaches them).
#include "Common/KVDAFtpTools.h"
#include "Common/MySQLManager.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), int(size));
    if (body.contains('\0'))
        return 0;
    const QString reply = QString::fromUtf8(body);

    QStringList out{QStringLiteral("kept")};
    const bool success = MySQLManager::parseTableReply(reply, out);
    if (out.value(0) != QLatin1String("kept") || (!success && out.size() != 1))
        __builtin_trap();
    // Only a status field reading "success" (its letters perhaps escaped) makes a success.
    if (success && !reply.contains(QLatin1String("success")) && !reply.contains(QLatin1String("\\u")))
        __builtin_trap();

    const QStringList info = KVDAFtpTools::parseFileInfo(reply);
    if (info.size() > 3 || (!info.isEmpty() && !reply.contains(QLatin1String("true"))))
        __builtin_trap();
    return 0;
}
