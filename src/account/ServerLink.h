#pragma once

#include <QString>

// Opens a link taken from server data in the desktop's browser, but only a web link (http or
// https): a server value must not make the desktop open local files or start other handlers.
// Returns whether the link was handed to the desktop.
bool openServerLink(const QString& link);

// Whether openServerLink would hand this link on.
bool isWebLink(const QString& link);
