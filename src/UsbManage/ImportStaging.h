#pragma once

// The model file staged for import (names, model area, system block, header values), as the
// model-file load leaves it in DataManager.
namespace ImportStaging {

// A file was loaded and accepted for import.
bool present();
// Forgets the staged file, so that a file that was refused or declined cannot be imported.
void clear();

}  // namespace ImportStaging
