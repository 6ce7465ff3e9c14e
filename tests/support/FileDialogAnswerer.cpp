/*
 * A 5 ms timer scans the top-level windows and gives each visible QFileDialog the next queued
 * path, or an empty one that cancels it. The static answer() does the typing and accepting, so
 * other helpers can reuse it.
 */
#include "support/FileDialogAnswerer.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>

FileDialogAnswerer::FileDialogAnswerer(const QStringList& paths)
    : m_paths(paths)
{
    connect(&m_poll, &QTimer::timeout, this, &FileDialogAnswerer::answerVisibleDialogs);
    m_poll.start(5);
}

void FileDialogAnswerer::answerVisibleDialogs()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        if (!dialog || !dialog->isVisible())
            continue;
        // Counts each dialog answered, cancelled ones included.
        ++m_answered;
        answer(dialog, m_paths.isEmpty() ? QString() : m_paths.takeFirst());
    }
}

void FileDialogAnswerer::answer(QFileDialog* dialog, const QString& path)
{
    if (path.isEmpty()) {
        dialog->reject();
        return;
    }
    // Typed as a user types it: the dialog takes the name from its line edit.
    dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
    QMetaObject::invokeMethod(dialog, "accept");
}
