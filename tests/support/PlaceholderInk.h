#pragma once

#include <QString>

class QLineEdit;

// Why the placeholder of `edit` does not read as a placeholder, naming the edit: it has none, or,
// as drawn, it stands out from the empty field about as strongly as the same text typed into it
// (an empty field then looks filled), or hardly at all. Empty when it is clearly dimmer than
// typed text yet readable. The edit's text and placeholder are put back, without signals.
QString placeholderFault(QLineEdit* edit);
