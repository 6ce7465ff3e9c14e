#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class QWidget;

// Answers the application's message boxes as they appear, the way a user would: records each
// box's text and presses one of its buttons ("pushButton01", "pushButton02" or "closeBtn").
class MessageBoxAnswerer : public QObject
{
public:
    explicit MessageBoxAnswerer(const QString& button = QStringLiteral("pushButton01"));

    void setButton(const QString& button) { m_button = button; }
    // The text a message box shows.
    static QString textOf(const QWidget* box);
    // The text of every box answered so far, in order.
    QStringList texts;

private:
    void answerVisibleBoxes();

    QString m_button;
    QTimer m_poll;
};
