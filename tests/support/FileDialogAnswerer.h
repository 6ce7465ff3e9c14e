#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

class QFileDialog;

// Answers the application's file-open dialogs as they appear, the way a user would: each dialog
// gets the next path of the list (selected and accepted) or, when the list is used up, is
// cancelled.
class FileDialogAnswerer : public QObject
{
public:
    explicit FileDialogAnswerer(const QStringList& paths = {});

    void add(const QString& path) { m_paths.append(path); }
    int answered() const { return m_answered; }

    // Gives `dialog` the path `path` the way a user types it and accepts it; an empty path
    // cancels the dialog.
    static void answer(QFileDialog* dialog, const QString& path);

private:
    void answerVisibleDialogs();

    QStringList m_paths;
    int m_answered = 0;
    QTimer m_poll;
};
