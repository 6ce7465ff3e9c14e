#pragma once

#include <QString>

class DataManager;
class QWidget;

// What the account and after-sales screenshot programs share: the store filled as the start-up
// download fills it, from the local server set's sample files, and a window saved as a picture.

// Copies the sample server files (and everything they name) where the start-up download puts
// them and parses them in the given language; data.isEnglish is left at english.
void fillFromSampleContent(DataManager& data, bool english);

// Saves a picture of window as OUTDIR/name.png once pending paints have run.
void saveWindow(QWidget* window, const QString& outDir, const QString& name);
