#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

// Answers the application's file-open dialogs as they appear, the way a user would: each dialog
// gets the next path of the list (selected and accepted) or, when the list is used up, is
// cancelled.
class FileDialogAnswerer : public QObject
{
public:
    explicit FileDialogAnswerer(const QStringList& paths = {});

    void add(const QString& path) { m_paths.append(path); }
    int answered() const { return m_answered; }

private:
    void answerVisibleDialogs();

    QStringList m_paths;
    int m_answered = 0;
    QTimer m_poll;
};
