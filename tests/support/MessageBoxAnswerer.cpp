/*
 * A 5 ms timer finds each visible ShowToopTipsForm among the top-level windows. It records the
 * text of the box's left text browser and clicks the chosen button by its object name.
 */
#include "support/MessageBoxAnswerer.h"

#include "shell/ShowToopTipsForm.h"

#include <QApplication>
#include <QPushButton>
#include <QTextBrowser>

MessageBoxAnswerer::MessageBoxAnswerer(const QString& button)
    : m_button(button)
{
    connect(&m_poll, &QTimer::timeout, this, &MessageBoxAnswerer::answerVisibleBoxes);
    m_poll.start(5);
}

void MessageBoxAnswerer::answerVisibleBoxes()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        auto* box = qobject_cast<ShowToopTipsForm*>(window);
        if (!box || !box->isVisible())
            continue;
        texts << textOf(box);
        // The button is looked up on each press, so setButton() takes effect from the next box.
        box->findChild<QPushButton*>(m_button)->click();
    }
}

QString MessageBoxAnswerer::textOf(const QWidget* box)
{
    return box->findChild<QTextBrowser*>(QStringLiteral("textBrowserLeft"))->toPlainText();
}
