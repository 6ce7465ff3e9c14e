#pragma once

#include "shell/ProgramEnd.h"

#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>

// Records how the windows would end or restart the program instead of ending the test. Detached
// starts are recorded and, when `reallyStart` is set, carried out (an installer under test).
class ProgramEndRecorder
{
public:
    ProgramEndRecorder()
    {
        ProgramEnd::Actions actions;
        actions.now = [this](int code) { ended << code; };
        actions.quitEventLoop = [this](int code) { quits << code; };
        actions.startDetached = [this](const QString& program, const QStringList& arguments) {
            started << qMakePair(program, arguments);
            return reallyStart ? QProcess::startDetached(program, arguments) : true;
        };
        ProgramEnd::setActions(actions);
    }
    ~ProgramEndRecorder() { ProgramEnd::setActions({}); }

    QList<int> ended;   // ProgramEnd::now
    QList<int> quits;   // ProgramEnd::quitEventLoop
    QList<QPair<QString, QStringList>> started;
    bool reallyStart = false;
};
