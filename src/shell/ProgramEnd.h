#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// How the windows end or restart the program. Close buttons end the process at once; a restart or
// an installer start asks the event loop to end. Tests replace the three actions to see what
// would happen without losing their own process, so callers return right after now().
namespace ProgramEnd {

// Ends the process at once with `code`.
void now(int code);
// Asks the application's event loop to end with `code`.
void quitEventLoop(int code);
// Starts `program` detached with `arguments` in the current working directory; false when it
// could not be started.
bool startDetached(const QString& program, const QStringList& arguments);

// The arguments a restart passes on: the program's own, without the program path that
// QCoreApplication::arguments() lists first (passing that on would add it at every restart).
QStringList ownArguments(const QStringList& applicationArguments);
// Starts the program anew, detached, with its own arguments, then ends the event loop. A program
// that cannot be started is not reported: the run ends all the same.
void restart();

struct Actions
{
    std::function<void(int)> now;
    std::function<void(int)> quitEventLoop;
    std::function<bool(const QString&, const QStringList&)> startDetached;
};
// Replaces the actions; an empty function restores the real one.
void setActions(const Actions& actions);

} // namespace ProgramEnd
