#pragma once

// Qt's own texts (the buttons and labels of its file dialogs and standard boxes) follow the
// interface's language: Chinese comes from Qt's translation package, English is built into Qt.
namespace QtOwnTexts {

// Installs Qt's Chinese catalogue, or removes it for English. False when Chinese is asked for
// and the catalogue is not installed: Qt's dialogs then stay English.
bool follow(bool english);

}  // namespace QtOwnTexts
