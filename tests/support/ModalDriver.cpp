#include "support/ModalDriver.h"

#include "shell/ShowToopTipsForm.h"
#include "support/FileDialogAnswerer.h"
#include "support/MessageBoxAnswerer.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QPushButton>
#include <QtTest>

ModalDriver::ModalDriver()
{
    qApp->installEventFilter(this);
    connect(&m_timer, &QTimer::timeout, this, &ModalDriver::poll);
    m_timer.start(5);
}

// Every dialog that opens is counted as it is shown, also one that closes between two polls.
bool ModalDriver::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()
        && qobject_cast<QDialog*>(watched))
        opened << QString::fromLatin1(watched->metaObject()->className());
    return false;
}

ModalDriver& ModalDriver::then(const char* className, Action action)
{
    m_steps.append({QString::fromLatin1(className), std::move(action)});
    return *this;
}

ModalDriver& ModalDriver::thenBox(const QString& button)
{
    return then("ShowToopTipsForm", [button](QDialog* box) { press(box, button); });
}

ModalDriver& ModalDriver::thenFile(const QString& path)
{
    return then("QFileDialog",
                [path](QDialog* dialog) { FileDialogAnswerer::answer(static_cast<QFileDialog*>(dialog), path); });
}

void ModalDriver::press(QDialog* dialog, const QString& button)
{
    dialog->findChild<QPushButton*>(button)->click();
}

void ModalDriver::runFlow(const std::function<void()>& start, int limitMs)
{
    QTimer::singleShot(0, start);
    QTest::qWait(1);
    const auto dialogOpen = [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && qobject_cast<QDialog*>(window))
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(!dialogOpen(), limitMs);
}

void ModalDriver::poll()
{
    // Forget dialogs that closed, so that one shown again is handled again.
    for (auto it = m_handled.begin(); it != m_handled.end();) {
        bool alive = false;
        for (QWidget* window : QApplication::topLevelWidgets())
            alive = alive || (window == *it && window->isVisible());
        it = alive ? std::next(it) : m_handled.erase(it);
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(window);
        if (!dialog || !dialog->isVisible() || m_handled.contains(dialog))
            continue;
        const bool isBox = qobject_cast<ShowToopTipsForm*>(dialog) != nullptr;
        const bool stepFits = !m_steps.isEmpty() && dialog->inherits(m_steps.first().className.toLatin1());
        if (!stepFits && !isBox)
            continue;  // runs by itself
        m_handled.insert(dialog);
        // A dialog that ends is forgotten at once: the next one may take its address.
        connect(dialog, &QDialog::finished, this, [this, dialog] { m_handled.remove(dialog); });
        connect(dialog, &QObject::destroyed, this, [this, dialog] { m_handled.remove(dialog); });
        if (isBox)
            boxTexts << MessageBoxAnswerer::textOf(dialog);
        if (stepFits) {
            const Step step = m_steps.takeFirst();
            // Deferred: the action may itself start a modal loop.
            QTimer::singleShot(0, dialog, [dialog, step] { step.action(dialog); });
        } else {
            QTimer::singleShot(0, dialog, [dialog] { press(dialog, QStringLiteral("pushButton01")); });
        }
        return;  // one dialog per poll: a step may open the next one
    }
}
