/*
 * Each call runs the action that setActions() stored in g_actions and otherwise the real Qt or C
 * library call; restart() goes through the same two hooks, so a test sees both the start and the
 * quit.
 */
#include "shell/ProgramEnd.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <cstdlib>

namespace {
ProgramEnd::Actions g_actions;
}

void ProgramEnd::now(int code)
{
    if (g_actions.now)
        g_actions.now(code);
    else
        std::exit(code);
}

void ProgramEnd::quitEventLoop(int code)
{
    if (g_actions.quitEventLoop)
        g_actions.quitEventLoop(code);
    else
        QCoreApplication::exit(code);
}

bool ProgramEnd::startDetached(const QString& program, const QStringList& arguments)
{
    if (g_actions.startDetached)
        return g_actions.startDetached(program, arguments);
    return QProcess::startDetached(program, arguments, QDir::currentPath());
}

QStringList ProgramEnd::ownArguments(const QStringList& applicationArguments)
{
    // mid(1) of an empty list is also empty, so a list without even the program path gives no
    // arguments.
    return applicationArguments.mid(1);
}

void ProgramEnd::restart()
{
    startDetached(QCoreApplication::applicationFilePath(), ownArguments(QCoreApplication::arguments()));
    quitEventLoop(0);
}

void ProgramEnd::setActions(const Actions& actions)
{
    g_actions = actions;
}
