/*
 * Sets up frameless dialogs so they block the windows beneath them, and centres a top-level window
 * over another top-level window found by meta-object class name, or over any widget using its
 * global position. topLevelOfClass finds such a window without the caller needing the class
 * itself.
 */
#include "shell/WindowPlacement.h"

#include <QApplication>
#include <QWidget>

void makeModalFrameless(QWidget* dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    dialog->setWindowModality(Qt::ApplicationModal);
}

void centreOverMainWindow(QWidget* window)
{
    centreOverTopLevel(window, "MainWidget");
}

void centreOverTopLevel(QWidget* window, const char* className)
{
    const auto topLevels = QApplication::topLevelWidgets();
    for (QWidget* top : topLevels) {
        // The window is moved once for each match, so with several matches the last one in the
        // top-level list decides. Halving the size difference centres it: a window 400 wide over
        // one 800 wide at x 100 lands at x 300.
        if (top != window && top->inherits(className)) {
            window->move(top->x() + (top->width() - window->width()) / 2,
                         top->y() + (top->height() - window->height()) / 2);
        }
    }
}

void centreOverWidget(QWidget* window, const QWidget* over)
{
    // mapToGlobal gives the widget's screen position even when it sits deep inside another window,
    // which the top-level window's own move() needs.
    const QPoint origin = over->mapToGlobal(QPoint(0, 0));
    window->move(origin.x() + (over->width() - window->width()) / 2,
                 origin.y() + (over->height() - window->height()) / 2);
}

QWidget* topLevelOfClass(const char* className)
{
    const auto topLevels = QApplication::topLevelWidgets();
    for (QWidget* top : topLevels)
        if (top->inherits(className))
            return top;
    return nullptr;
}
