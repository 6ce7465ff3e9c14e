#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class QDialog;

// Plays the user in front of the modal dialogs of a flow: each dialog that opens (becomes
// visible as a top-level window) is handled once per opening. Dialogs for which a step was
// queued get that step, in order; a message box without a step is answered with its first
// button; every other dialog (progress dialog, wait box) is left to run.
class ModalDriver : public QObject
{
public:
    using Action = std::function<void(QDialog*)>;

    ModalDriver();

    // The next dialog of class `className` that opens gets `action`.
    ModalDriver& then(const char* className, Action action);
    // The next message box: records its text and presses one of its buttons
    // ("pushButton01", "pushButton02" or "closeBtn").
    ModalDriver& thenBox(const QString& button);
    // The next file dialog gets `path` and is accepted (an empty path cancels it).
    ModalDriver& thenFile(const QString& path);

    // Texts of all message boxes seen, in order.
    QStringList boxTexts;
    // Class names of all dialogs shown, in order, each time one is shown.
    QStringList opened;
    // Steps not yet used.
    int pendingSteps() const { return m_steps.size(); }

    static void press(QDialog* dialog, const QString& button);
    // Starts a flow (a chain of modal dialogs) from the event loop and waits, at most
    // `limitMs`, until no dialog is left open.
    static void runFlow(const std::function<void()>& start, int limitMs = 60000);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Step
    {
        QString className;
        Action action;
    };
    void poll();

    QList<Step> m_steps;
    QSet<QDialog*> m_handled;
    QTimer m_timer;
};
