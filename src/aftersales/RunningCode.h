#pragma once

#include <QString>

// The shared six-digit running code of the after-sales pages, kept in the one row of the web
// table CodeProduct whose Date is "1". Every repair declaration and every feedback draws from it.
namespace RunningCode {

// The code after `current`, at least six digits ("000041" gives "000042", "999999" gives
// "1000000"); empty when `current` is not a decimal number within the 32-bit range.
QString following(const QString& current);

// Reads the counter, advances it and writes it back; creates the counter row ("000001") when the
// server has none. Empty when the counter could not be read or the new value not be stored: the
// counter is then left as it was and the caller must not go on with a made-up code.
QString draw();

} // namespace RunningCode
