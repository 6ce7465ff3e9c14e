/*
 * Installs a handler that appends each message to the living capture's list and then hands it to
 * the previous handler. The destructor puts that handler back.
 */
#include "support/LogCapture.h"

#include <QtGlobal>

namespace {
QStringList* g_lines = nullptr;
QtMessageHandler g_previous = nullptr;

void collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_lines)
        g_lines->append(message);
    if (g_previous)
        g_previous(type, context, message);
}
}

LogCapture::LogCapture()
{
    g_lines = &m_lines;
    g_previous = qInstallMessageHandler(collect);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(g_previous);
    g_lines = nullptr;
}
