#pragma once

#include <QString>
#include <QTemporaryDir>

class QWidget;

// What the account and after-sales screenshot programs share: their start, with the store filled
// as the start-up download fills it from the local server set's sample files, and a window saved
// as a picture.

// The start of such a program, "OUTDIR [en]": OUTDIR made, HOME pointed at a fresh temporary
// folder for as long as the object lives, and the store set up there and filled from the sample
// files (and everything they name), parsed in the language asked for; data.isEnglish is left at
// it.
class SampleRun
{
public:
    SampleRun(int argc, char** argv);
    // False without OUTDIR: nothing was set up.
    bool valid() const { return m_valid; }
    bool english() const { return m_english; }

private:
    QTemporaryDir m_home;
    bool m_valid = false;
    bool m_english = false;
};

// Saves a picture of window as OUTDIR/name.png once pending paints have run.
void saveWindow(QWidget* window, const QString& name);
