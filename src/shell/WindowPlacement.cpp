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
    const auto topLevels = QApplication::topLevelWidgets();
    for (QWidget* top : topLevels) {
        if (top != window && top->inherits("MainWidget")) {
            window->move(top->x() + (top->width() - window->width()) / 2,
                         top->y() + (top->height() - window->height()) / 2);
        }
    }
}
