#include "support/FileDialogAnswerer.h"

#include <QApplication>
#include <QFileDialog>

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
        ++m_answered;
        if (m_paths.isEmpty()) {
            dialog->reject();
            continue;
        }
        dialog->selectFile(m_paths.takeFirst());
        QMetaObject::invokeMethod(dialog, "accept");
    }
}
